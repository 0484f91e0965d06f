#include "options/components/font_list.h"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>

#include "options/components/file_text.h"
#include "platform/core/dir_search.h"
#include "platform/core/file_names.h"
#include "shared/settings.h"

namespace components {
namespace {

constexpr size_t kMaxStrokeName = 255;
constexpr unsigned char kShortString = 6;  // type byte, then a one-byte length
constexpr unsigned char kLongString = 12;  // type byte, then a four-byte length

bool ReadBytes(std::istream& in, void* into, size_t size) {
  in.read(static_cast<char*>(into), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

uint32_t LittleEndian(const unsigned char* b, size_t size) {
  uint32_t v = 0;
  for (size_t i = size; i-- > 0;) v = (v << 8) | b[i];
  return v;
}

std::string Utf8Name(const std::string& bytes) { return DecodeFileText(bytes).toStdString(); }

// The zero-terminated name of at most 20 characters in a 21-byte array.
std::optional<std::string> ReadFixedName(std::istream& in) {
  std::array<char, 21> name{};
  if (!ReadBytes(in, name.data(), name.size())) return std::nullopt;
  return Utf8Name(std::string(name.data(), strnlen(name.data(), name.size() - 1)));
}

// A string in value-stream form; names are held to 255 characters.
std::optional<std::string> ReadStreamedName(std::istream& in) {
  unsigned char type = 0;
  if (!ReadBytes(in, &type, 1)) return std::nullopt;
  unsigned char lengthBytes[4] = {};
  uint32_t length = 0;
  if (type == kShortString) {
    if (!ReadBytes(in, lengthBytes, 1)) return std::nullopt;
    length = lengthBytes[0];
  } else if (type == kLongString) {
    if (!ReadBytes(in, lengthBytes, 4)) return std::nullopt;
    length = LittleEndian(lengthBytes, 4);
    if (length > 0x7FFFFFFFu) return std::nullopt;  // a negative length
  } else {
    return std::nullopt;
  }
  std::string name(std::min<size_t>(length, kMaxStrokeName), '\0');
  if (!ReadBytes(in, name.data(), name.size())) return std::nullopt;
  name.resize(strnlen(name.data(), name.size()));
  return Utf8Name(name);
}

}  // namespace

std::optional<std::string> ReadStrokeFontName(const std::string& fileName) {
  std::ifstream in(platform::NativePath(fileName), std::ios::binary);
  if (!in) return std::nullopt;
  unsigned char head[8] = {};
  if (!ReadBytes(in, head, 6)) return std::nullopt;
  const float version = std::bit_cast<float>(LittleEndian(head + 2, 4));
  if (version == 3.0f || version == 5.0f) {
    if (!ReadBytes(in, head + 6, 2)) return std::nullopt;
    return version == 5.0f ? ReadStreamedName(in) : ReadFixedName(in);
  }
  // No version field: the two bytes at offset 2 are the uninterpreted ones
  // and the name starts at offset 4.
  in.clear();
  in.seekg(4);
  return ReadFixedName(in);
}

TFontList::~TFontList() { FreeAll(); }

void TFontList::RefreshFonts() { RefreshFonts(platform::TrueTypeFaces()); }

void TFontList::RefreshFonts(const std::vector<platform::TrueTypeFace>& faces) {
  FreeAll();
  for (const platform::TrueTypeFace& face : faces) {
    bool listed = false;
    for (int i = 0; i < Count() && !listed; ++i) listed = Item(i)->Name == face.Name;
    if (listed) continue;
    auto* item = new TFontItem;
    item->FileName = "\\" + face.Name;
    item->Name = face.Name;
    item->FontType = tfTTFfont;
    item->Index = Count();
    item->EmHeight = face.UnitsPerEm == 0 ? -2048 : -face.UnitsPerEm;
    item->CellHeight = face.CellHeight;
    Add(item);
  }
  // Stroke fonts come from the library-wide fonts directory. A file that
  // cannot be read is left out; the rest of the list is still built.
  // Without a fonts directory there are no stroke fonts.
  if (shared::FontsDir.empty()) return;
  for (const std::string& name : platform::FindFiles(shared::FontsDir, "*.zfn")) {
    const std::string fileName = platform::JoinFileName(shared::FontsDir, name);
    const std::optional<std::string> fontName = ReadStrokeFontName(fileName);
    if (!fontName) continue;
    auto* item = new TFontItem;
    item->FileName = fileName;
    item->Name = *fontName;
    item->FontType = tfZFNFont;
    item->Index = Count();
    Add(item);
  }
}

TFontList& FontList() {
  static TFontList list;
  return list;
}

}  // namespace components
