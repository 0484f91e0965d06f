#include "options/draftor_page.h"

#include "options/components/font_list_box.h"
#include "shared/settings.h"

namespace options {

namespace {

using enum TControlKind;
using enum TKeyRule;

constexpr int kEditLeft = 124;
constexpr int kEditWidth = 80;
// The rows stand 20 pixels apart; edits one pixel lower than that keep a
// gap between neighbours.
constexpr int kEditHeight = 19;
constexpr int kLabelLeft = 8;
constexpr TEditLimits kLimitedText = {
    .decimals = 5, .minValue = 0.000001, .maxValue = 10000.0, .initialText = "0"};
constexpr TEditLimits kFreeText = {.decimals = 5, .initialText = "0"};

constexpr TControlRow kControls[] = {
    {.kind = kPanel, .name = "Panel2", .x = 8, .y = 0, .width = 357, .height = 65},
    {.kind = kHeading,
     .name = "DraftingHeading",
     .parent = "Panel2",
     .caption = "Drafting Parameters"},
    {.kind = kCheckBox,
     .name = "cadShowArrows",
     .parent = "Panel2",
     .x = 8,
     .y = 20,
     .caption = "Show Vector Arrows"},
    {.kind = kCheckBox,
     .name = "cadShowMarkDimensions",
     .parent = "Panel2",
     .x = 8,
     .y = 44,
     .caption = "Show MarkBox Dimensions"},
    {.kind = kPanel, .name = "Panel3", .x = 8, .y = 68, .width = 357, .height = 189},
    {.kind = kHeading, .name = "TextHeading", .parent = "Panel3", .caption = "Text Parameters"},
    // The first row is raised by four pixels so that it does not run into
    // the second one.
    {.kind = kCalcEdit,
     .name = "CEHeight",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 20,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kLimitedText},
    {.kind = kRowLabel,
     .name = "HeightLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Height :",
     .buddy = "CEHeight"},
    {.kind = kCalcEdit,
     .name = "CEAspect",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 40,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kLimitedText},
    {.kind = kRowLabel,
     .name = "AspectLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "Text &Aspect :",
     .buddy = "CEAspect"},
    {.kind = kCalcEdit,
     .name = "CECharSpacing",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 60,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kLimitedText},
    {.kind = kRowLabel,
     .name = "CharSpacingLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Character Spacing (%) :",
     .buddy = "CECharSpacing"},
    {.kind = kCalcEdit,
     .name = "CESlant",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 80,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kFreeText},
    {.kind = kRowLabel,
     .name = "SlantLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Slant :",
     .buddy = "CESlant"},
    {.kind = kCalcEdit,
     .name = "CERotation",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 100,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kFreeText},
    {.kind = kRowLabel,
     .name = "RotationLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Rotation :",
     .buddy = "CERotation"},
    {.kind = kCalcEdit,
     .name = "CEWordSpacing",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 120,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kLimitedText},
    {.kind = kRowLabel,
     .name = "WordSpacingLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Word Spacing(%) :",
     .buddy = "CEWordSpacing"},
    {.kind = kCalcEdit,
     .name = "CELineSpacing",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 140,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kLimitedText},
    {.kind = kRowLabel,
     .name = "LineSpacingLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "&Line Spacing :",
     .buddy = "CELineSpacing"},
    {.kind = kCalcEdit,
     .name = "CELineDirection",
     .parent = "Panel3",
     .x = kEditLeft,
     .y = 160,
     .width = kEditWidth,
     .height = kEditHeight,
     .limits = kFreeText},
    {.kind = kRowLabel,
     .name = "LineDirectionLabel",
     .parent = "Panel3",
     .x = kLabelLeft,
     .caption = "Line &Direction :",
     .buddy = "CELineDirection"},
    {.kind = kFontList,
     .name = "FontListBox1",
     .parent = "Panel3",
     .x = 212,
     .y = 40,
     .width = 121,
     .height = 77},
    {.kind = kLabel,
     .name = "FontListLabel",
     .parent = "Panel3",
     .x = 212,
     .y = 24,
     .caption = "&Font :",
     .buddy = "FontListBox1"},
    {.kind = kComboBox,
     .name = "CBKern",
     .parent = "Panel3",
     .x = 212,
     .y = 144,
     .width = 121,
     .height = 21,
     .hint = "Text Kerning Values",
     .items = "Kern|Width|Constant"},
    {.kind = kLabel,
     .name = "KerningLabel",
     .parent = "Panel3",
     .x = 212,
     .y = 128,
     .caption = "&Kerning mode :",
     .buddy = "CBKern"},
};

constexpr char kDraftor[] = "Draftor";

constexpr TKeyRow kKeys[] = {
    // section, key, rule, save rank, control, default text, default value
    {kDraftor, "ShowArrows", kCapitalYFlag, 1, "cadShowArrows", "N"},
    {kDraftor, "ShowMarkDimensions", kCapitalYFlag, 2, "cadShowMarkDimensions", "N"},
    {kDraftor, "Height", kNumber, 3, "CEHeight", "25.0", 25},
    {kDraftor, "Aspect", kNumber, 4, "CEAspect", "1.0", 1},
    {kDraftor, "CharSpacing", kNumber, 5, "CECharSpacing", "25.0", 25},
    {kDraftor, "Slant", kNumber, 6, "CESlant", "0.0", 0},
    {kDraftor, "Rotation", kNumber, 7, "CERotation", "0.0", 0},
    {kDraftor, "WordSpacing", kNumber, 8, "CEWordSpacing", "25.0", 25},
    {kDraftor, "LineSpacing", kNumber, 9, "CELineSpacing", "30.0", 30},
    {kDraftor, "LineDirection", kNumber, 10, "CELineDirection", "0.0", 0},
    {kDraftor, "Kerning", kKerning, 11, "CBKern", "Kern"},
    {kDraftor, "Font", kPageOwn, 12, "FontListBox1", "Arial"},
};

}  // namespace

const TPageTable kDraftorPageTable = {"TabSheet3", "Draftor", kControls, kKeys};

TDraftorPage::TDraftorPage(QTabWidget* pages, QWidget* form)
    : TOptionsPage(pages, kDraftorPageTable, form) {}

void TDraftorPage::SetFontDirectory(const QString& directory) {
  Find<components::TFontListBox>("FontListBox1")->SetFontDirectory(directory);
}

// The one key of its own is the font.
void TDraftorPage::LoadOwnKey(const TKeyRow& row) {
  Find<components::TFontListBox>(row.control)
      ->SetUserFont(
          QString::fromStdString(shared::ReadStringSetting(row.section, row.key, row.defaultText)));
}

void TDraftorPage::SaveOwnKey(const TKeyRow& row) {
  shared::WriteStringSetting(row.section, row.key,
                             Find<components::TFontListBox>(row.control)->UserFont().toStdString());
}

}  // namespace options
