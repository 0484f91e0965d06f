// Reads the records of the toolpath stream into the object model.
#pragma once

#include "geometry/objects/galaxy.h"
#include "geometry/objects/stream_values.h"

namespace objects {

// Reads the whole top-level layout into Galaxy: the galaxy tag, a fresh
// header (which sets FileVersion), the galaxy's head and box, then its
// groups, each with its chain tree and entities. Entities are kept or
// discarded as KeepEntities says. Everything read is owned by Galaxy as soon
// as it exists, so a read error leaves a consistent, partly filled galaxy.
// Raises platform::EStreamError at the end of the stream, and when chains
// nest deeper than kMaxChainNesting below a group's root chain.
void ReadGalaxyStream(TValueReader& In, TCommonGalaxy& Galaxy);

}  // namespace objects
