// Process-wide state of the object model and its stream.
#pragma once

namespace objects {

// Version of the stream being read; set whenever a header is constructed or
// read. Readers choose field widths by comparing it with 5.0.
extern double FileVersion;
// While a stream is read: keep the entities read (true) or discard them.
extern bool KeepEntities;

}  // namespace objects
