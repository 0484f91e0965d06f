#include "options/sys_dlg.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QHideEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolButton>

#include "options/components/browse_folder.h"
#include "options/control_layout.h"
#include "options/pictures.h"
#include "platform/core/file_system.h"
#include "platform/qt/form_font.h"
#include "platform/qt/multi_lang.h"

namespace options {

namespace {

constexpr int kClientWidth = 386;
constexpr int kClientHeight = 325;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 296;

QPushButton* newBitBtn(QWidget* parent, const char* name, const QString& caption, const QIcon& icon,
                       int x) {
  auto* button = new QPushButton(icon, caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, kButtonTop, kButtonWidth, kButtonHeight);
  return button;
}

QWidget* newPage(QTabWidget* pages, const char* name, const QString& caption) {
  auto* page = new QWidget;
  page->setObjectName(QString::fromLatin1(name));
  pages->addTab(page, caption);
  // The page's final size, so that controls placed on it can be fitted.
  page->resize(pages->width() - 8, pages->height() - 28);
  return page;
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
  TraceTabSheet = newPage(PageControl1, "TraceTabSheet", QStringLiteral("Trace"));
  TabSheet3 = newPage(PageControl1, "TabSheet3", QStringLiteral("Draftor"));
  IMCTabSheet = newPage(PageControl1, "IMCTabSheet", QStringLiteral("IMC"));
  MillTabSheet = newPage(PageControl1, "MillTabSheet", QStringLiteral("Mill"));
  GenralTabSheet = newPage(PageControl1, "GenralTabSheet", QStringLiteral("General"));

  createTracePage();
  createDraftorPage();
  createIMCPage();
  createMillPage();
  createGeneralPage();
  createButtons();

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

  connect(SystChangeBtn, &QAbstractButton::clicked, this, &TSysDlg::SystChangeBtnClick);
  connect(MailChangeBtn, &QAbstractButton::clicked, this, &TSysDlg::MailChangeBtnClick);
  connect(PostChangeBtn, &QAbstractButton::clicked, this, &TSysDlg::PostChangeBtnClick);
  connect(FontChangeBtn, &QAbstractButton::clicked, this, &TSysDlg::FontChangeBtnClick);
  connect(LoadToolFileSB, &QAbstractButton::clicked, this, &TSysDlg::LoadToolFileSBClick);
  connect(MultLang1, &platform::TMultLang::Translate, this, &TSysDlg::MultLang1Translate);
  connect(MultLang1, &platform::TMultLang::Translated, this, &TSysDlg::MultLang1Translated);

  FormCreate();
}

TSysDlg::~TSysDlg() = default;

void TSysDlg::createButtons() {
  OKBitBtn = newBitBtn(this, "OKBitBtn", QStringLiteral("OK"), OkPicture(), 75);
  OKBitBtn->setDefault(true);
  CancelBitBtn = newBitBtn(this, "CancelBitBtn", QStringLiteral("Cancel"), CancelPicture(), 159);
  HelpBitBtn = newBitBtn(this, "HelpBitBtn", QStringLiteral("Help"), HelpPicture(), 243);
  connect(OKBitBtn, &QAbstractButton::clicked, this, [this] {
    OKBitBtnClick();
    done(kModalOk);
  });
  connect(CancelBitBtn, &QAbstractButton::clicked, this, &TSysDlg::reject);
  connect(HelpBitBtn, &QAbstractButton::clicked, this, &TSysDlg::HelpBitBtnClick);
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

void TSysDlg::fitAutoSized() {
  for (QWidget* control : findChildren<QWidget*>())
    if (control->property(kFitToTextProperty).toBool()) FitToText(control);
}

}  // namespace options
