#include "shared/library_startup.h"

#include "shared/ex_list.h"
#include "shared/geometry_defaults.h"
#include "shared/palette.h"
#include "shared/settings.h"

namespace shared {

namespace {
// Counts the start-ups of this load, so that the settings initialise once.
constinit int startCount = 0;
}  // namespace

void StartLibrary() {
  // The list is created during the load so that it outlives the unload's
  // clean-up, which empties it.
  FillPoints();
  InitPalette();
  InitGeometryDefaults();
  if (startCount++ == 0) InitSettings();
}

void StopLibrary() { ReleaseFillPoints(); }

}  // namespace shared
