#include "gcode/gcode_error.h"

namespace gcode {

std::string FormatDiagnostic(const std::string& fileName, const TGcodeDiagnostic& diagnostic) {
  std::string text = fileName;
  if (diagnostic.Line > 0) text += ':' + std::to_string(diagnostic.Line);
  text += ": ";
  if (diagnostic.Severity == TSeverity::Warning) text += "warning: ";
  if (diagnostic.Severity == TSeverity::Note) text += "note: ";
  return text + diagnostic.Message;
}

}  // namespace gcode
