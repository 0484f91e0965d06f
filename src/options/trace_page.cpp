// Layout of the Trace page: resolution and colour of traced vectors.
#include <QFrame>
#include <QLabel>

#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/control_layout.h"
#include "options/sys_dlg.h"

namespace options {

void TSysDlg::createTracePage() {
  Panel4 = NewPanel(TraceTabSheet, "Panel4", 8, 0, 357, 253);

  DPIEdit = new components::TCalcEdit(Panel4);
  DPIEdit->setObjectName(QStringLiteral("DPIEdit"));
  DPIEdit->setGeometry(104, 44, 89, 21);
  DPIEdit->SetDecimals(0);
  DPIEdit->SetMinValue(75);
  DPIEdit->SetMaxValue(2400);
  DPIEdit->SetValue(300);
  DPILabel = NewRowLabel(Panel4, "DPILabel", QStringLiteral("&Default DPI :"), 8, DPIEdit);

  VectorColorCombo = new components::TColorCombo(Panel4);
  VectorColorCombo->setObjectName(QStringLiteral("VectorColorCombo"));
  VectorColorCombo->setGeometry(104, 75, 89, 20);
  VectorColorCombo->setMaxVisibleItems(20);
  VectorColorCombo->SetItemHeight(14);
  VectorColorCombo->SetColorIdx(-1);
  VectorColorLabel =
      NewRowLabel(Panel4, "VectorColorLabel", QStringLiteral("&Vector Color :"), 8, VectorColorCombo);
}

}  // namespace options
