#include "platform/qt/font_families.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <string_view>
#include <tuple>

namespace platform {
namespace {

struct FaceFile {
  std::string file;
  int index = 0;
};

// Family names of a face as a font dialog offers them: the English ones (a
// face may carry both its typographic and its style-linked family, such as
// "DejaVu Sans" and "DejaVu Sans Condensed"), or the first name when none is
// marked English.
std::vector<std::string> FamilyNames(FcPattern* face) {
  std::vector<std::string> names;
  FcChar8* first = nullptr;
  FcChar8* family = nullptr;
  for (int n = 0; FcPatternGetString(face, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
    if (n == 0) first = family;
    FcChar8* lang = nullptr;
    const bool hasLang = FcPatternGetString(face, FC_FAMILYLANG, n, &lang) == FcResultMatch;
    if (!hasLang || std::string_view(reinterpret_cast<const char*>(lang)) == "en")
      names.emplace_back(reinterpret_cast<const char*>(family));
  }
  if (names.empty() && first != nullptr) names.emplace_back(reinterpret_cast<const char*>(first));
  return names;
}

// Every family name of the TrueType faces that fontconfig knows, with the
// file of the face that sorts first, so that each family is measured once.
std::map<std::string, FaceFile> TrueTypeFamilies() {
  std::map<std::string, FaceFile> families;
  if (!FcInit()) return families;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_FILE, FC_INDEX, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (set == nullptr) return families;
  for (int i = 0; i < set->nfont; ++i) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
    const FaceFile candidate{reinterpret_cast<const char*>(file), index};
    for (const std::string& name : FamilyNames(set->fonts[i])) {
      auto [it, added] = families.emplace(name, candidate);
      if (!added &&
          std::tie(candidate.file, candidate.index) < std::tie(it->second.file, it->second.index))
        it->second = candidate;
    }
  }
  FcFontSetDestroy(set);
  return families;
}

// Em size and cell height (ascent plus descent of the OS/2 table's Windows
// metrics, else of the face's own metrics) in font units; zeros when the
// file cannot be opened.
void Measure(FT_Library library, const FaceFile& file, TrueTypeFace& face) {
  FT_Face ft = nullptr;
  if (FT_New_Face(library, file.file.c_str(), file.index, &ft) != 0) return;
  face.UnitsPerEm = ft->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  if (os2 != nullptr && os2->version != 0xFFFF) {
    face.CellHeight = int32_t(os2->usWinAscent) + int32_t(os2->usWinDescent);
  } else {
    face.CellHeight = int32_t(ft->ascender) - int32_t(ft->descender);
  }
  FT_Done_Face(ft);
}

}  // namespace

std::vector<TrueTypeFace> TrueTypeFaces() {
  std::vector<TrueTypeFace> faces;
  const std::map<std::string, FaceFile> families = TrueTypeFamilies();
  FT_Library library = nullptr;
  const bool measured = FT_Init_FreeType(&library) == 0;
  for (const auto& [name, file] : families) {
    TrueTypeFace face;
    face.Name = name;
    if (measured) Measure(library, file, face);
    faces.push_back(std::move(face));
  }
  if (measured) FT_Done_FreeType(library);
  return faces;
}

}  // namespace platform
