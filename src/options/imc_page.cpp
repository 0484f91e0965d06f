#include "options/imc_page.h"

#include <QRadioButton>
#include <cstring>

#include "options/components/calc_edit.h"
#include "options/keys/key_rules.h"
#include "platform/core/profile_file.h"
#include "shared/setting_number.h"
#include "shared/settings.h"

namespace options {

namespace {

using enum TControlKind;
using enum TKeyRule;

constexpr int kSmallPixels = 12;
constexpr int kScriptLeft = 8;

constexpr TControlRow kControls[] = {
    {.kind = kGroupBox,
     .name = "gTolBy",
     .x = 16,
     .y = 8,
     .width = 209,
     .height = 113,
     .caption = "Tolerance by:"},
    {.kind = kRadioButton,
     .name = "TolByUnits",
     .parent = "gTolBy",
     .x = 20,
     .y = 24,
     .caption = "Units (Inch/mm)",
     .pixelSize = kSmallPixels,
     .checked = true},
    {.kind = kRadioButton,
     .name = "TolByPercent",
     .parent = "gTolBy",
     .x = 20,
     .y = 48,
     .caption = "Percents (%)",
     .pixelSize = kSmallPixels},
    // The value follows the text shown, so that what the user sees is what
    // OK writes (also when the file holds no readable tolerance).
    {.kind = kCalcEdit,
     .name = "TolValue",
     .parent = "gTolBy",
     .x = 144,
     .y = 72,
     .width = 63,
     .height = 21,
     .limits =
         {.decimals = 6, .minValue = 0.0, .maxValue = 99.0, .initialValue = 0.1, .maxLength = 20},
     .pixelSize = kSmallPixels},
    {.kind = kLabel,
     .name = "sTolValue",
     .parent = "gTolBy",
     .x = 4,
     .y = 74,
     .caption = "&Default tolerance value",
     .buddy = "TolValue",
     .pixelSize = 15},
    {.kind = kCheckBox,
     .name = "cbDynamicDraw",
     .x = 16,
     .y = 140,
     .caption = "Dynamic Fractal drawing"},
    {.kind = kGroupBox,
     .name = "GroupBox1",
     .x = 228,
     .y = 8,
     .width = 141,
     .height = 233,
     .caption = "Script Commands:"},
    {.kind = kCheckBox,
     .name = "IMCScriptEmboss",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 24,
     .caption = "Emboss Geometries",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptShades",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 45,
     .caption = "Shade Analysis",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptRuled",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 66,
     .caption = "Ruled Surface",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptTexture",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 87,
     .caption = "Texture",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptManual",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 108,
     .caption = "Manual Tool",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptTranslate",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 128,
     .caption = "Set Origin",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptRotate",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 149,
     .caption = "Rotate",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptScale",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 170,
     .caption = "Scale",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptEqualize",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 191,
     .caption = "Equalize",
     .pixelSize = kSmallPixels},
    {.kind = kCheckBox,
     .name = "IMCScriptOffset",
     .parent = "GroupBox1",
     .x = kScriptLeft,
     .y = 212,
     .caption = "Offset",
     .pixelSize = kSmallPixels},
};

constexpr char kIMC[] = "IMC";

// TolByUnits is read without write-back and is the one key OK adds to a
// new file; TolValue is written back in the settings' number form.
constexpr TKeyRow kKeys[] = {
    // section, key, rule, save rank, control, default text
    {kIMC, "TolByUnits", kPageOwn, 1, "TolByUnits", "Y"},
    {kIMC, "TolValue", kPageOwn, 2, "TolValue", "0.2"},
    {kIMC, "Script_Emboss", kYFlag, 3, "IMCScriptEmboss", "Y"},
    {kIMC, "Script_Shades", kYFlag, 4, "IMCScriptShades", "Y"},
    {kIMC, "Script_Ruled", kYFlag, 5, "IMCScriptRuled", "Y"},
    {kIMC, "Script_Texture", kYFlag, 6, "IMCScriptTexture", "Y"},
    {kIMC, "Script_Manual", kYFlag, 7, "IMCScriptManual", "N"},
    {kIMC, "Script_Translate", kYFlag, 8, "IMCScriptTranslate", "Y"},
    {kIMC, "Script_Rotate", kYFlag, 9, "IMCScriptRotate", "Y"},
    {kIMC, "Script_Scale", kYFlag, 10, "IMCScriptScale", "Y"},
    {kIMC, "Script_Equalize", kYFlag, 11, "IMCScriptEqualize", "Y"},
    {kIMC, "Script_Offset", kYFlag, 12, "IMCScriptOffset", "Y"},
    {kIMC, "DynamicDraw", kYFlag, 13, "cbDynamicDraw", "Y"},
};

bool IsTolByUnits(const TKeyRow& row) { return std::strcmp(row.key, "TolByUnits") == 0; }

}  // namespace

const TPageTable kIMCPageTable = {"IMCTabSheet", "IMC", kControls, kKeys};

TIMCPage::TIMCPage(QTabWidget* pages, QWidget* form) : TOptionsPage(pages, kIMCPageTable, form) {}

void TIMCPage::LoadOwnKey(const TKeyRow& row) {
  // Both are read directly, without write-back.
  const std::string text =
      platform::GetProfileString(row.section, row.key, row.defaultText, shared::SettingsFileName);
  if (IsTolByUnits(row)) {
    const bool byUnits = YTest(text);
    Find<QRadioButton>("TolByUnits")->setChecked(byUnits);
    Find<QRadioButton>("TolByPercent")->setChecked(!byUnits);
    return;
  }
  // Text that is no number leaves the edit at its initial value.
  auto* tolerance = Find<components::TCalcEdit>(row.control);
  if (const auto value = shared::ParseSettingNumber(text)) tolerance->SetValue(*value);
  shared::WriteFloatSetting(row.section, row.key, tolerance->Value());
}

void TIMCPage::SaveOwnKey(const TKeyRow& row) {
  if (IsTolByUnits(row))
    shared::WriteStringSetting(row.section, row.key,
                               YN(Find<QRadioButton>(row.control)->isChecked()));
  else
    shared::WriteFloatSetting(row.section, row.key,
                              Find<components::TCalcEdit>(row.control)->Value());
}

}  // namespace options
