#include "options/sys_dlg.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QHideEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "options/components/browse_folder.h"
#include "options/control_layout.h"
#include "options/draftor_page.h"
#include "options/general_page.h"
#include "options/imc_page.h"
#include "options/mill_page.h"
#include "options/pictures.h"
#include "options/trace_page.h"
#include "platform/qt/form_font.h"
#include "platform/qt/multi_lang.h"

namespace options {

namespace {

constexpr int kClientWidth = 386;
constexpr int kClientHeight = 325;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 296;

QPushButton* NewBitBtn(QWidget* parent, const char* name, const QString& caption, const QIcon& icon,
                       int x) {
  auto* button = new QPushButton(icon, caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, kButtonTop, kButtonWidth, kButtonHeight);
  return button;
}

}  // namespace

TSysDlg::TSysDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SysDlg"));
  setWindowTitle(QStringLiteral("System Options"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint |
                 Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  setFont(platform::DefaultFormFont());
  setAttribute(Qt::WA_AlwaysShowToolTips);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->setGeometry(0, 0, 385, 289);
  TraceTabSheet = new TTracePage(PageControl1, this);
  TabSheet3 = new TDraftorPage(PageControl1, this);
  IMCTabSheet = new TIMCPage(PageControl1, this);
  MillTabSheet = new TMillPage(PageControl1, this);
  GenralTabSheet = new TGeneralPage(PageControl1, this);
  CreateButtons();

  OpenToolLibDialog = new QFileDialog(this, QStringLiteral("Load tool library"), QString(),
                                      QStringLiteral("Tool library files (*.ctr)"));
  OpenToolLibDialog->setObjectName(QStringLiteral("OpenToolLibDialog"));
  OpenToolLibDialog->setDefaultSuffix(QStringLiteral("ctr"));
  OpenToolLibDialog->setFileMode(QFileDialog::ExistingFile);
  OpenToolLibDialog->setOption(QFileDialog::DontUseNativeDialog);

  BrowseFolder1 = new components::TBrowseFolder(this);
  BrowseFolder1->setObjectName(QStringLiteral("BrowseFolder1"));
  BrowseFolder1->SetTitle(QStringLiteral("Path Setup"));
  BrowseFolder1->SetFlags(components::TBrowseInfoFlagSet(components::bfFileSysDirsOnly) |
                          components::bfStatusText);
  BrowseFolder1->SetShowPathInStatusArea(true);
  BrowseFolder1->SetOwnerWindow(this);

  ConnectPages();
  FormCreate();
}

TSysDlg::~TSysDlg() = default;

void TSysDlg::CreateButtons() {
  OKBitBtn = NewBitBtn(this, "OKBitBtn", QStringLiteral("OK"), OkPicture(), 75);
  OKBitBtn->setDefault(true);
  CancelBitBtn = NewBitBtn(this, "CancelBitBtn", QStringLiteral("Cancel"), CancelPicture(), 159);
  HelpBitBtn = NewBitBtn(this, "HelpBitBtn", QStringLiteral("Help"), HelpPicture(), 243);
  connect(OKBitBtn, &QAbstractButton::clicked, this, [this] {
    OKBitBtnClick();
    done(kModalOk);
  });
  connect(CancelBitBtn, &QAbstractButton::clicked, this, &TSysDlg::reject);
  connect(HelpBitBtn, &QAbstractButton::clicked, this, &TSysDlg::HelpBitBtnClick);
}

void TSysDlg::ConnectPages() {
  const auto button = [](const TOptionsPage* page, const char* name) {
    return page->Find<QAbstractButton>(name);
  };
  connect(button(GenralTabSheet, "SystChangeBtn"), &QAbstractButton::clicked, this,
          &TSysDlg::SystChangeBtnClick);
  connect(button(GenralTabSheet, "MailChangeBtn"), &QAbstractButton::clicked, this,
          &TSysDlg::MailChangeBtnClick);
  connect(button(GenralTabSheet, "PostChangeBtn"), &QAbstractButton::clicked, this,
          &TSysDlg::PostChangeBtnClick);
  connect(button(GenralTabSheet, "FontChangeBtn"), &QAbstractButton::clicked, this,
          &TSysDlg::FontChangeBtnClick);
  connect(button(MillTabSheet, "LoadToolFileSB"), &QAbstractButton::clicked, this,
          &TSysDlg::LoadToolFileSBClick);
  const auto* languages = GenralTabSheet->Find<platform::TMultLang>("MultLang1");
  connect(languages, &platform::TMultLang::Translate, this, &TSysDlg::MultLang1Translate);
  connect(languages, &platform::TMultLang::Translated, this, &TSysDlg::MultLang1Translated);
}

void TSysDlg::reject() { done(kModalCancel); }

void TSysDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TSysDlg::hideEvent(QHideEvent* event) {
  QDialog::hideEvent(event);
  if (!event->spontaneous()) FormHide();
}

void TSysDlg::FitAutoSized() {
  for (QWidget* control : findChildren<QWidget*>())
    if (control->property(kFitToTextProperty).toBool()) FitToText(control);
}

const std::string& TSysDlg::LanguageFileName() const { return GenralTabSheet->LanguageFileName(); }

void TSysDlg::LoadGeneralPage() { GenralTabSheet->Load(); }

void TSysDlg::LoadDraftorPage() {
  // The font list shows the fonts of the directory the General page shows.
  TabSheet3->SetFontDirectory(GenralTabSheet->Find<QLineEdit>("FontPath")->text());
  TabSheet3->Load();
}

void TSysDlg::LoadMillPage() { MillTabSheet->Load(); }

void TSysDlg::FillMaterialList() { MillTabSheet->FillMaterialList(); }

void TSysDlg::LoadIMCPage() { IMCTabSheet->Load(); }

void TSysDlg::LoadTracePage() { TraceTabSheet->Load(); }

void TSysDlg::SaveGeneralPage() { GenralTabSheet->Save(); }

void TSysDlg::SaveDraftorPage() { TabSheet3->Save(); }

void TSysDlg::SaveMillPage() { MillTabSheet->Save(); }

void TSysDlg::SaveIMCPage() { IMCTabSheet->Save(); }

void TSysDlg::SaveTracePage() { TraceTabSheet->Save(); }

}  // namespace options
