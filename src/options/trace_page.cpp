#include "options/trace_page.h"

namespace options {

namespace {

using enum TControlKind;
using enum TKeyRule;

constexpr int kFieldLeft = 104;
constexpr int kFieldWidth = 89;
constexpr int kLabelLeft = 8;

constexpr TControlRow kControls[] = {
    {.kind = kPanel, .name = "Panel4", .x = 8, .y = 0, .width = 357, .height = 253},
    {.kind = kCalcEdit,
     .name = "DPIEdit",
     .parent = "Panel4",
     .x = kFieldLeft,
     .y = 44,
     .width = kFieldWidth,
     .height = 21,
     .limits = {.decimals = 0, .minValue = 75, .maxValue = 2400, .initialValue = 300}},
    {.kind = kRowLabel,
     .name = "DPILabel",
     .parent = "Panel4",
     .x = kLabelLeft,
     .caption = "&Default DPI :",
     .buddy = "DPIEdit"},
    {.kind = kColorCombo,
     .name = "VectorColorCombo",
     .parent = "Panel4",
     .x = kFieldLeft,
     .y = 75,
     .width = kFieldWidth,
     .height = 20},
    {.kind = kRowLabel,
     .name = "VectorColorLabel",
     .parent = "Panel4",
     .x = kLabelLeft,
     .caption = "&Vector Color :",
     .buddy = "VectorColorCombo"},
};

constexpr char kTrace[] = "Trace";

constexpr TKeyRow kKeys[] = {
    // section, key, rule, save rank, control, default text, default value, form, rounded on load
    {kTrace, "DPI", kNumber, 1, "DPIEdit", "300", 300, TNumberForm::kWhole, true},
    {kTrace, "VectorColorIndex", kColorIndex, 2, "VectorColorCombo", "1", 1},
};

}  // namespace

const TPageTable kTracePageTable = {"TraceTabSheet", "Trace", kControls, kKeys};

TTracePage::TTracePage(QTabWidget* pages, QWidget* form)
    : TOptionsPage(pages, kTracePageTable, form) {}

}  // namespace options
