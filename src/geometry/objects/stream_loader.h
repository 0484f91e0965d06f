// Loads a toolpath file into a galaxy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/objects/galaxy.h"

namespace objects {

inline constexpr int32_t kLoadSucceeded = 0;
inline constexpr int32_t kLoadFailed = -1;

// Reads the toolpath file Path (a system-style name) into a new galaxy that
// is handed to the caller through Galaxy. Keep says whether the entities are
// kept or read and discarded (KeepEntities while reading).
//
// Returns kLoadFailed and leaves Galaxy untouched when Path holds "*" or "?"
// or names no ordinary file. Returns kLoadFailed with the galaxy handed over
// when it has no group, or when Keep is true and it holds no entity at all.
// Otherwise kLoadSucceeded.
//
// Raises platform::EStreamError when the file cannot be opened, when it ends
// before its layout does ("Stream read error"; the partly read galaxy is the
// caller's), and when its chains nest deeper than kMaxChainNesting. On every
// way out KeepEntities is true again and the file is closed.
//
// UnreadBytes, when given, receives how many bytes of the file lie beyond
// the galaxy's layout: none for a stream as a writer makes it. A file that
// loads nothing yet leaves bytes unread is not an empty stream but another
// file's bytes (a host that must tell the two apart asks for it).
int32_t LoadToolpath(const std::string& Path, std::unique_ptr<TCommonGalaxy>& Galaxy, bool Keep,
                     uint64_t* UnreadBytes = nullptr);

}  // namespace objects
