#include "verify/part_mesh.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <mutex>
#include <optional>

#include "platform/core/ascii_case.h"
#include "platform/core/exe_path.h"
#include "verify/part_reader.h"

namespace verify {

namespace {

struct TFormatName {
  TPartFormat Format;
  const char* Extension;
};

constexpr TFormatName kFormats[] = {
    {TPartFormat::Step, ".step"}, {TPartFormat::Step, ".stp"}, {TPartFormat::Iges, ".iges"},
    {TPartFormat::Iges, ".igs"},  {TPartFormat::Stl, ".stl"},  {TPartFormat::Obj, ".obj"},
    {TPartFormat::Gltf, ".gltf"}, {TPartFormat::Gltf, ".glb"},
};

std::optional<TPartFormat> FormatOf(const std::string& path) {
  const std::string extension = std::filesystem::path(path).extension().string();
  for (const TFormatName& name : kFormats) {
    if (platform::SameNameIgnoringCase(extension, name.Extension)) return name.Format;
  }
  return std::nullopt;
}

// The reader module beside the program, loaded once; null and the loader's
// reason when it cannot be.
TReadPartFile PartReader(std::string& reason) {
  static std::once_flag once;
  static TReadPartFile reader = nullptr;
  static std::string failure;
  std::call_once(once, [] {
    const std::string module = platform::ExePath() + kPartReaderModule;
    void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* error = dlerror();
      failure = std::string("the model reader cannot be loaded: ") +
                (error != nullptr ? error : module);
      return;
    }
    reader = reinterpret_cast<TReadPartFile>(dlsym(handle, kPartReaderEntry));
    if (reader == nullptr) failure = "the model reader " + module + " has no reading function";
  });
  reason = failure;
  return reader;
}

bool AllFinite(const TPartMesh& mesh) {
  return std::all_of(mesh.Nodes.begin(), mesh.Nodes.end(), [](const shared::TPoint3D& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
  });
}

}  // namespace

bool TPartMesh::Bounds(shared::TPoint3D& min, shared::TPoint3D& max) const {
  if (Triangles.empty()) return false;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  min = {kInf, kInf, kInf};
  max = {-kInf, -kInf, -kInf};
  for (const int32_t index : Triangles) {
    const shared::TPoint3D& p = Nodes[size_t(index)];
    min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
    max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
  }
  return true;
}

std::string KnownPartFormats() {
  return "STEP (.step, .stp), IGES (.iges, .igs), STL (.stl), OBJ (.obj), glTF (.gltf, .glb)";
}

TPartReadResult ReadPartModel(const std::string& path, double deflection, TPartMesh& mesh) {
  mesh = TPartMesh();
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary))
    return {TPartReadStatus::Missing, "no such file, or it cannot be read"};
  const std::optional<TPartFormat> format = FormatOf(path);
  if (!format)
    return {TPartReadStatus::Unreadable,
            "its extension names no model format that is read: " + KnownPartFormats()};
  if (!(deflection > 0) || !std::isfinite(deflection))
    return {TPartReadStatus::Unreadable, "the triangulation's deflection must be above 0"};
  std::string reason;
  const TReadPartFile reader = PartReader(reason);
  if (reader == nullptr) return {TPartReadStatus::Unreadable, reason};
  TPartReadResult result = reader(path, *format, deflection, mesh);
  if (result.Status == TPartReadStatus::Read && !AllFinite(mesh))
    result = {TPartReadStatus::Unreadable, "it holds a point that is not a finite number"};
  if (result.Status == TPartReadStatus::Read && mesh.Empty())
    result = {TPartReadStatus::Empty, "it holds no triangle"};
  if (result.Status != TPartReadStatus::Read) mesh = TPartMesh();
  return result;
}

}  // namespace verify
