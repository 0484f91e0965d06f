// What a library's load and unload run (each library calls these from its
// module initialiser).
#pragma once

namespace shared {

// Palette, geometry defaults and default group records (the numeric
// constants are compile-time), then the settings initialisation, which runs
// only on the first call of a load.
void StartLibrary();

// Empties the process-wide TFillPoints. Writes nothing.
void StopLibrary();

}  // namespace shared
