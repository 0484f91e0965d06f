/*
 * Defines the stream state, starting at version 5.0 with entities kept.
 */
#include "geometry/objects/objects_state.h"

namespace objects {

double FileVersion = 5.0;
bool KeepEntities = true;

}  // namespace objects
