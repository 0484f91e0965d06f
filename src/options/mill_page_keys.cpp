// Keys of the Mill page: section "Mill", and the material list.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include "options/components/calc_edit.h"
#include "options/components/material_library.h"
#include "options/components/post_combo_box.h"
#include "options/key_rules.h"
#include "options/number_text.h"
#include "options/sys_dlg.h"
#include "shared/settings.h"

namespace options {

namespace {

constexpr char kMill[] = "Mill";

void loadYes(const char* key, const char* defaultText, QCheckBox* box) {
  box->setChecked(YesTest(shared::ReadStringSetting(kMill, key, defaultText)));
}

void saveYes(const char* key, const QCheckBox* box) {
  shared::WriteStringSetting(kMill, key, YesNo(box->isChecked()));
}

}  // namespace

void TSysDlg::LoadMillPage() {
  // Names are kept whole: a cut tool library path would be written back by
  // OK as a path that names nothing.
  ToolDefName->setText(QString::fromStdString(shared::ReadStringSetting(kMill, "Tools", "")));
  CBDirect->setChecked(!IsFileSend(shared::ReadStringSetting(kMill, "Send", "FILE")));
  MachineCombo->SetPost(QString::fromStdString(shared::ReadStringSetting(kMill, "Machine", "")));
  XCornerCalc->SetValue(shared::ReadFloatSetting(kMill, "XCorner_Angle", "50.0", 50));
  OverlapCalc->SetValue(shared::ReadFloatSetting(kMill, "Overlap-%", "60", 60));
  components::BilletMaterialName = shared::ReadStringSetting(kMill, "BilletMaterial", "");
  // A missing key reads as 0; only an unreadable value falls back to 4.
  UndoCalc->SetValue(RoundToInt32(shared::ReadFloatSetting(kMill, "UndoLevels", "0", 4)));
  loadYes("FastDisplay", "YES", DisplayListCB);
  loadYes("GougeCheck", "YES", GougeCheckCB);
  loadYes("ApproxTPCurve", "YES", ApproxTPCurveCB);
  loadYes("BlendCorners", "NO", BlendCornersCB);
  SlotCutModeCB->setChecked(RoundToInt16(shared::ReadFloatSetting(kMill, "SlotSubMode", "0", 0)) != 0);
  loadYes("DirectTPToMachine", "NO", DirectTPToMachineCB);
  loadYes("OutputTPOnly", "YES", OutputTPOnlyCB);
  loadYes("ShowChainStarts", "YES", CBShowChainStart);
}

void TSysDlg::FillMaterialList() {
  components::LoadMaterialLibrary();
  const components::TMaterialLibrary& library = components::MaterialLibrary();
  MaterialCombo->clear();
  MaterialCombo->clearEditText();
  // The library holds its names as 8-bit text.
  for (int i = 0; i < library.Materials.Count(); ++i)
    MaterialCombo->addItem(QString::fromLatin1(library.Material(i)->Name));
  // An index without an entry (an empty list) leaves the text empty.
  MaterialCombo->setCurrentIndex(library.Selected < MaterialCombo->count() ? library.Selected : -1);
}

void TSysDlg::SaveMillPage() {
  shared::WriteStringSetting(kMill, "Tools", ToolDefName->text().toStdString());
  shared::WriteStringSetting(kMill, "Send", CBDirect->isChecked() ? "DIRECT" : "FILE");
  shared::WriteStringSetting(kMill, "Machine", MachineCombo->Post().toStdString());
  shared::WriteStringSetting(kMill, "XCorner_Angle", FormatFixed(XCornerCalc->Value(), 2));
  shared::WriteStringSetting(kMill, "Overlap-%", FormatFixed(OverlapCalc->Value(), 2));
  // In the 8-bit form of the library's names, so that the name finds its
  // material again.
  shared::WriteStringSetting(kMill, "BilletMaterial", MaterialCombo->currentText().toLatin1().toStdString());
  shared::WriteStringSetting(kMill, "UndoLevels", FormatFixed(UndoCalc->Value(), 0));
  saveYes("FastDisplay", DisplayListCB);
  saveYes("GougeCheck", GougeCheckCB);
  saveYes("ApproxTPCurve", ApproxTPCurveCB);
  saveYes("BlendCorners", BlendCornersCB);
  shared::WriteStringSetting(kMill, "SlotSubMode", SlotCutModeCB->isChecked() ? "1" : "0");
  saveYes("DirectTPToMachine", DirectTPToMachineCB);
  saveYes("OutputTPOnly", OutputTPOnlyCB);
  saveYes("ShowChainStarts", CBShowChainStart);
}

}  // namespace options
