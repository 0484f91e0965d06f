// TSysDlg: the modal "System Options" dialog with its five pages.
//
// Controls carry the object names the language files and tests find them by.
// The pages are loaded once, at the first show, and written back by OK.
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QWidget;

namespace components {
class TBrowseFolder;
class TCalcEdit;
class TColorCombo;
class TFontListBox;
class TPostComboBox;
}  // namespace components

namespace platform {
class TMultLang;
}

namespace options {

class TLowerCaseEdit;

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
  const std::string& LanguageFileName() const { return languageFileName_; }

  QTabWidget* PageControl1 = nullptr;
  QWidget* TraceTabSheet = nullptr;
  QWidget* TabSheet3 = nullptr;
  QWidget* IMCTabSheet = nullptr;
  QWidget* MillTabSheet = nullptr;
  QWidget* GenralTabSheet = nullptr;
  QPushButton* OKBitBtn = nullptr;
  QPushButton* CancelBitBtn = nullptr;
  QPushButton* HelpBitBtn = nullptr;
  QFileDialog* OpenToolLibDialog = nullptr;
  components::TBrowseFolder* BrowseFolder1 = nullptr;

  // General
  QLabel* SystLabel = nullptr;
  TLowerCaseEdit* SystPath = nullptr;
  QToolButton* SystChangeBtn = nullptr;
  QLabel* MailLabel = nullptr;
  QLineEdit* MailPath = nullptr;
  QToolButton* MailChangeBtn = nullptr;
  QLabel* PostLabel = nullptr;
  QLineEdit* PostPath = nullptr;
  QToolButton* PostChangeBtn = nullptr;
  QLabel* FontLabel = nullptr;
  QLineEdit* FontPath = nullptr;
  QToolButton* FontChangeBtn = nullptr;
  QLabel* ScreenColorLabel = nullptr;
  components::TColorCombo* ScreenColorCombo = nullptr;
  QLabel* UnitsLabel = nullptr;
  QComboBox* UnitsComboBox = nullptr;
  QLabel* Language = nullptr;
  platform::TMultLang* MultLang1 = nullptr;
  QLabel* ChainTolLabel = nullptr;
  components::TCalcEdit* ChainTolEdit = nullptr;
  QGroupBox* ShowScales = nullptr;
  QLabel* ScalesImage = nullptr;
  QCheckBox* TopScaleCB = nullptr;
  QCheckBox* LeftScaleCB = nullptr;
  QCheckBox* RightScaleCB = nullptr;
  QCheckBox* BottomScaleCB = nullptr;

  // Draftor
  QFrame* Panel2 = nullptr;
  QLabel* DraftingHeading = nullptr;
  QCheckBox* cadShowArrows = nullptr;
  QCheckBox* cadShowMarkDimensions = nullptr;
  QFrame* Panel3 = nullptr;
  QLabel* TextHeading = nullptr;
  components::TCalcEdit* CEHeight = nullptr;
  components::TCalcEdit* CEAspect = nullptr;
  components::TCalcEdit* CECharSpacing = nullptr;
  components::TCalcEdit* CESlant = nullptr;
  components::TCalcEdit* CERotation = nullptr;
  components::TCalcEdit* CEWordSpacing = nullptr;
  components::TCalcEdit* CELineSpacing = nullptr;
  components::TCalcEdit* CELineDirection = nullptr;
  QLabel* HeightLabel = nullptr;
  QLabel* AspectLabel = nullptr;
  QLabel* CharSpacingLabel = nullptr;
  QLabel* SlantLabel = nullptr;
  QLabel* RotationLabel = nullptr;
  QLabel* WordSpacingLabel = nullptr;
  QLabel* LineSpacingLabel = nullptr;
  QLabel* LineDirectionLabel = nullptr;
  QLabel* FontListLabel = nullptr;
  components::TFontListBox* FontListBox1 = nullptr;
  QLabel* KerningLabel = nullptr;
  QComboBox* CBKern = nullptr;

  // IMC
  QGroupBox* gTolBy = nullptr;
  QRadioButton* TolByUnits = nullptr;
  QRadioButton* TolByPercent = nullptr;
  QLabel* sTolValue = nullptr;
  components::TCalcEdit* TolValue = nullptr;
  QCheckBox* cbDynamicDraw = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QCheckBox* IMCScriptEmboss = nullptr;
  QCheckBox* IMCScriptShades = nullptr;
  QCheckBox* IMCScriptRuled = nullptr;
  QCheckBox* IMCScriptTexture = nullptr;
  QCheckBox* IMCScriptManual = nullptr;
  QCheckBox* IMCScriptTranslate = nullptr;
  QCheckBox* IMCScriptRotate = nullptr;
  QCheckBox* IMCScriptScale = nullptr;
  QCheckBox* IMCScriptEqualize = nullptr;
  QCheckBox* IMCScriptOffset = nullptr;

  // Mill
  QFrame* Panel1 = nullptr;
  QLabel* DefToolLabel = nullptr;
  QLabel* ToolDefName = nullptr;
  QToolButton* LoadToolFileSB = nullptr;
  QLabel* MachineLabel = nullptr;
  components::TPostComboBox* MachineCombo = nullptr;
  QLabel* XCornerLabel = nullptr;
  components::TCalcEdit* XCornerCalc = nullptr;
  QLabel* UndoLabel = nullptr;
  components::TCalcEdit* UndoCalc = nullptr;
  QLabel* OverlapLabel = nullptr;
  components::TCalcEdit* OverlapCalc = nullptr;
  QLabel* BilletColorLabel = nullptr;
  QComboBox* MaterialCombo = nullptr;
  QCheckBox* SlotCutModeCB = nullptr;
  QCheckBox* GougeCheckCB = nullptr;
  QCheckBox* ApproxTPCurveCB = nullptr;
  QCheckBox* BlendCornersCB = nullptr;
  QCheckBox* DirectTPToMachineCB = nullptr;
  QCheckBox* OutputTPOnlyCB = nullptr;
  QCheckBox* DisplayListCB = nullptr;
  QCheckBox* CBDirect = nullptr;
  QCheckBox* CBShowChainStart = nullptr;

  // Trace
  QFrame* Panel4 = nullptr;
  QLabel* DPILabel = nullptr;
  components::TCalcEdit* DPIEdit = nullptr;
  QLabel* VectorColorLabel = nullptr;
  components::TColorCombo* VectorColorCombo = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void createButtons();
  void createGeneralPage();
  void createDraftorPage();
  void createIMCPage();
  void createMillPage();
  void createTracePage();
  // Refits the controls whose width follows their caption, after a
  // translation changed the captions.
  void fitAutoSized();
  void browseInto(QLineEdit* edit);

  int32_t SavedUnitsIndex = -1;
  int32_t SavedKerningIndex = -1;
  std::string SavedCurrentDir;
  bool FirstShow = true;

  // SystemDir + "\Prefdlg.lan", formed by LoadGeneralPage; kept whole.
  std::string languageFileName_;
  // System/Language as read, written by OK when no language is selected.
  std::string languageRead_;
};

}  // namespace options
