#include "options/mill_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <cstring>

#include "options/components/material_library.h"
#include "options/components/post_combo_box.h"
#include "options/keys/key_rules.h"
#include "shared/settings.h"

namespace options {

namespace {

using enum TControlKind;
using enum TKeyRule;

constexpr int kFieldLeft = 80;
constexpr int kFieldWidth = 121;
constexpr int kLabelLeft = 0;
constexpr int kFlagLeft = 208;

constexpr TControlRow kControls[] = {
    {.kind = kPanel, .name = "Panel1", .x = 0, .y = 8, .width = 373, .height = 41},
    {.kind = kToolLibraryButton,
     .name = "LoadToolFileSB",
     .parent = "Panel1",
     .x = 340,
     .y = 8,
     .width = 25,
     .height = 25},
    {.kind = kLabel,
     .name = "DefToolLabel",
     .parent = "Panel1",
     .x = 4,
     .y = 12,
     .caption = "Default Tool Library :"},
    // Between the caption and the button.
    {.kind = kCentredText,
     .name = "ToolDefName",
     .parent = "Panel1",
     .x = 120,
     .y = 8,
     .width = 340 - 4 - 120,
     .height = 25},
    {.kind = kPostCombo,
     .name = "MachineCombo",
     .x = kFieldLeft,
     .y = 68,
     .width = kFieldWidth,
     .height = 19},
    {.kind = kLabel,
     .name = "MachineLabel",
     .x = kLabelLeft,
     .y = 67,
     .caption = "&Machine",
     .buddy = "MachineCombo"},
    {.kind = kCalcEdit,
     .name = "XCornerCalc",
     .x = kFieldLeft,
     .y = 97,
     .width = kFieldWidth,
     .height = 21,
     .limits = {.decimals = 0, .minValue = 10, .maxValue = 85, .initialValue = 50}},
    {.kind = kRowLabel,
     .name = "XCornerLabel",
     .x = kLabelLeft,
     .caption = "&X Corner Angle",
     .buddy = "XCornerCalc"},
    {.kind = kCalcEdit,
     .name = "UndoCalc",
     .x = kFieldLeft,
     .y = 127,
     .width = kFieldWidth,
     .height = 21,
     .limits = {.decimals = 0, .minValue = 0, .maxValue = 10, .initialValue = 0}},
    {.kind = kRowLabel,
     .name = "UndoLabel",
     .x = kLabelLeft,
     .caption = "&Undo Levels",
     .buddy = "UndoCalc"},
    {.kind = kCalcEdit,
     .name = "OverlapCalc",
     .x = kFieldLeft,
     .y = 157,
     .width = kFieldWidth,
     .height = 21,
     .limits = {.decimals = 0, .minValue = 1, .maxValue = 99, .initialValue = 60}},
    {.kind = kRowLabel,
     .name = "OverlapLabel",
     .x = kLabelLeft,
     .caption = "O&verlap [%]",
     .buddy = "OverlapCalc"},
    {.kind = kEditableComboBox,
     .name = "MaterialCombo",
     .x = kFieldLeft,
     .y = 184,
     .width = kFieldWidth,
     .height = 21,
     .hint = "Material name"},
    {.kind = kRowLabel,
     .name = "BilletColorLabel",
     .x = kLabelLeft,
     .caption = "Billet Material",
     .buddy = "MaterialCombo"},
    {.kind = kCheckBox,
     .name = "SlotCutModeCB",
     .x = kFlagLeft,
     .y = 64,
     .caption = "&Slot in Bi-directional mode",
     .hint = "Cut back and forth"},
    {.kind = kCheckBox,
     .name = "GougeCheckCB",
     .x = kFlagLeft,
     .y = 81,
     .caption = "&Gouge Check On",
     .hint = "Use Tool length for surface gouge checking",
     .checked = true},
    {.kind = kCheckBox,
     .name = "ApproxTPCurveCB",
     .x = kFlagLeft,
     .y = 99,
     .caption = "&Curve based Toolpath",
     .hint = "Calculate surface milling with smooth curves",
     .checked = true},
    {.kind = kCheckBox,
     .name = "BlendCornersCB",
     .x = kFlagLeft,
     .y = 119,
     .caption = "&Blend Toolpath Corners",
     .hint = "Force blended motions instead of corners"},
    {.kind = kCheckBox,
     .name = "DirectTPToMachineCB",
     .x = kFlagLeft,
     .y = 137,
     .caption = "&Post Toolpath Directly",
     .hint = "No toolpath is created, The toolpath is sent directly to the machine"},
    {.kind = kCheckBox,
     .name = "OutputTPOnlyCB",
     .x = kFlagLeft,
     .y = 158,
     .caption = "&Output Toolpath only",
     .hint = "Enable output of toolpaths only",
     .checked = true},
    {.kind = kCheckBox,
     .name = "DisplayListCB",
     .x = kFlagLeft,
     .y = 179,
     .caption = "&Fast Draw",
     .hint = "Optimize dispaly by using memory",
     .checked = true},
    {.kind = kCheckBox,
     .name = "CBDirect",
     .x = kFlagLeft,
     .y = 200,
     .caption = "&Direct to machine",
     .hint = "Send file directly to print spooler"},
    {.kind = kCheckBox,
     .name = "CBShowChainStart",
     .x = kFlagLeft,
     .y = 219,
     .caption = "S&how chain starts",
     .hint = "Send file directly to print spooler"},
};

constexpr char kMill[] = "Mill";

// Names are kept whole: a cut tool library path would be written back by OK
// as a path that names nothing. A missing UndoLevels reads as 0; only an
// unreadable value falls back to 4.
constexpr TKeyRow kKeys[] = {
    // section, key, rule, save rank, control, default text, default value, form, rounded on load
    {kMill, "Tools", kText, 1, "ToolDefName"},
    {kMill, "Send", kPageOwn, 2, "CBDirect", "FILE"},
    {kMill, "Machine", kPageOwn, 3, "MachineCombo"},
    {kMill, "XCorner_Angle", kNumber, 4, "XCornerCalc", "50.0", 50, TNumberForm::kFixed2},
    {kMill, "Overlap-%", kNumber, 5, "OverlapCalc", "60", 60, TNumberForm::kFixed2},
    {kMill, "BilletMaterial", kPageOwn, 6, "MaterialCombo"},
    {kMill, "UndoLevels", kNumber, 7, "UndoCalc", "0", 4, TNumberForm::kFixed0, true},
    {kMill, "FastDisplay", kYesFlag, 8, "DisplayListCB", "YES"},
    {kMill, "GougeCheck", kYesFlag, 9, "GougeCheckCB", "YES"},
    {kMill, "ApproxTPCurve", kYesFlag, 10, "ApproxTPCurveCB", "YES"},
    {kMill, "BlendCorners", kYesFlag, 11, "BlendCornersCB", "NO"},
    {kMill, "SlotSubMode", kNonZeroFlag, 12, "SlotCutModeCB", "0", 0},
    {kMill, "DirectTPToMachine", kYesFlag, 13, "DirectTPToMachineCB", "NO"},
    {kMill, "OutputTPOnly", kYesFlag, 14, "OutputTPOnlyCB", "YES"},
    {kMill, "ShowChainStarts", kYesFlag, 15, "CBShowChainStart", "YES"},
};

bool Is(const TKeyRow& row, const char* key) { return std::strcmp(row.key, key) == 0; }

}  // namespace

const TPageTable kMillPageTable = {"MillTabSheet", "Mill", kControls, kKeys};

TMillPage::TMillPage(QTabWidget* pages, QWidget* form)
    : TOptionsPage(pages, kMillPageTable, form) {}

void TMillPage::LoadOwnKey(const TKeyRow& row) {
  const std::string text = shared::ReadStringSetting(row.section, row.key, row.defaultText);
  if (Is(row, "Send")) {
    Find<QCheckBox>(row.control)->setChecked(!IsFileSend(text));
  } else if (Is(row, "Machine")) {
    // The machines of the post directory that the General page has read.
    auto* machines = Find<components::TPostComboBox>(row.control);
    machines->SetPostDirectory(QString::fromStdString(shared::PostsDir));
    machines->SetPost(QString::fromStdString(text));
  } else if (Is(row, "BilletMaterial")) {
    // Selected once the material list is filled.
    components::BilletMaterialName = text;
  }
}

void TMillPage::SaveOwnKey(const TKeyRow& row) {
  const auto write = [&row](const std::string& text) {
    shared::WriteStringSetting(row.section, row.key, text);
  };
  if (Is(row, "Send")) {
    write(Find<QCheckBox>(row.control)->isChecked() ? "DIRECT" : "FILE");
  } else if (Is(row, "Machine")) {
    write(Find<components::TPostComboBox>(row.control)->Post().toStdString());
  } else if (Is(row, "BilletMaterial")) {
    // In the 8-bit form of the library's names, so that the name finds its
    // material again.
    write(Find<QComboBox>(row.control)->currentText().toLatin1().toStdString());
  }
}

void TMillPage::FillMaterialList() {
  components::LoadMaterialLibrary();
  const components::TMaterialLibrary& library = components::MaterialLibrary();
  auto* materials = Find<QComboBox>("MaterialCombo");
  materials->clear();
  materials->clearEditText();
  // The library holds its names as 8-bit text.
  for (int i = 0; i < library.Materials.Count(); ++i)
    materials->addItem(QString::fromLatin1(library.Material(i)->Name));
  // An index without an entry (an empty list) leaves the text empty.
  materials->setCurrentIndex(library.Selected < materials->count() ? library.Selected : -1);
}

}  // namespace options
