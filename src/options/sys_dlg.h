// TSysDlg: the modal "System Options" dialog with its five pages.
//
// Each page is a class of its own, built from its table; the dialog holds
// the form, its buttons and the handlers that reach across pages. Controls
// carry the object names the language files and tests find them by. The
// pages are loaded once, at the first show, and written back by OK.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QFileDialog;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace components {
class TBrowseFolder;
}  // namespace components

namespace platform {
class TMultLang;
}

namespace options {

class TDraftorPage;
class TGeneralPage;
class TIMCPage;
class TMillPage;
class TTracePage;

// Modal results of the dialog.
inline constexpr int kModalOk = 1;
inline constexpr int kModalCancel = 2;

// Joined to the system directory with one backslash.
inline constexpr char kHelpFileName[] = "Intro.hlp";
inline constexpr char kSystemLanguageFileName[] = "Prefdlg.lan";
inline constexpr char kHelpTopic[] = "czfn_SysDlg";
inline constexpr char kDialogLanguageFile[] = "%EXEPath%Prefdlg.lan";
inline constexpr char kDialogLanguageKey[] = "TSysDlgMultLang1";

class TSysDlg : public QDialog {
  Q_OBJECT

 public:
  explicit TSysDlg(QWidget* parent = nullptr);
  ~TSysDlg() override;

  // Event handlers as the form binds them.
  void FormCreate();
  void FormShow();
  void FormHide();
  void OKBitBtnClick();
  void HelpBitBtnClick();
  void SystChangeBtnClick();
  void MailChangeBtnClick();
  void PostChangeBtnClick();
  void FontChangeBtnClick();
  void LoadToolFileSBClick();
  void MultLang1Translate();
  void MultLang1Translated();
  void LoadLanguage();

  // Page routines, in the order of the first show and of OK.
  void LoadGeneralPage();
  void LoadDraftorPage();
  void LoadMillPage();
  void FillMaterialList();
  void LoadIMCPage();
  void LoadTracePage();
  void SaveGeneralPage();
  void SaveDraftorPage();
  void SaveMillPage();
  void SaveIMCPage();
  void SaveTracePage();
  // Writes every page in the order of the file: OK's one save.
  void SavePages();

  // Cancel, Escape and closing the window end the dialog with kModalCancel.
  void reject() override;

  bool FirstShowPending() const { return FirstShow; }
  // SystemDir + "\Prefdlg.lan", formed by LoadGeneralPage; kept whole.
  const std::string& LanguageFileName() const;

  QTabWidget* PageControl1 = nullptr;
  TTracePage* TraceTabSheet = nullptr;
  TDraftorPage* TabSheet3 = nullptr;
  TIMCPage* IMCTabSheet = nullptr;
  TMillPage* MillTabSheet = nullptr;
  TGeneralPage* GenralTabSheet = nullptr;
  QPushButton* OKBitBtn = nullptr;
  QPushButton* CancelBitBtn = nullptr;
  QPushButton* HelpBitBtn = nullptr;
  QFileDialog* OpenToolLibDialog = nullptr;
  components::TBrowseFolder* BrowseFolder1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void CreateButtons();
  void ConnectPages();
  // Refits the controls whose width follows their caption, after a
  // translation changed the captions.
  void FitAutoSized();
  void BrowseInto(QLineEdit* edit);
  // The lists whose selection a translation would lose.
  void RememberSelections();
  void RestoreSelections();

  int32_t SavedUnitsIndex = -1;
  int32_t SavedKerningIndex = -1;
  std::string SavedCurrentDir;
  bool FirstShow = true;
};

}  // namespace options
