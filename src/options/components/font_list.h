// The library-wide list of fonts offered for drawing text: installed TrueType
// faces followed by the stroke fonts ("*.zfn") of the fonts directory.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/font_families.h"
#include "shared/ex_list.h"

namespace components {

enum TFontType : int32_t { tfTTFfont = 0, tfZFNFont = 1 };

struct TFontItem : public shared::TListItem {
  std::string FileName;  // stroke font: full file name; TrueType: "\" + face name
  std::string Name;      // UTF-8
  TFontType FontType = tfTTFfont;
  int32_t EmHeight = 0;    // TrueType: negated em size (-2048 when unknown)
  int32_t CellHeight = 0;  // TrueType: cell height in font units
  int32_t Index = 0;       // position in the list
};

// Reads the name stored in a stroke font header; none when the file cannot
// be opened or its header is cut short or malformed. Names are held to 255
// characters and given in UTF-8 (read as UTF-8 when valid, else as Latin-1).
std::optional<std::string> ReadStrokeFontName(const std::string& fileName);

class TFontList : public shared::TExList {
 public:
  TFontList() = default;
  ~TFontList() override;

  TFontItem* Item(int index) const { return static_cast<TFontItem*>(Items(index)); }

  // Frees every item, then lists the installed TrueType faces and the stroke
  // fonts of FontsDir. Stroke fonts that cannot be read are skipped.
  void RefreshFonts();
  // The same with the given TrueType faces instead of the installed ones.
  void RefreshFonts(const std::vector<platform::TrueTypeFace>& faces);
};

// The one font list of the library.
TFontList& FontList();

}  // namespace components
