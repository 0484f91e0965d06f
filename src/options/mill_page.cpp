// Layout of the Mill page: tool library, machine, milling defaults, billet
// material and the milling flags.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QToolButton>

#include "options/components/calc_edit.h"
#include "options/components/post_combo_box.h"
#include "options/control_layout.h"
#include "options/pictures.h"
#include "options/sys_dlg.h"

namespace options {

namespace {

constexpr int kFieldLeft = 80;
constexpr int kFieldWidth = 121;
constexpr int kLabelLeft = 0;
constexpr int kFlagLeft = 208;

components::TCalcEdit* newMillEdit(QWidget* page, const char* name, int y, double minValue,
                                   double maxValue, double initial) {
  auto* edit = new components::TCalcEdit(page);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(kFieldLeft, y, kFieldWidth, 21);
  edit->SetDecimals(0);
  edit->SetMinValue(minValue);
  edit->SetMaxValue(maxValue);
  edit->SetValue(initial);
  return edit;
}

}  // namespace

void TSysDlg::createMillPage() {
  QWidget* page = MillTabSheet;

  Panel1 = NewPanel(page, "Panel1", 0, 8, 373, 41);
  LoadToolFileSB = new QToolButton(Panel1);
  LoadToolFileSB->setObjectName(QStringLiteral("LoadToolFileSB"));
  LoadToolFileSB->setIcon(ToolLibraryPicture());
  LoadToolFileSB->setGeometry(340, 8, 25, 25);
  DefToolLabel =
      NewLabel(Panel1, "DefToolLabel", QStringLiteral("Default Tool Library :"), 4, 12, nullptr);
  ToolDefName = new QLabel(Panel1);
  ToolDefName->setObjectName(QStringLiteral("ToolDefName"));
  ToolDefName->setAlignment(Qt::AlignCenter);
  ToolDefName->setGeometry(120, 8, 340 - 4 - 120, 25);

  MachineCombo = new components::TPostComboBox(page);
  MachineCombo->setObjectName(QStringLiteral("MachineCombo"));
  MachineCombo->SetSorted(true);
  MachineCombo->setGeometry(kFieldLeft, 68, kFieldWidth, 19);
  MachineLabel = NewLabel(page, "MachineLabel", QStringLiteral("&Machine"), kLabelLeft, 67, MachineCombo);

  XCornerCalc = newMillEdit(page, "XCornerCalc", 97, 10, 85, 50);
  XCornerLabel =
      NewRowLabel(page, "XCornerLabel", QStringLiteral("&X Corner Angle"), kLabelLeft, XCornerCalc);
  UndoCalc = newMillEdit(page, "UndoCalc", 127, 0, 10, 0);
  UndoLabel = NewRowLabel(page, "UndoLabel", QStringLiteral("&Undo Levels"), kLabelLeft, UndoCalc);
  OverlapCalc = newMillEdit(page, "OverlapCalc", 157, 1, 99, 60);
  OverlapLabel =
      NewRowLabel(page, "OverlapLabel", QStringLiteral("O&verlap [%]"), kLabelLeft, OverlapCalc);

  MaterialCombo = new QComboBox(page);
  MaterialCombo->setObjectName(QStringLiteral("MaterialCombo"));
  MaterialCombo->setEditable(true);
  MaterialCombo->setInsertPolicy(QComboBox::NoInsert);
  MaterialCombo->setGeometry(kFieldLeft, 184, kFieldWidth, 21);
  MaterialCombo->setToolTip(QStringLiteral("Material name"));
  BilletColorLabel =
      NewRowLabel(page, "BilletColorLabel", QStringLiteral("Billet Material"), kLabelLeft, MaterialCombo);

  struct TFlagBox {
    QCheckBox* TSysDlg::*member;
    const char* name;
    const char* caption;
    const char* hint;
    int y;
    bool checked;
  };
  static constexpr TFlagBox kFlags[] = {
      {&TSysDlg::SlotCutModeCB, "SlotCutModeCB", "&Slot in Bi-directional mode", "Cut back and forth",
       64, false},
      {&TSysDlg::GougeCheckCB, "GougeCheckCB", "&Gouge Check On",
       "Use Tool length for surface gouge checking", 81, true},
      {&TSysDlg::ApproxTPCurveCB, "ApproxTPCurveCB", "&Curve based Toolpath",
       "Calculate surface milling with smooth curves", 99, true},
      {&TSysDlg::BlendCornersCB, "BlendCornersCB", "&Blend Toolpath Corners",
       "Force blended motions instead of corners", 119, false},
      {&TSysDlg::DirectTPToMachineCB, "DirectTPToMachineCB", "&Post Toolpath Directly",
       "No toolpath is created, The toolpath is sent directly to the machine", 137, false},
      {&TSysDlg::OutputTPOnlyCB, "OutputTPOnlyCB", "&Output Toolpath only",
       "Enable output of toolpaths only", 158, true},
      {&TSysDlg::DisplayListCB, "DisplayListCB", "&Fast Draw", "Optimize dispaly by using memory", 179,
       true},
      {&TSysDlg::CBDirect, "CBDirect", "&Direct to machine", "Send file directly to print spooler", 200,
       false},
      {&TSysDlg::CBShowChainStart, "CBShowChainStart", "S&how chain starts",
       "Send file directly to print spooler", 219, false},
  };
  for (const TFlagBox& flag : kFlags) {
    QCheckBox* box = NewCheckBox(page, flag.name, QString::fromLatin1(flag.caption), kFlagLeft, flag.y);
    box->setToolTip(QString::fromLatin1(flag.hint));
    box->setChecked(flag.checked);
    this->*flag.member = box;
  }
}

}  // namespace options
