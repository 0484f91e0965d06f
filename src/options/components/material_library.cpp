/*
 * Parses a binary file of fixed-size records into TMaterial objects that the library's list owns
 * until the destructor frees them. LoadMaterialLibrary installs an empty library, fills it from
 * the file and then marks the billet's material through FindMaterial. All callers share this one
 * library, and each load destroys the previous one, so references and material pointers must not
 * be kept across a load.
 */
#include "options/components/material_library.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <memory>

#include "platform/core/file_names.h"
#include "shared/settings.h"

namespace components {
namespace {

constexpr size_t kHeaderSize = 14;
// The fields fill the record exactly: 2 + 41 = 43 is where the properties start, and 43 + 7 * 4 =
// 71.
constexpr size_t kRecordSize = 71;
constexpr size_t kNameOffset = 2;
constexpr size_t kNameSize = 41;
constexpr size_t kPropertiesOffset = 43;

// Starts from the highest byte, so the result does not depend on the machine's byte order: 34 12
// gives 0x1234.
uint32_t LittleEndian(const unsigned char* b, size_t size) {
  uint32_t v = 0;
  for (size_t i = size; i-- > 0;) v = (v << 8) | b[i];
  return v;
}

// The cast restores the sign: FF FF gives -1, and a negative record count makes ReadLibrary's loop
// read nothing.
int16_t Int16At(const unsigned char* b) { return static_cast<int16_t>(LittleEndian(b, 2)); }

bool ReadBytes(std::istream& in, unsigned char* into, size_t size) {
  in.read(reinterpret_cast<char*>(into), static_cast<std::streamsize>(size));
  return static_cast<size_t>(in.gcount()) == size;
}

std::unique_ptr<TMaterialLibrary>& CurrentLibrary() {
  static std::unique_ptr<TMaterialLibrary> library = std::make_unique<TMaterialLibrary>();
  return library;
}

}  // namespace

std::string BilletMaterialName;

TMaterial::TMaterial() : Name{} {
  std::strcpy(Name, "Steel");
  const float defaults[6] = {0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f};
  // Properties hold raw float bits, the form ReadMaterial stores; 0.5f becomes 0x3F000000.
  for (size_t i = 0; i < 6; ++i) Properties[i] = std::bit_cast<uint32_t>(defaults[i]);
  Properties[6] = 0;
}

std::unique_ptr<TMaterial> ReadMaterial(std::istream& in) {
  unsigned char record[kRecordSize];
  if (!ReadBytes(in, record, kRecordSize)) return nullptr;
  auto material = std::make_unique<TMaterial>();
  // At most 40 bytes are taken, leaving the last place for the terminator even if the record's
  // name has none.
  std::memcpy(material->Name, record + kNameOffset, kNameSize - 1);
  material->Name[kNameSize - 1] = '\0';
  for (size_t p = 0; p < material->Properties.size(); ++p)
    material->Properties[p] = LittleEndian(record + kPropertiesOffset + 4 * p, 4);
  return material;
}

TMaterialLibrary::~TMaterialLibrary() { Materials.FreeAll(); }

TMaterial* TMaterialLibrary::FindMaterial(const std::string& name) {
  // Selected is 0 both for a match at index 0 and for no match; only the returned pointer tells
  // them apart.
  Selected = 0;
  for (int i = 0; i < Materials.Count(); ++i) {
    if (!platform::SameNameIgnoringCase(Material(i)->Name, name)) continue;
    Selected = static_cast<int16_t>(i);
    return Material(i);
  }
  return nullptr;
}

bool TMaterialLibrary::ReadLibrary(const std::string& fileName) {
  std::ifstream in(platform::NativePath(fileName), std::ios::binary);
  if (!in) return false;
  unsigned char header[kHeaderSize];
  if (!ReadBytes(in, header, 6)) return false;
  const float version = std::bit_cast<float>(LittleEndian(header + 2, 4));
  // Written as a negation so that a version that is not a number is refused too.
  if (!(version >= 5.0f)) return false;
  if (!ReadBytes(in, header + 6, kHeaderSize - 6)) return false;
  const int16_t count = Int16At(header + 8);
  const int16_t capacity = Int16At(header + 10);
  // The hint only reserves room; a negative one is ignored, and no more
  // than the announced records is reserved.
  if (capacity > 0) Materials.SetCapacity(std::min<int>(capacity, std::max<int>(count, 0)));
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TMaterial> material = ReadMaterial(in);
    // A file that ends early keeps the records read before its end.
    if (material == nullptr) break;
    Materials.Add(material.release());
  }
  return true;
}

void LoadMaterialLibrary() {
  std::unique_ptr<TMaterialLibrary>& library = CurrentLibrary();
  // Done before the file is looked for, so a missing file leaves an empty library, not the
  // previous materials.
  library = std::make_unique<TMaterialLibrary>();
  // The name is held whole: a long system directory still finds its file.
  const std::string fileName = platform::JoinFileName(shared::SystemDir, "MATERIAL.LIB");
  if (shared::FileExistsPlain(fileName) && library->ReadLibrary(fileName)) {
    library->Selected = 0;
    library->FindMaterial(BilletMaterialName);
  }
}

TMaterialLibrary& MaterialLibrary() { return *CurrentLibrary(); }

}  // namespace components
