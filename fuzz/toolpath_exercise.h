// One run of the toolpath loader on arbitrary bytes, shared by the libFuzzer
// target and the corpus test: the bytes are written to a file and loaded with
// Keep true and false; whatever loads is walked, counted, described and
// written back, and the rewritten stream must load and rewrite to the same
// bytes again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// path: a file the run may overwrite with the input, and path + ".rewritten"
// one it may overwrite with the rewritten stream. Returns an empty text when
// every check held, else what went wrong. Any exception other than the
// stream error leaves the function.
std::string ExerciseToolpathBytes(const uint8_t* data, size_t size, const std::string& path);

}  // namespace fuzz
