// Diagnostics of a G-code program: errors stop the reading, warnings and
// notes are collected. Inside the reader an error unwinds as EGcodeError
// from wherever it is found up to the entry point (ReadGcodeProgram), which
// turns it into a diagnostic; it never leaves the library.
#pragma once

#include <cstdint>
#include <string>

namespace gcode {

enum class TSeverity { Error, Warning, Note };

struct TGcodeDiagnostic {
  TSeverity Severity = TSeverity::Error;
  int32_t Line = 0;  // 1-based line of the program; 0 for the program as a whole
  std::string Message;
};

// "FILE:LINE: message" ("FILE: message" without a line); warnings and notes
// carry "warning: " or "note: " before the message.
std::string FormatDiagnostic(const std::string& fileName, const TGcodeDiagnostic& diagnostic);

struct EGcodeError {
  int32_t Line = 0;
  std::string Message;
};

}  // namespace gcode
