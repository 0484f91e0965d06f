// Subroutines that a program calls without defining them, found as
// LinuxCNC finds them: o<name> in the file NAME.ngc. The reader asks a
// library for the file; the caller decides where the library looks (simhost:
// the program's own folder, see docs/gcode.md). Only the lines from
// "o<name> sub" to its endsub are taken from the file.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gcode/program_lines.h"

namespace gcode {

// A call needs at most this many subroutine files, and a name at most this
// many characters.
inline constexpr size_t kMaxSubroutineFiles = 64;
inline constexpr size_t kMaxSubroutineName = 100;

struct TSubroutineFile {
  std::string Name;  // as messages name it: "touchoff.ngc"
  std::unique_ptr<TProgramText> Text;
};

class TSubroutineLibrary {
 public:
  virtual ~TSubroutineLibrary() = default;
  // The file of the subroutine o<name> (name as the program's lower-cased
  // code spells it, already checked by IsPlainSubroutineName), or nullopt
  // with the reason in why.
  virtual std::optional<TSubroutineFile> Find(std::string_view name, std::string& why) = 0;
};

// True when name can be looked up as the file NAME.ngc without leaving the
// folder or naming anything but a plain file: 1 to kMaxSubroutineName
// printable ASCII characters, no "/" or "\", no "..", not starting with ".".
bool IsPlainSubroutineName(std::string_view name);

// "touchoff.ngc" for "touchoff".
std::string SubroutineFileName(std::string_view name);

}  // namespace gcode
