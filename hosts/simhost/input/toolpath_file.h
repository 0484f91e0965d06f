// Reading FILE the way every simhost command does, with a message on
// standard error for each way it can fail.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "commands.h"
#include "geometry/objects/galaxy.h"

namespace simhost {

// What a file looks like from its first bytes.
enum class ToolpathFormat { Stream, Unknown };

ToolpathFormat DetectFormat(const std::string& path);

// Checks that path names a readable file of a format simhost reads, and loads
// it with its entities. Returns kExitDone with the loader's result (the galaxy
// may be handed over even when the result is a failure), or reports and
// returns kExitNoFile, kExitBadArguments (an unknown format) or kExitReadError.
int LoadToolpathFile(Command command, const std::string& path,
                     std::unique_ptr<objects::TCommonGalaxy>& galaxy, int32_t& result);

// Reports why a load result of kLoadFailed leaves nothing to cut and returns
// kExitNothingToSimulate.
int FailNothingToCut(Command command, const std::string& path,
                     const objects::TCommonGalaxy* galaxy);

}  // namespace simhost
