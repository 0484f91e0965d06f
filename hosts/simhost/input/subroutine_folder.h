// The subroutines of a program that it calls without defining them, looked
// up as LinuxCNC looks them up, but only in the safe form: o<name> is the
// file NAME.ngc in the program's own folder, for a name that is a plain
// file name (gcode::IsPlainSubroutineName), when it is a regular file and
// not a link; the files of one program together stay within the size limit
// of a program, and each is mapped like the program itself.
#pragma once

#include <cstddef>
#include <filesystem>

#include "gcode/subroutine_library.h"

namespace simhost {

class SubroutineFolder final : public gcode::TSubroutineLibrary {
 public:
  SubroutineFolder(std::filesystem::path folder, size_t maxBytes);

  std::optional<gcode::TSubroutineFile> Find(std::string_view name, std::string& why) override;

 private:
  std::filesystem::path folder_;
  size_t bytesLeft_;
};

}  // namespace simhost
