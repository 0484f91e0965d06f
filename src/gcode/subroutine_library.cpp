#include "gcode/subroutine_library.h"

namespace gcode {

bool IsPlainSubroutineName(std::string_view name) {
  if (name.empty() || name.size() > kMaxSubroutineName) return false;
  if (name.front() == '.' || name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f || c == '/' || c == '\\') return false;
  }
  return true;
}

std::string SubroutineFileName(std::string_view name) { return std::string(name) + ".ngc"; }

}  // namespace gcode
