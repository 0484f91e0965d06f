#include "options/general_page.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cstring>

#include "options/components/calc_edit.h"
#include "options/keys/key_rules.h"
#include "options/pictures.h"
#include "options/sys_dlg.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/window_messages.h"
#include "shared/number_text.h"
#include "shared/numerics.h"
#include "shared/settings.h"

namespace options {

namespace {

using enum TControlKind;
using enum TKeyRule;

constexpr int kPathLeft = 104;
constexpr int kPathWidth = 213;
constexpr int kRowHeight = 21;
constexpr int kBrowseLeft = 320;
constexpr int kBrowseWidth = 48;
constexpr int kFieldLeft = 104;
constexpr int kFieldWidth = 89;
constexpr int kLabelLeft = 8;

constexpr TControlRow kControls[] = {
    {.kind = kLowerCaseEdit,
     .name = "SystPath",
     .x = kPathLeft,
     .y = 8,
     .width = kPathWidth,
     .height = kRowHeight},
    {.kind = kBrowseButton,
     .name = "SystChangeBtn",
     .x = kBrowseLeft,
     .y = 8,
     .width = kBrowseWidth,
     .height = kRowHeight},
    {.kind = kLabel,
     .name = "SystLabel",
     .x = kLabelLeft,
     .y = 8,
     .caption = "&System Directory:",
     .buddy = "SystPath"},
    {.kind = kLineEdit,
     .name = "MailPath",
     .x = kPathLeft,
     .y = 40,
     .width = kPathWidth,
     .height = kRowHeight},
    {.kind = kBrowseButton,
     .name = "MailChangeBtn",
     .x = kBrowseLeft,
     .y = 40,
     .width = kBrowseWidth,
     .height = kRowHeight},
    {.kind = kLabel,
     .name = "MailLabel",
     .x = kLabelLeft,
     .y = 40,
     .caption = "&Mail Directory:",
     .buddy = "MailPath"},
    {.kind = kLineEdit,
     .name = "PostPath",
     .x = kPathLeft,
     .y = 72,
     .width = kPathWidth,
     .height = kRowHeight},
    {.kind = kBrowseButton,
     .name = "PostChangeBtn",
     .x = kBrowseLeft,
     .y = 72,
     .width = kBrowseWidth,
     .height = kRowHeight},
    {.kind = kLabel,
     .name = "PostLabel",
     .x = kLabelLeft,
     .y = 72,
     .caption = "&Post Directory :",
     .buddy = "PostPath"},
    {.kind = kLineEdit,
     .name = "FontPath",
     .x = kPathLeft,
     .y = 104,
     .width = kPathWidth,
     .height = kRowHeight},
    {.kind = kBrowseButton,
     .name = "FontChangeBtn",
     .x = kBrowseLeft,
     .y = 104,
     .width = kBrowseWidth,
     .height = kRowHeight},
    {.kind = kLabel,
     .name = "FontLabel",
     .x = kLabelLeft,
     .y = 104,
     .caption = "&Fonts Directory :",
     .buddy = "FontPath"},
    {.kind = kColorCombo,
     .name = "ScreenColorCombo",
     .x = kFieldLeft,
     .y = 136,
     .width = kFieldWidth,
     .height = 20,
     .hint = "Define screen color"},
    {.kind = kLabel,
     .name = "ScreenColorLabel",
     .x = kLabelLeft,
     .y = 141,
     .caption = "&Screen Color :",
     .buddy = "ScreenColorCombo"},
    {.kind = kEditableComboBox,
     .name = "UnitsComboBox",
     .x = kFieldLeft,
     .y = 168,
     .width = kFieldWidth,
     .height = kRowHeight,
     .items = "MM|INCH"},
    {.kind = kLabel,
     .name = "UnitsLabel",
     .x = kLabelLeft,
     .y = 172,
     .caption = "&Units :",
     .buddy = "UnitsComboBox"},
    {.kind = kLanguageList,
     .name = "MultLang1",
     .x = kFieldLeft,
     .y = 200,
     .width = kFieldWidth,
     .height = 22},
    {.kind = kLabel,
     .name = "Language",
     .x = kLabelLeft,
     .y = 205,
     .caption = "&Language :",
     .buddy = "MultLang1"},
    {.kind = kCalcEdit,
     .name = "ChainTolEdit",
     .x = kFieldLeft,
     .y = 232,
     .width = kFieldWidth,
     .height = kRowHeight,
     .limits = {.decimals = 7, .minValue = 1e-7, .maxValue = 1.0, .initialValue = 0.001}},
    {.kind = kLabel,
     .name = "ChainTolLabel",
     .x = kLabelLeft,
     .y = 236,
     .caption = "&Chain Tolerance :",
     .buddy = "ChainTolEdit"},
    {.kind = kGroupBox,
     .name = "ShowScales",
     .x = 240,
     .y = 136,
     .width = 129,
     .height = 121,
     .caption = "ShowScales",
     .hint = "Defines which scales are visible"},
    {.kind = kImage,
     .name = "ScalesImage",
     .parent = "ShowScales",
     .x = 32,
     .y = 32,
     .width = 65,
     .height = 65},
    {.kind = kScaleBox, .name = "TopScaleCB", .parent = "ShowScales", .x = 56, .y = 16},
    {.kind = kScaleBox, .name = "LeftScaleCB", .parent = "ShowScales", .x = 16, .y = 56},
    {.kind = kScaleBox, .name = "RightScaleCB", .parent = "ShowScales", .x = 96, .y = 56},
    {.kind = kScaleBox, .name = "BottomScaleCB", .parent = "ShowScales", .x = 56, .y = 96},
};

constexpr char kDirectories[] = "Directories";
constexpr char kSystem[] = "System";
constexpr char kExternalApp[] = "ExternalApp";

// Every key read as a number or a string is written back as it is read, so
// a new file lists the keys in this order. The screen colour is read twice;
// only the second read sets the colour list.
constexpr TKeyRow kKeys[] = {
    // section, key, rule, save rank, control, default text, default value
    {kDirectories, "System", kPageOwn, 1, "SystPath", "."},
    {kDirectories, "Mail", kPageOwn, 2, "MailPath", "mail-box"},
    {kDirectories, "Posts", kPageOwn, 3, "PostPath", "posts"},
    {kDirectories, "Fonts", kPageOwn, 4, "FontPath", "fonts"},
    {kSystem, "ScreenColorIndex", kPageOwn, 0, nullptr, "0", 0},
    {kSystem, "Units", kPageOwn, 6, "UnitsComboBox", "MM"},
    {kSystem, "Chain_Tol", kPageOwn, 5, "ChainTolEdit", "0.001", 0.001},
    {kSystem, "ScreenColorIndex", kColorIndex, 7, "ScreenColorCombo", "0", 0},
    {kSystem, "Language", kPageOwn, 8, "MultLang1", "English"},
    {kSystem, "Left_Scale", kOneFlag, 9, "LeftScaleCB", "1", 1},
    {kSystem, "Top_Scale", kOneFlag, 10, "TopScaleCB", "1", 1},
    {kSystem, "Right_Scale", kOneFlag, 11, "RightScaleCB", "0", 0},
    {kSystem, "Bottom_Scale", kOneFlag, 12, "BottomScaleCB", "0", 0},
    // Read only so that the file keeps them; the dialog shows none of them.
    {kExternalApp, "ApplicationName", kKept},
    {kExternalApp, "CaptionName", kKept},
    {kExternalApp, "DataFile", kKept, 0, nullptr, "External.Dat"},
};

bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The global that a directory key sets.
std::string& DirectoryGlobal(const char* key) {
  if (Is(key, "System")) return shared::SystemDir;
  if (Is(key, "Mail")) return shared::MailDir;
  if (Is(key, "Posts")) return shared::PostsDir;
  return shared::FontsDir;
}

}  // namespace

const TPageTable kGeneralPageTable = {"GenralTabSheet", "General", kControls, kKeys};

TGeneralPage::TGeneralPage(QTabWidget* pages, QWidget* form)
    : TOptionsPage(pages, kGeneralPageTable, form) {
  Find<QLabel>("ScalesImage")->setPixmap(ScalesPicture());
}

void TGeneralPage::LoadOwnKey(const TKeyRow& row) {
  if (Is(row.section, kDirectories)) {
    // Shows the directory and creates it (one level) when it is missing; a
    // failed creation leaves only the name. An empty system directory stands
    // for the current one (the file keeps it empty).
    std::string directory = shared::ReadStringSetting(row.section, row.key, row.defaultText);
    // One character assigned, not a literal: GCC 12 warns falsely on the latter.
    if (directory.empty() && Is(row.key, "System")) directory.assign(1, '.');
    Find<QLineEdit>(row.control)->setText(QString::fromStdString(directory));
    if (!directory.empty() && !platform::DirectoryExists(directory))
      platform::CreateDirectory(directory);
    DirectoryGlobal(row.key) = directory;
  } else if (Is(row.key, "ScreenColorIndex")) {
    shared::ScreenColorIndexValue = shared::RoundToInt32(
        shared::ReadFloatSetting(row.section, row.key, row.defaultText, row.defaultValue));
  } else if (Is(row.key, "Units")) {
    const std::string units = shared::ReadStringSetting(row.section, row.key, row.defaultText);
    Find<QComboBox>(row.control)->setCurrentIndex(IsInchUnits(units) ? 1 : 0);
    shared::ApplyUnits(units);
  } else if (Is(row.key, "Chain_Tol")) {
    // The global takes the value as read, the edit only within its limits.
    shared::ChainTol =
        shared::ReadFloatSetting(row.section, row.key, row.defaultText, row.defaultValue);
    Find<components::TCalcEdit>(row.control)->SetValue(shared::ChainTol);
  } else if (Is(row.key, "Language")) {
    languageRead_ = shared::ReadStringSetting(row.section, row.key, row.defaultText);
    languageFileName_ = platform::JoinFileName(shared::SystemDir, kSystemLanguageFileName);
  }
}

void TGeneralPage::SaveOwnKey(const TKeyRow& row) {
  const auto write = [&row](const std::string& text) {
    shared::WriteStringSetting(row.section, row.key, text);
  };
  if (Is(row.section, kDirectories)) {
    write(Find<QLineEdit>(row.control)->text().toStdString());
  } else if (Is(row.key, "Units")) {
    write(Find<QComboBox>(row.control)->currentIndex() == 0 ? "MM" : "INCH");
  } else if (Is(row.key, "Chain_Tol")) {
    write(shared::FormatGeneral(Find<components::TCalcEdit>(row.control)->Value()));
  } else if (Is(row.key, "Language")) {
    // With no language selected the language read at the first show is kept.
    const auto* languages = Find<platform::TMultLang>(row.control);
    const int language = languages->SelectedIndex();
    write(language >= 0 ? languages->itemText(language).toStdString() : languageRead_);
  }
}

void TGeneralPage::Saved() {
  // Posted, not sent: the other pages are written before anyone reacts.
  platform::PostMessageToTopLevelWindows(platform::kSettingsChangedMessage);
}

}  // namespace options
