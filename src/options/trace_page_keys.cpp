// Keys of the Trace page: section "Trace".
#include "options/components/calc_edit.h"
#include "options/components/color_combo.h"
#include "options/number_text.h"
#include "options/sys_dlg.h"
#include "shared/settings.h"

namespace options {

namespace {

constexpr char kTrace[] = "Trace";

}  // namespace

void TSysDlg::LoadTracePage() {
  DPIEdit->SetValue(RoundToInt32(shared::ReadFloatSetting(kTrace, "DPI", "300", 300)));
  VectorColorCombo->SetColorIdx(RoundToInt32(shared::ReadFloatSetting(kTrace, "VectorColorIndex", "1", 1)));
}

void TSysDlg::SaveTracePage() {
  shared::WriteStringSetting(kTrace, "DPI", std::to_string(RoundToInt32(DPIEdit->Value())));
  shared::WriteStringSetting(kTrace, "VectorColorIndex", std::to_string(VectorColorCombo->ColorIdx()));
}

}  // namespace options
