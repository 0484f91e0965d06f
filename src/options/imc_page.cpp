// Layout of the IMC page: tolerance kind and value, dynamic drawing and the
// script commands.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "options/components/calc_edit.h"
#include "options/control_layout.h"
#include "options/sys_dlg.h"

namespace options {

namespace {

void setPixelFont(QWidget* control, int pixels) {
  QFont font = control->font();
  font.setPixelSize(pixels);
  control->setFont(font);
  // A label takes the height of its text; every caption its width.
  if (qobject_cast<QLabel*>(control) != nullptr) control->resize(control->width(), control->sizeHint().height());
  if (control->property(kFitToTextProperty).toBool()) FitToText(control);
}

}  // namespace

void TSysDlg::createIMCPage() {
  QWidget* page = IMCTabSheet;

  gTolBy = new QGroupBox(QStringLiteral("Tolerance by:"), page);
  gTolBy->setObjectName(QStringLiteral("gTolBy"));
  gTolBy->setGeometry(16, 8, 209, 113);
  TolByUnits = NewRadioButton(gTolBy, "TolByUnits", QStringLiteral("Units (Inch/mm)"), 20, 24);
  setPixelFont(TolByUnits, 12);
  TolByUnits->setChecked(true);
  TolByPercent = NewRadioButton(gTolBy, "TolByPercent", QStringLiteral("Percents (%)"), 20, 48);
  setPixelFont(TolByPercent, 12);

  TolValue = new components::TCalcEdit(gTolBy);
  TolValue->setObjectName(QStringLiteral("TolValue"));
  TolValue->setGeometry(144, 72, 63, 21);
  TolValue->SetDecimals(6);
  TolValue->SetMinValue(0.0);
  TolValue->SetMaxValue(99.0);
  TolValue->setMaxLength(20);
  // The value follows the text shown, so that what the user sees is what OK
  // writes (also when the file holds no readable tolerance).
  TolValue->SetValue(0.1);
  setPixelFont(TolValue, 12);
  sTolValue = NewLabel(gTolBy, "sTolValue", QStringLiteral("&Default tolerance value"), 4, 74, TolValue);
  setPixelFont(sTolValue, 15);

  cbDynamicDraw = NewCheckBox(page, "cbDynamicDraw", QStringLiteral("Dynamic Fractal drawing"), 16, 140);

  GroupBox1 = new QGroupBox(QStringLiteral("Script Commands:"), page);
  GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
  GroupBox1->setGeometry(228, 8, 141, 233);
  struct TScriptBox {
    QCheckBox* TSysDlg::*member;
    const char* name;
    const char* caption;
    int y;
  };
  static constexpr TScriptBox kScripts[] = {
      {&TSysDlg::IMCScriptEmboss, "IMCScriptEmboss", "Emboss Geometries", 24},
      {&TSysDlg::IMCScriptShades, "IMCScriptShades", "Shade Analysis", 45},
      {&TSysDlg::IMCScriptRuled, "IMCScriptRuled", "Ruled Surface", 66},
      {&TSysDlg::IMCScriptTexture, "IMCScriptTexture", "Texture", 87},
      {&TSysDlg::IMCScriptManual, "IMCScriptManual", "Manual Tool", 108},
      {&TSysDlg::IMCScriptTranslate, "IMCScriptTranslate", "Set Origin", 128},
      {&TSysDlg::IMCScriptRotate, "IMCScriptRotate", "Rotate", 149},
      {&TSysDlg::IMCScriptScale, "IMCScriptScale", "Scale", 170},
      {&TSysDlg::IMCScriptEqualize, "IMCScriptEqualize", "Equalize", 191},
      {&TSysDlg::IMCScriptOffset, "IMCScriptOffset", "Offset", 212},
  };
  for (const TScriptBox& script : kScripts) {
    QCheckBox* box = NewCheckBox(GroupBox1, script.name, QString::fromLatin1(script.caption), 8, script.y);
    setPixelFont(box, 12);
    this->*script.member = box;
  }
}

}  // namespace options
