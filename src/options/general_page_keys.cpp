// Keys of the General page: sections "Directories", "System", "ExternalApp".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/key_rules.h"
#include "options/lower_case_edit.h"
#include "options/number_text.h"
#include "options/sys_dlg.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/window_messages.h"
#include "shared/settings.h"

namespace options {

namespace {

constexpr char kDirectories[] = "Directories";
constexpr char kSystem[] = "System";

// Reads a directory key, shows it and creates the directory (one level)
// when it is missing; a failed creation leaves only the name. An empty value
// stands for emptyMeans (the file keeps it empty).
std::string loadDirectory(const char* key, const char* defaultText, QLineEdit* edit,
                          const char* emptyMeans = "") {
  std::string directory = shared::ReadStringSetting(kDirectories, key, defaultText);
  if (directory.empty()) directory = emptyMeans;
  edit->setText(QString::fromStdString(directory));
  if (!directory.empty() && !platform::DirectoryExists(directory)) platform::CreateDirectory(directory);
  return directory;
}

void loadScale(const char* key, const char* defaultText, double defaultValue, QCheckBox* box) {
  box->setChecked(RoundToInt32(shared::ReadFloatSetting(kSystem, key, defaultText, defaultValue)) == 1);
}

void writeText(const char* section, const char* key, const QString& text) {
  shared::WriteStringSetting(section, key, text.toStdString());
}

}  // namespace

void TSysDlg::LoadGeneralPage() {
  shared::SystemDir = loadDirectory("System", ".", SystPath, ".");
  shared::MailDir = loadDirectory("Mail", "mail-box", MailPath);
  shared::PostsDir = loadDirectory("Posts", "posts", PostPath);
  shared::FontsDir = loadDirectory("Fonts", "fonts", FontPath);

  shared::ScreenColorIndexValue = RoundToInt32(shared::ReadFloatSetting(kSystem, "ScreenColorIndex", "0", 0));
  const std::string units = shared::ReadStringSetting(kSystem, "Units", "MM");
  UnitsComboBox->setCurrentIndex(IsInchUnits(units) ? 1 : 0);
  shared::ApplyUnits(units);
  shared::ChainTol = shared::ReadFloatSetting(kSystem, "Chain_Tol", "0.001", 0.001);
  ChainTolEdit->SetValue(shared::ChainTol);
  // Read a second time; only this read sets the colour list.
  ScreenColorCombo->SetColorIdx(RoundToInt32(shared::ReadFloatSetting(kSystem, "ScreenColorIndex", "0", 0)));
  languageRead_ = shared::ReadStringSetting(kSystem, "Language", "English");
  languageFileName_ = platform::JoinFileName(shared::SystemDir, kSystemLanguageFileName);
  loadScale("Left_Scale", "1", 1, LeftScaleCB);
  loadScale("Top_Scale", "1", 1, TopScaleCB);
  loadScale("Right_Scale", "0", 0, RightScaleCB);
  loadScale("Bottom_Scale", "0", 0, BottomScaleCB);

  // Read only so that the file keeps them; the dialog shows none of them.
  shared::ReadStringSetting("ExternalApp", "ApplicationName", "");
  shared::ReadStringSetting("ExternalApp", "CaptionName", "");
  shared::ReadStringSetting("ExternalApp", "DataFile", "External.Dat");
}

void TSysDlg::SaveGeneralPage() {
  writeText(kDirectories, "System", SystPath->text());
  writeText(kDirectories, "Mail", MailPath->text());
  writeText(kDirectories, "Posts", PostPath->text());
  writeText(kDirectories, "Fonts", FontPath->text());
  shared::WriteStringSetting(kSystem, "Chain_Tol", FormatGeneral(ChainTolEdit->Value()));
  shared::WriteStringSetting(kSystem, "Units", UnitsComboBox->currentIndex() == 0 ? "MM" : "INCH");
  shared::WriteStringSetting(kSystem, "ScreenColorIndex", std::to_string(ScreenColorCombo->currentIndex()));
  // With no language selected the language read at the first show is kept.
  const int language = MultLang1->SelectedIndex();
  if (language >= 0)
    writeText(kSystem, "Language", MultLang1->itemText(language));
  else
    shared::WriteStringSetting(kSystem, "Language", languageRead_);
  shared::WriteStringSetting(kSystem, "Left_Scale", LeftScaleCB->isChecked() ? "1" : "0");
  shared::WriteStringSetting(kSystem, "Top_Scale", TopScaleCB->isChecked() ? "1" : "0");
  shared::WriteStringSetting(kSystem, "Right_Scale", RightScaleCB->isChecked() ? "1" : "0");
  shared::WriteStringSetting(kSystem, "Bottom_Scale", BottomScaleCB->isChecked() ? "1" : "0");
  // Posted, not sent: the other pages are written before anyone reacts.
  platform::PostMessageToTopLevelWindows(platform::kSettingsChangedMessage);
}

}  // namespace options
