// The description of one page of the options dialog: its controls, in the
// order they are created (which is also the focus order), and the keys it
// reads and writes, in the order the first show reads them.
//
// The page builds its controls from the table, loads and saves its keys
// through it, and the tests walk the same tables to find every control and
// key by name.
#pragma once

#include <cstdint>
#include <span>

namespace options {

enum class TControlKind {
  kPanel,              // a raised frame that holds controls
  kGroupBox,           // a captioned group that holds controls
  kHeading,            // a blue, underlined title across the top of its panel
  kLabel,              // a caption at x,y as high as its text, fitted to it
  kRowLabel,           // the same, centred on the row of its buddy
  kCentredText,        // a text that the page fills, centred in its geometry
  kImage,              // a picture that the page sets
  kCheckBox,           // a captioned check box, fitted to its caption
  kRadioButton,        // a captioned radio button, fitted to its caption
  kScaleBox,           // a check box without caption, kScaleBoxSize square
  kLineEdit,           // a one-line edit
  kLowerCaseEdit,      // a one-line edit that shows its text in lower case
  kCalcEdit,           // a numeric edit with limits
  kComboBox,           // a fixed list of items
  kEditableComboBox,   // a list with an edit field that adds nothing
  kColorCombo,         // the palette's colours, nothing selected at first
  kPostCombo,          // the machines of the post directory, sorted
  kFontList,           // the fonts of the font directory
  kLanguageList,       // the languages of the dialog's language file
  kBrowseButton,       // a folder button that browses for a directory
  kToolLibraryButton,  // a button that chooses the tool library
};

// Limits and first content of a numeric edit.
struct TEditLimits {
  int32_t decimals = 0;
  double minValue = 0;
  double maxValue = 0;
  // Shown as formatted from initialValue, or as initialText when given.
  double initialValue = 0;
  const char* initialText = nullptr;
  // Longest text that may be typed; 0 keeps the edit's own limit.
  int maxLength = 0;
};

struct TControlRow {
  TControlKind kind;
  const char* name;
  // The panel or group of the page that holds the control; null: the page.
  const char* parent = nullptr;
  int x = 0;
  int y = 0;
  // 0: the width or height follows the caption (labels, check boxes).
  int width = 0;
  int height = 0;
  const char* caption = nullptr;
  const char* hint = nullptr;
  // Labels: the control that their "&" letter gives the focus to.
  const char* buddy = nullptr;
  TEditLimits limits = {};
  // Items of a list, separated by "|".
  const char* items = nullptr;
  // Pixel size of the control's own font; 0: the form's font.
  int pixelSize = 0;
  bool checked = false;
};

// How a key of the settings file and its control exchange their value.
enum class TKeyRule {
  kText,          // the control's text, as read and as shown
  kYesFlag,       // check box: checked when the text holds "YES"; "YES"/"NO"
  kYFlag,         // check box: checked when it starts with "y" or "Y"; "Y"/"N"
  kCapitalYFlag,  // check box: checked when it starts with "Y"; "Y"/"N"
  kOneFlag,       // check box: checked when the number rounds to 1; "1"/"0"
  kNonZeroFlag,   // check box: checked when the number rounds to non-zero; "1"/"0"
  kNumber,        // numeric edit: the number read, written in the row's form
  kColorIndex,    // colour list: the rounded number selects the colour
  kKerning,       // kerning list: "Kern", "Width" or "Constant"
  kKept,          // read (and so written back) only so that the file keeps it
  kPageOwn,       // read and written by the page's own code
};

// How kNumber writes its value.
enum class TNumberForm {
  kGeneral,  // shortest form
  kFixed0,   // no decimals
  kFixed2,   // two decimals
  kWhole,    // rounded halves to even, as a whole number
};

struct TKeyRow {
  const char* section;
  const char* key;
  TKeyRule rule;
  // Place among the keys OK writes, 1 first; 0: OK does not write the key.
  int saveRank = 0;
  const char* control = nullptr;
  const char* defaultText = "";
  // The number a text that is empty or no number reads as.
  double defaultValue = 0;
  TNumberForm form = TNumberForm::kGeneral;
  // kNumber: the number read is rounded halves to even before it is shown.
  bool roundedOnLoad = false;
};

struct TPageTable {
  const char* name;
  const char* caption;
  std::span<const TControlRow> controls;
  std::span<const TKeyRow> keys;
};

}  // namespace options
