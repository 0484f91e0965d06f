// Keys of the IMC page: section "IMC".
#include <QCheckBox>
#include <QRadioButton>

#include "options/components/calc_edit.h"
#include "options/key_rules.h"
#include "options/number_text.h"
#include "options/sys_dlg.h"
#include "platform/core/profile_file.h"
#include "shared/setting_number.h"
#include "shared/settings.h"

namespace options {

namespace {

constexpr char kIMC[] = "IMC";

// Ties a check box of the dialog to its key. The box is a pointer to member, so the table can be
// constant and exist before any dialog; load and save apply it to their own object with this->*.
struct TScriptKey {
  QCheckBox* TSysDlg::*box;
  const char* key;
  // Used on load when the key is missing; saving writes the box's state whatever the default is.
  const char* defaultText;
};

// In the order of the file; DynamicDraw closes the list.
constexpr TScriptKey kScriptKeys[] = {
    {&TSysDlg::IMCScriptEmboss, "Script_Emboss", "Y"},
    {&TSysDlg::IMCScriptShades, "Script_Shades", "Y"},
    {&TSysDlg::IMCScriptRuled, "Script_Ruled", "Y"},
    {&TSysDlg::IMCScriptTexture, "Script_Texture", "Y"},
    {&TSysDlg::IMCScriptManual, "Script_Manual", "N"},
    {&TSysDlg::IMCScriptTranslate, "Script_Translate", "Y"},
    {&TSysDlg::IMCScriptRotate, "Script_Rotate", "Y"},
    {&TSysDlg::IMCScriptScale, "Script_Scale", "Y"},
    {&TSysDlg::IMCScriptEqualize, "Script_Equalize", "Y"},
    {&TSysDlg::IMCScriptOffset, "Script_Offset", "Y"},
    {&TSysDlg::cbDynamicDraw, "DynamicDraw", "Y"},
};

// A direct profile read, without write-back.
std::string readPlain(const char* key, const char* defaultText) {
  return platform::GetProfileString(kIMC, key, defaultText, shared::SettingsFileName);
}

}  // namespace

void TSysDlg::LoadIMCPage() {
  // A missing key counts as "Y" and so selects units.
  const bool byUnits = YTest(readPlain("TolByUnits", "Y"));
  TolByUnits->setChecked(byUnits);
  TolByPercent->setChecked(!byUnits);
  // Text that is no number leaves the edit at its initial value.
  if (const auto tolerance = shared::ParseSettingNumber(readPlain("TolValue", "0.2"))) TolValue->SetValue(*tolerance);
  // Writes the edit's value rather than the text read, so after unreadable text the file holds the
  // number shown.
  shared::WriteFloatSetting(kIMC, "TolValue", TolValue->Value());
  // The same table drives load and save, so a new entry takes part in both.
  for (const TScriptKey& script : kScriptKeys)
    (this->*script.box)->setChecked(YTest(shared::ReadStringSetting(kIMC, script.key, script.defaultText)));
}

void TSysDlg::SaveIMCPage() {
  // The percent choice has no key of its own and is stored as "N" here.
  shared::WriteStringSetting(kIMC, "TolByUnits", YN(TolByUnits->isChecked()));
  shared::WriteFloatSetting(kIMC, "TolValue", TolValue->Value());
  for (const TScriptKey& script : kScriptKeys)
    shared::WriteStringSetting(kIMC, script.key, YN((this->*script.box)->isChecked()));
}

}  // namespace options
