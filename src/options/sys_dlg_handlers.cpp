// The dialog's reactions: first show, hide, OK, the browse buttons, the tool
// library, help and the language selector.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QWindow>

#include "options/components/browse_folder.h"
#include "options/draftor_page.h"
#include "options/general_page.h"
#include "options/keys/key_rules.h"
#include "options/mill_page.h"
#include "options/sys_dlg.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "platform/core/profile_file.h"
#include "platform/qt/help_handler.h"
#include "platform/qt/multi_lang.h"
#include "platform/qt/show_message.h"
#include "shared/qt/language.h"
#include "shared/settings.h"

namespace options {

namespace {

// Longest language name handed to the language file loader.
constexpr std::size_t kLanguageNameMax = 80;

}  // namespace

void TSysDlg::FormCreate() {
  SavedCurrentDir = platform::GetCurrentDirectory();
  FirstShow = true;
}

void TSysDlg::FormShow() {
  if (!FirstShow) return;
  SavedCurrentDir = platform::GetCurrentDirectory();
  {
    // The pages write back what they read: all of it in one locked read,
    // edit and rename of the settings file, as the start-up's write-backs.
    const shared::TSettingsSave writeBacks;
    LoadGeneralPage();
    LoadDraftorPage();
    LoadMillPage();
    FillMaterialList();
    LoadIMCPage();
    LoadTracePage();
  }
  // Kept whole however long the system directory is: a cut name would name
  // another file.
  platform::SetApplicationHelpFile(platform::JoinFileName(shared::SystemDir, kHelpFileName));
  RememberSelections();
  LoadLanguage();
  auto* languages = GenralTabSheet->Find<platform::TMultLang>("MultLang1");
  shared::ApplyLanguage(kDialogLanguageFile, kDialogLanguageKey, this, languages);
  languages->SetVisible(true);
  // A translation replaces the item texts and loses the selection.
  RestoreSelections();
  FitAutoSized();
  PageControl1->setCurrentWidget(GenralTabSheet);
  FirstShow = false;
}

void TSysDlg::FormHide() { platform::SetCurrentDirectory(SavedCurrentDir); }

void TSysDlg::OKBitBtnClick() {
  const shared::TSettingsWriteCheck check;
  {
    // Every page in one locked read, edit and rename of the settings file.
    const shared::TSettingsSave save;
    SavePages();
  }
  // Told once, however many keys failed; the dialog still ends with OK.
  if (check.Failed())
    platform::ShowMessage("The settings could not be saved to " +
                          platform::ResolveProfileFileName(shared::SettingsFileName) + ": " +
                          check.Reason() + ".");
}

void TSysDlg::SavePages() {
  SaveGeneralPage();
  SaveDraftorPage();
  SaveMillPage();
  SaveIMCPage();
  SaveTracePage();
}

void TSysDlg::BrowseInto(QLineEdit* edit) {
  BrowseFolder1->SetDirectory(edit->text());
  if (BrowseFolder1->Execute()) edit->setText(BrowseFolder1->Directory());
}

void TSysDlg::SystChangeBtnClick() { BrowseInto(GenralTabSheet->Find<QLineEdit>("SystPath")); }

void TSysDlg::MailChangeBtnClick() { BrowseInto(GenralTabSheet->Find<QLineEdit>("MailPath")); }

// The machine list keeps its directory until the next run of the dialog.
void TSysDlg::PostChangeBtnClick() { BrowseInto(GenralTabSheet->Find<QLineEdit>("PostPath")); }

void TSysDlg::FontChangeBtnClick() {
  auto* fontPath = GenralTabSheet->Find<QLineEdit>("FontPath");
  BrowseInto(fontPath);
  // Also after a cancelled browser: the list follows the directory shown.
  shared::FontsDir = fontPath->text().toStdString();
  TabSheet3->SetFontDirectory(fontPath->text());
}

void TSysDlg::LoadToolFileSBClick() {
  // Changing the flags of the shown window directly: setWindowFlags would
  // hide the dialog, which ends its modal loop.
  auto setStaysOnTop = [this](bool on) {
    const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, on);
    overrideWindowFlags(flags);
    if (QWindow* window = windowHandle()) window->setFlags(flags);
  };
  setStaysOnTop(false);
  if (OpenToolLibDialog->exec() == QDialog::Accepted) {
    const QStringList chosen = OpenToolLibDialog->selectedFiles();
    if (!chosen.isEmpty()) MillTabSheet->Find<QLabel>("ToolDefName")->setText(chosen.first());
  }
  setStaysOnTop(true);
}

void TSysDlg::HelpBitBtnClick() { platform::ShowHelpTopic(kHelpTopic); }

void TSysDlg::RememberSelections() {
  SavedUnitsIndex = GenralTabSheet->Find<QComboBox>("UnitsComboBox")->currentIndex();
  SavedKerningIndex = TabSheet3->Find<QComboBox>("CBKern")->currentIndex();
}

void TSysDlg::RestoreSelections() {
  GenralTabSheet->Find<QComboBox>("UnitsComboBox")->setCurrentIndex(SavedUnitsIndex);
  TabSheet3->Find<QComboBox>("CBKern")->setCurrentIndex(SavedKerningIndex);
}

void TSysDlg::MultLang1Translate() { RememberSelections(); }

void TSysDlg::MultLang1Translated() {
  RestoreSelections();
  FitAutoSized();
}

void TSysDlg::LoadLanguage() {
  const std::string language = platform::GetProfileString(
      "System", "Language", shared::kEnglishLanguage, shared::SettingsFileName);
  shared::LoadLanguageFile(GenralTabSheet->Find<platform::TMultLang>("MultLang1"),
                           GenralTabSheet->LanguageFileName(), HoldTo(language, kLanguageNameMax));
}

}  // namespace options
