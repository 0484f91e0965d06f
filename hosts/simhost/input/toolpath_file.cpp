#include "toolpath_file.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "exit_status.h"
#include "geometry/objects/stream_loader.h"
#include "platform/core/stream_error.h"
#include "report.h"
#include "shared/geometry_defaults.h"

namespace simhost {

namespace {

// A stream opens with a 16-bit tag and the float64 format version; the
// versions written so far are small positive numbers (4.0, 5.0).
constexpr size_t kStreamLead = 2 + 8;
constexpr double kLowestVersion = 1;
constexpr double kHighestVersion = 100;

// Entities are kept, as the simulation loads the file.
constexpr bool kKeepEntities = true;

// Why path cannot be read, or empty when it can.
std::string Unreadable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code failure;
  const fs::file_status status = fs::status(path, failure);
  if (!fs::exists(status)) return "no such file: " + path + "; check the name and the folder";
  if (fs::is_directory(status)) return path + " is a folder, not a toolpath file";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path + ": " + std::strerror(errno) + "; check its permissions";
  return {};
}

}  // namespace

ToolpathFormat DetectFormat(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char lead[kStreamLead];
  if (!in.read(reinterpret_cast<char*>(lead), sizeof lead)) return ToolpathFormat::Unknown;
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = bits << 8 | lead[2 + i];
  const double version = std::bit_cast<double>(bits);
  if (version >= kLowestVersion && version < kHighestVersion) return ToolpathFormat::Stream;
  return ToolpathFormat::Unknown;
}

int LoadToolpathFile(Command command, const std::string& path,
                     std::unique_ptr<objects::TCommonGalaxy>& galaxy, int32_t& result) {
  if (const std::string why = Unreadable(path); !why.empty())
    return Fail(command, kExitNoFile, why);
  if (DetectFormat(path) != ToolpathFormat::Stream)
    return Fail(command, kExitBadArguments,
                path +
                    " is neither a toolpath stream nor a G-code program; simhost reads "
                    "toolpath streams (.sim, as the host writes mail.sim) and G-code programs");
  // As the library's load does: groups of files before version 5.0 take the
  // default tool, which would otherwise be all zeros and cut nothing.
  shared::InitGeometryDefaults();
  try {
    result = objects::LoadToolpath(path, galaxy, kKeepEntities);
  } catch (const platform::EStreamError& failure) {
    return Fail(command, kExitReadError,
                std::string(failure.what()) + " in " + path +
                    ": the file ends early or is damaged; write it again");
  }
  if (!galaxy) return Fail(command, kExitNoFile, "cannot read " + path);
  return kExitDone;
}

int FailNothingToCut(Command command, const std::string& path,
                     const objects::TCommonGalaxy* galaxy) {
  const bool noGroup = galaxy == nullptr || galaxy->Groups.Count() == 0;
  return Fail(command, kExitNothingToSimulate,
              path + (noGroup ? " holds no group" : " holds no entity") +
                  ": nothing to cut; give a toolpath with at least one motion");
}

}  // namespace simhost
