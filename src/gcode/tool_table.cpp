#include "gcode/tool_table.h"

#include "gcode/tool_words.h"
#include "platform/core/ascii_case.h"

namespace gcode {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A LinuxCNC line starts with its T word: "T" and a digit, and no ":" in
// that first word (ours would be "T1:" never; our lines start with digits).
bool IsLinuxCncLine(std::string_view line) {
  return line.size() >= 2 && platform::AsciiUpper(line[0]) == 'T' && IsDigit(line[1]);
}

// A signed decimal of an offset word ("+0", "-1.25").
bool ParseSigned(std::string_view text, double& value) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (!ParseToolLength(text, value) || text.find('/') != std::string_view::npos) return false;
  if (negative) value = -value;
  return true;
}

// One LinuxCNC entry. Number is -1 for an entry that gives no tool.
bool ReadLinuxCncLine(std::string_view line, std::optional<TLengthUnits> units, int32_t& number,
                      TToolShape& shape, std::string& error) {
  const size_t semicolon = line.find(';');
  const std::string_view words = line.substr(0, semicolon);
  const std::string_view comment = semicolon == std::string_view::npos
                                       ? std::string_view{}
                                       : TrimBlanks(line.substr(semicolon + 1));
  number = -1;
  double diameter = 0;
  size_t at = 0;
  while (at < words.size()) {
    while (at < words.size() && (words[at] == ' ' || words[at] == '\t')) ++at;
    size_t end = at;
    while (end < words.size() && words[end] != ' ' && words[end] != '\t') ++end;
    if (end == at) break;
    const std::string_view word = words.substr(at, end - at);
    at = end;
    const char letter = platform::AsciiUpper(word.front());
    const std::string_view value = word.substr(1);
    int32_t whole = 0;
    double decimal = 0;
    bool valid = false;
    switch (letter) {
      case 'T':
        valid = ParseWholeNumber(value, number);
        break;
      case 'P':
      case 'Q':
        valid = ParseWholeNumber(value, whole);
        break;
      case 'D':
        valid = ParseToolLength(value, diameter);
        break;  // a fraction too: D1/4
      case 'X':
      case 'Y':
      case 'Z':
      case 'A':
      case 'B':
      case 'C':
      case 'U':
      case 'V':
      case 'W':
      case 'I':
      case 'J':
        valid = ParseSigned(value, decimal);
        break;
      default:
        break;
    }
    if (!valid) {
      error = "'" + std::string(word) +
              "' is not a word of a LinuxCNC tool table (T, P, D, X..W, I, J, Q with a number)";
      return false;
    }
  }
  if (diameter == 0) {
    number = -1;
    return true;
  }
  std::string guess;
  shape = ShapeFromWords(diameter, ReadShapeWords(comment, TSizeKnown::Yes), guess);
  shape.Description = std::string(comment);
  shape.Units = units.value_or(TLengthUnits::Millimetre);
  return CheckShape(shape, error);
}

}  // namespace

bool ParseToolTable(std::string_view text, std::optional<TLengthUnits> units,
                    std::map<int32_t, TToolShape>& tools, std::string& error) {
  int32_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = TrimBlanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    int32_t number = -1;
    TToolShape shape;
    std::string why;
    if (IsLinuxCncLine(line)) {
      if (!ReadLinuxCncLine(line, units, number, shape, why)) {
        error = std::to_string(lineNumber) + ": " + why;
        return false;
      }
      if (number >= 0) tools[number] = shape;
      continue;
    }
    if (line.starts_with(";")) continue;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = TrimBlanks(line.substr(0, hash));
    if (line.empty()) continue;
    if (!ParseToolText(line, number, shape, why)) {
      error = std::to_string(lineNumber) + ": " + why;
      return false;
    }
    if (number < 0) {
      error = std::to_string(lineNumber) +
              ": a line of the tools file begins with the tool number and ':' "
              "(or, in a LinuxCNC tool table, with its T word)";
      return false;
    }
    shape.Units = units;
    tools[number] = shape;
  }
  return true;
}

}  // namespace gcode
