// The Open CASCADE side of ReadPartModel (part_mesh.h), built as a module of
// its own (libtorvix_part_reader.so) that part_mesh.cpp loads on the first
// part read: its libraries cost every process that links them tens of
// milliseconds of start-up in the dynamic loader, and most runs read no part.
#pragma once

#include <string>

#include "verify/part_mesh.h"

namespace verify {

enum class TPartFormat { Step, Iges, Stl, Obj, Gltf };

// The module's file name, and the name of its entry, of type TReadPartFile.
inline constexpr char kPartReaderModule[] = "libtorvix_part_reader.so";
inline constexpr char kPartReaderEntry[] = "TorvixReadPartFile";

// Reads the existing file at path, of the given format, into mesh (empty on
// entry); the deflection is above 0. Open CASCADE's messages are kept off the
// terminal, its failures become the reason.
using TReadPartFile = TPartReadResult (*)(const std::string& path, TPartFormat format,
                                          double deflection, TPartMesh& mesh);

}  // namespace verify
