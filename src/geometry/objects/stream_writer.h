// Writes a galaxy as a toolpath stream, the inverse of the loader. The layout
// follows the version in the galaxy's header: the wide one from 5.0 on, the
// narrow one before it. Every field is written as stored (the kind too), so
// loading the stream gives back every field; coordinates stored in single
// precision survive their float64 fields exactly.
//
// The narrow layout has no room for Reference, Mark, lead-in and lead-out
// entities, a group's insertion counter, parameters, tool and extra values;
// they are not written, and identifiers, kinds, levels, attributes and chain
// colours keep their low 16 bits. A list of more than 32767 items does not
// fit its 16-bit count at all, and chains nested deeper than kMaxChainNesting
// are refused by the reader: such streams are written, but reported as failed.
#pragma once

#include <string>

#include "geometry/objects/byte_stream.h"
#include "geometry/objects/galaxy.h"

namespace objects {

// True when the stream loads back as written: every list fitted its count
// field and no chain is nested deeper than kMaxChainNesting.
bool WriteGalaxyStream(TByteWriter& Writer, const TCommonGalaxy& Galaxy);

// Writes the stream into the file Path (a system-style name, created or
// truncated); true when the stream fitted its layout and every byte reached
// the file.
bool WriteToolpath(const std::string& Path, const TCommonGalaxy& Galaxy);

}  // namespace objects
