// Layout of the General page: directories, screen colour, units, language,
// chaining tolerance and the visible scales.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/control_layout.h"
#include "options/lower_case_edit.h"
#include "options/pictures.h"
#include "options/sys_dlg.h"
#include "platform/qt/multi_lang.h"

namespace options {

namespace {

constexpr int kPathLeft = 104;
constexpr int kPathWidth = 213;
constexpr int kRowHeight = 21;
constexpr int kBrowseLeft = 320;
constexpr int kBrowseWidth = 48;
constexpr int kScaleBoxSize = 17;

template <typename Edit>
Edit* newPathEdit(QWidget* page, const char* name, int y) {
  auto* edit = new Edit(page);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(kPathLeft, y, kPathWidth, kRowHeight);
  return edit;
}

QToolButton* newBrowseButton(QWidget* page, const char* name, int y) {
  auto* button = new QToolButton(page);
  button->setObjectName(QString::fromLatin1(name));
  button->setIcon(FolderPicture());
  button->setGeometry(kBrowseLeft, y, kBrowseWidth, kRowHeight);
  return button;
}

QCheckBox* newScaleBox(QWidget* group, const char* name, int x, int y) {
  auto* box = new QCheckBox(group);
  box->setObjectName(QString::fromLatin1(name));
  box->setGeometry(x, y, kScaleBoxSize, kScaleBoxSize);
  return box;
}

}  // namespace

void TSysDlg::createGeneralPage() {
  QWidget* page = GenralTabSheet;

  SystPath = newPathEdit<TLowerCaseEdit>(page, "SystPath", 8);
  SystChangeBtn = newBrowseButton(page, "SystChangeBtn", 8);
  SystLabel = NewLabel(page, "SystLabel", QStringLiteral("&System Directory:"), 8, 8, SystPath);
  MailPath = newPathEdit<QLineEdit>(page, "MailPath", 40);
  MailChangeBtn = newBrowseButton(page, "MailChangeBtn", 40);
  MailLabel = NewLabel(page, "MailLabel", QStringLiteral("&Mail Directory:"), 8, 40, MailPath);
  PostPath = newPathEdit<QLineEdit>(page, "PostPath", 72);
  PostChangeBtn = newBrowseButton(page, "PostChangeBtn", 72);
  PostLabel = NewLabel(page, "PostLabel", QStringLiteral("&Post Directory :"), 8, 72, PostPath);
  FontPath = newPathEdit<QLineEdit>(page, "FontPath", 104);
  FontChangeBtn = newBrowseButton(page, "FontChangeBtn", 104);
  FontLabel = NewLabel(page, "FontLabel", QStringLiteral("&Fonts Directory :"), 8, 104, FontPath);

  ScreenColorCombo = new components::TColorCombo(page);
  ScreenColorCombo->setObjectName(QStringLiteral("ScreenColorCombo"));
  ScreenColorCombo->setGeometry(104, 136, 89, 20);
  ScreenColorCombo->setMaxVisibleItems(20);
  ScreenColorCombo->SetItemHeight(14);
  ScreenColorCombo->SetColorIdx(-1);
  ScreenColorCombo->setToolTip(QStringLiteral("Define screen color"));
  ScreenColorLabel = NewLabel(page, "ScreenColorLabel", QStringLiteral("&Screen Color :"), 8, 141,
                              ScreenColorCombo);

  UnitsComboBox = new QComboBox(page);
  UnitsComboBox->setObjectName(QStringLiteral("UnitsComboBox"));
  UnitsComboBox->setEditable(true);
  UnitsComboBox->setInsertPolicy(QComboBox::NoInsert);
  UnitsComboBox->addItems({QStringLiteral("MM"), QStringLiteral("INCH")});
  UnitsComboBox->setCurrentIndex(-1);
  UnitsComboBox->setGeometry(104, 168, 89, kRowHeight);
  UnitsLabel = NewLabel(page, "UnitsLabel", QStringLiteral("&Units :"), 8, 172, UnitsComboBox);

  MultLang1 = new platform::TMultLang(this);
  MultLang1->setObjectName(QStringLiteral("MultLang1"));
  MultLang1->SetParent(page);
  MultLang1->setGeometry(104, 200, 89, 22);
  MultLang1->SetLanguageFile(kDialogLanguageFile);
  Language = NewLabel(page, "Language", QStringLiteral("&Language :"), 8, 205, MultLang1);

  ChainTolEdit = new components::TCalcEdit(page);
  ChainTolEdit->setObjectName(QStringLiteral("ChainTolEdit"));
  ChainTolEdit->setGeometry(104, 232, 89, kRowHeight);
  ChainTolEdit->SetDecimals(7);
  ChainTolEdit->SetMinValue(1e-7);
  ChainTolEdit->SetMaxValue(1.0);
  ChainTolEdit->SetValue(0.001);
  ChainTolLabel =
      NewLabel(page, "ChainTolLabel", QStringLiteral("&Chain Tolerance :"), 8, 236, ChainTolEdit);

  ShowScales = new QGroupBox(QStringLiteral("ShowScales"), page);
  ShowScales->setObjectName(QStringLiteral("ShowScales"));
  ShowScales->setGeometry(240, 136, 129, 121);
  ShowScales->setToolTip(QStringLiteral("Defines which scales are visible"));
  ScalesImage = new QLabel(ShowScales);
  ScalesImage->setObjectName(QStringLiteral("ScalesImage"));
  ScalesImage->setGeometry(32, 32, 65, 65);
  ScalesImage->setPixmap(ScalesPicture());
  TopScaleCB = newScaleBox(ShowScales, "TopScaleCB", 56, 16);
  LeftScaleCB = newScaleBox(ShowScales, "LeftScaleCB", 16, 56);
  RightScaleCB = newScaleBox(ShowScales, "RightScaleCB", 96, 56);
  BottomScaleCB = newScaleBox(ShowScales, "BottomScaleCB", 56, 96);
}

}  // namespace options
