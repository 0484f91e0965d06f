// One line of a program read into its parts: the words with their values,
// the parameter settings, or an O-word statement. Values are read with the
// parameters as they stood before the line; the settings take effect after.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/codes.h"
#include "gcode/value_reader.h"

namespace gcode {

struct TParameterSetting {
  int32_t Index = 0;  // numbered parameter, or 0 for a named one
  std::string Name;
  double Value = 0;
};

enum class TOKeyword {
  None,
  Sub,
  EndSub,
  Call,
  Return,
  If,
  ElseIf,
  Else,
  EndIf,
  While,
  EndWhile,
  Do,
  Repeat,
  EndRepeat,
  Break,
  Continue
};

// The statement of an O-word line, as far as it can be read without values.
struct TOStatement {
  std::string Label;  // "o100" or "o<name>", as the program's messages name it
  TOKeyword Keyword = TOKeyword::None;
  size_t ArgumentsAt = 0;  // position of the expressions after the keyword
};

struct TBlock {
  std::vector<TGCode> GCodes;
  std::vector<TMCode> MCodes;
  // Values of the other letters a..z (n and o are not kept), unset when absent.
  std::array<std::optional<double>, 26> Words;
  std::vector<TParameterSetting> Settings;
  // Polar coordinates of the X/Y end point: "@" the distance, "^" the angle
  // in degrees.
  std::optional<double> PolarRadius;
  std::optional<double> PolarAngle;

  const std::optional<double>& Word(char letter) const { return Words[size_t(letter - 'a')]; }
  bool Has(char letter) const { return Word(letter).has_value(); }
  bool HasPolar() const { return PolarRadius || PolarAngle; }
};

// Reads the O-word statement of a lexed line that begins with "o"; raises
// EGcodeError (on line) for a malformed label or an unknown keyword. A
// label alone (a program number) has the keyword None.
TOStatement ReadOStatement(std::string_view code, int32_t line);

// Reads the expressions of an O statement from ArgumentsAt: "[..] [..] ...".
std::vector<double> ReadOArguments(std::string_view code, const TOStatement& statement,
                                   TValueContext& context, int32_t line);

// Reads a lexed line without an O-word into its words and settings; raises
// EGcodeError for a malformed value, a letter used twice or an unknown letter.
TBlock ReadBlock(std::string_view code, TValueContext& context, int32_t line);

}  // namespace gcode
