// Helpers shared by the fuzz targets: a scratch file for the parsers that
// read from a file, and a check that stops the run with a message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Writes the input to a file of this process (in $TMPDIR, else /tmp) whose
// name ends in extension, and returns its name. The same name is reused by
// every call with that extension; the files are removed at exit.
std::string WriteScratchFile(const uint8_t* data, size_t size, const std::string& extension);

// The name WriteScratchFile uses for extension, without writing anything.
std::string ScratchFileName(const std::string& extension);

// Reports what failed and aborts, so that libFuzzer keeps the input and the
// corpus replay fails.
[[noreturn]] void Fail(const std::string& what);

inline void Require(bool holds, const char* what) {
  if (!holds) Fail(what);
}

// True when text is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(const std::string& text);

}  // namespace fuzz
