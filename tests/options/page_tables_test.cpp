// The page tables against the dialog they build and the settings file they
// describe.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/components/font_list_box.h"
#include "options/components/post_combo_box.h"
#include "options/lower_case_edit.h"
#include "platform/core/profile_file.h"
#include "platform/qt/multi_lang.h"
#include "shared/settings.h"

namespace options {
namespace {

// The pages in the order of the page control.
std::vector<const TOptionsPage*> Pages(const TSysDlg& dialog) {
  std::vector<const TOptionsPage*> pages;
  for (int i = 0; i < dialog.PageControl1->count(); ++i)
    pages.push_back(qobject_cast<const TOptionsPage*>(dialog.PageControl1->widget(i)));
  return pages;
}

// True when the control is of the class its kind stands for.
bool IsOfKind(const QWidget* control, TControlKind kind) {
  switch (kind) {
    case TControlKind::kPanel:
      return qobject_cast<const QFrame*>(control) != nullptr &&
             qobject_cast<const QLabel*>(control) == nullptr;
    case TControlKind::kGroupBox:
      return qobject_cast<const QGroupBox*>(control) != nullptr;
    case TControlKind::kHeading:
    case TControlKind::kLabel:
    case TControlKind::kRowLabel:
    case TControlKind::kCentredText:
    case TControlKind::kImage:
      return qobject_cast<const QLabel*>(control) != nullptr;
    case TControlKind::kCheckBox:
    case TControlKind::kScaleBox:
      return qobject_cast<const QCheckBox*>(control) != nullptr;
    case TControlKind::kRadioButton:
      return qobject_cast<const QRadioButton*>(control) != nullptr;
    case TControlKind::kLineEdit:
      return qobject_cast<const QLineEdit*>(control) != nullptr;
    case TControlKind::kLowerCaseEdit:
      return qobject_cast<const TLowerCaseEdit*>(control) != nullptr;
    case TControlKind::kCalcEdit:
      return qobject_cast<const components::TCalcEdit*>(control) != nullptr;
    case TControlKind::kComboBox:
    case TControlKind::kEditableComboBox: {
      const auto* combo = qobject_cast<const QComboBox*>(control);
      return combo != nullptr && combo->isEditable() == (kind == TControlKind::kEditableComboBox);
    }
    case TControlKind::kColorCombo:
      return qobject_cast<const components::TColorCombo*>(control) != nullptr;
    case TControlKind::kPostCombo:
      return qobject_cast<const components::TPostComboBox*>(control) != nullptr;
    case TControlKind::kFontList:
      return qobject_cast<const components::TFontListBox*>(control) != nullptr;
    case TControlKind::kLanguageList:
      return qobject_cast<const platform::TMultLang*>(control) != nullptr;
    case TControlKind::kBrowseButton:
    case TControlKind::kToolLibraryButton:
      return qobject_cast<const QToolButton*>(control) != nullptr;
  }
  return false;
}

// Kinds whose place follows from their neighbours rather than from x and y.
bool PlacedByTable(TControlKind kind) {
  return kind != TControlKind::kRowLabel && kind != TControlKind::kHeading;
}

TEST_F(DialogTest, EveryRowOfAPageTableIsOneControlOfThatPage) {
  const TSysDlg dialog;
  const auto pages = Pages(dialog);
  ASSERT_EQ(pages.size(), 5u);
  for (const TOptionsPage* page : pages) {
    ASSERT_NE(page, nullptr);
    const TPageTable& table = page->Table();
    EXPECT_EQ(page->objectName(), table.name);
    EXPECT_EQ(dialog.PageControl1->tabText(dialog.PageControl1->indexOf(page)), table.caption);
    for (const TControlRow& row : table.controls) {
      const auto found = dialog.findChildren<QWidget*>(row.name);
      ASSERT_EQ(found.size(), 1) << row.name;
      const QWidget* control = found.first();
      EXPECT_TRUE(page->isAncestorOf(control)) << row.name;
      EXPECT_EQ(control->parentWidget()->objectName(),
                row.parent != nullptr ? row.parent : table.name)
          << row.name;
      EXPECT_TRUE(IsOfKind(control, row.kind)) << row.name;
      if (PlacedByTable(row.kind)) {
        EXPECT_EQ(control->pos(), QPoint(row.x, row.y)) << row.name;
      }
    }
    for (const TKeyRow& row : table.keys) {
      if (row.control != nullptr) {
        EXPECT_NE(page->findChild<QWidget*>(row.control), nullptr) << row.key;
      }
    }
  }
}

// Section and key of every line of a settings file, in file order.
std::vector<std::string> KeysOf(const std::vector<std::string>& lines) {
  std::vector<std::string> keys;
  std::string section;
  for (const std::string& line : lines) {
    if (line.front() == '[')
      section = line.substr(1, line.size() - 2);
    else
      keys.push_back(section + "/" + line.substr(0, line.find('=')));
  }
  return keys;
}

TEST_F(DialogTest, ThePageTablesHoldEveryKeyOfTheSettingsFileOnce) {
  const TSysDlg dialog;
  std::set<std::string> tableKeys;
  for (const TOptionsPage* page : Pages(dialog)) {
    std::set<int> ranks;
    int saved = 0;
    for (const TKeyRow& row : page->Table().keys) {
      tableKeys.insert(std::string(row.section) + "/" + row.key);
      if (row.saveRank == 0) continue;
      ++saved;
      EXPECT_TRUE(ranks.insert(row.saveRank).second) << row.key << " shares its save rank";
    }
    // Ranks 1 to the number of saved keys.
    if (!ranks.empty()) {
      EXPECT_EQ(*ranks.rbegin(), saved) << page->objectName().toStdString();
    }
  }
  const std::vector<std::string> fileKeys = KeysOf(FixtureSettingsLines("settings_after_ok.ini"));
  EXPECT_EQ(tableKeys, std::set<std::string>(fileKeys.begin(), fileKeys.end()));
  EXPECT_EQ(tableKeys.size(), fileKeys.size());
}

// A file that vanished while the dialog was open is written again by OK
// alone, so it shows the order in which OK saves: page by page, General
// first, and the keys that are only read (ExternalApp) left out.
TEST_F(DialogTest, OkSavesTheKeysInTheirOrder) {
  const auto dialog = ShownDialog();
  std::filesystem::remove(platform::ResolveProfileFileName(shared::SettingsFileName));
  dialog->OKBitBtn->click();
  const std::vector<std::string> expected = {
      "Directories/System",
      "Directories/Mail",
      "Directories/Posts",
      "Directories/Fonts",
      "System/Chain_Tol",
      "System/Units",
      "System/ScreenColorIndex",
      "System/Language",
      "System/Left_Scale",
      "System/Top_Scale",
      "System/Right_Scale",
      "System/Bottom_Scale",
      "Draftor/ShowArrows",
      "Draftor/ShowMarkDimensions",
      "Draftor/Height",
      "Draftor/Aspect",
      "Draftor/CharSpacing",
      "Draftor/Slant",
      "Draftor/Rotation",
      "Draftor/WordSpacing",
      "Draftor/LineSpacing",
      "Draftor/LineDirection",
      "Draftor/Kerning",
      "Draftor/Font",
      "Mill/Tools",
      "Mill/Send",
      "Mill/Machine",
      "Mill/XCorner_Angle",
      "Mill/Overlap-%",
      "Mill/BilletMaterial",
      "Mill/UndoLevels",
      "Mill/FastDisplay",
      "Mill/GougeCheck",
      "Mill/ApproxTPCurve",
      "Mill/BlendCorners",
      "Mill/SlotSubMode",
      "Mill/DirectTPToMachine",
      "Mill/OutputTPOnly",
      "Mill/ShowChainStarts",
      "IMC/TolByUnits",
      "IMC/TolValue",
      "IMC/Script_Emboss",
      "IMC/Script_Shades",
      "IMC/Script_Ruled",
      "IMC/Script_Texture",
      "IMC/Script_Manual",
      "IMC/Script_Translate",
      "IMC/Script_Rotate",
      "IMC/Script_Scale",
      "IMC/Script_Equalize",
      "IMC/Script_Offset",
      "IMC/DynamicDraw",
      "Trace/DPI",
      "Trace/VectorColorIndex",
  };
  EXPECT_EQ(KeysOf(SettingsLines()), expected);
}

}  // namespace
}  // namespace options
