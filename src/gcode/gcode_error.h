// Diagnostics of a G-code program: errors stop the reading, warnings and
// notes are collected. Inside the reader an error unwinds as EGcodeError
// from wherever it is found up to the entry point (ReadGcodeProgram), which
// turns it into a diagnostic; it never leaves the library.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gcode {

enum class TSeverity { Error, Warning, Note };

struct TGcodeDiagnostic {
  TSeverity Severity = TSeverity::Error;
  int32_t Line = 0;  // 1-based line of the program; 0 for the program as a whole
  std::string Message;
};

// "FILE:LINE: message" ("FILE: message" without a line); warnings and notes
// carry "warning: " or "note: " before the message. Control bytes and bytes
// that are not UTF-8 are shown as \xNN, so that no message can drive the
// terminal it is printed on.
std::string FormatDiagnostic(const std::string& fileName, const TGcodeDiagnostic& diagnostic);

// Text of the program as a message quotes it: bytes shown as
// FormatDiagnostic shows them, and cut after kQuotedCharacters characters
// with "…", so that a 10 MB token makes a line, not a screenful.
inline constexpr size_t kQuotedCharacters = 40;
std::string QuotedInput(std::string_view text);

struct EGcodeError {
  int32_t Line = 0;
  std::string Message;
};

}  // namespace gcode
