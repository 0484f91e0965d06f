#include "gcode/block.h"

#include <cmath>

#include "gcode/gcode_error.h"
#include "platform/core/ascii_case.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

struct TKeywordName {
  std::string_view Name;
  TOKeyword Keyword;
};

// Longer names first where one begins with another.
constexpr TKeywordName kKeywords[] = {
    {"endsub", TOKeyword::EndSub},
    {"sub", TOKeyword::Sub},
    {"call", TOKeyword::Call},
    {"return", TOKeyword::Return},
    {"elseif", TOKeyword::ElseIf},
    {"else", TOKeyword::Else},
    {"endif", TOKeyword::EndIf},
    {"if", TOKeyword::If},
    {"endwhile", TOKeyword::EndWhile},
    {"while", TOKeyword::While},
    {"do", TOKeyword::Do},
    {"endrepeat", TOKeyword::EndRepeat},
    {"repeat", TOKeyword::Repeat},
    {"break", TOKeyword::Break},
    {"continue", TOKeyword::Continue},
};

}  // namespace

TOStatement ReadOStatement(std::string_view code, int32_t line) {
  TOStatement statement;
  size_t pos = 1;
  if (pos < code.size() && code[pos] == '<') {
    const size_t close = code.find('>', pos);
    if (close == std::string_view::npos || close == pos + 1)
      throw EGcodeError{line, "malformed O-word label"};
    statement.Label = "o" + std::string(code.substr(pos, close - pos + 1));
    pos = close + 1;
  } else {
    const size_t start = pos;
    while (pos < code.size() && code[pos] >= '0' && code[pos] <= '9') ++pos;
    if (pos == start) throw EGcodeError{line, "O-word without a number or <name>"};
    size_t first = start;
    while (first + 1 < pos && code[first] == '0') ++first;
    statement.Label = "o" + std::string(code.substr(first, pos - first));
  }
  // A bare "O1001", as Fanuc-style posts number their programs.
  if (pos == code.size()) return statement;
  for (const TKeywordName& keyword : kKeywords) {
    if (code.substr(pos, keyword.Name.size()) == keyword.Name) {
      statement.Keyword = keyword.Keyword;
      statement.ArgumentsAt = pos + keyword.Name.size();
      return statement;
    }
  }
  throw EGcodeError{
      line, QuotedInput(statement.Label) + " has no known keyword (sub, call, if, while, ...)"};
}

std::vector<double> ReadOArguments(std::string_view code, const TOStatement& statement,
                                   TValueContext& context, int32_t line) {
  std::vector<double> values;
  TValueReader reader(code, context, line);
  reader.SetPosition(statement.ArgumentsAt);
  while (!reader.AtEnd()) {
    if (reader.Peek() != '[')
      reader.Fail("unexpected '" + QuotedInput(std::string(1, reader.Peek())) + "' after " +
                  QuotedInput(statement.Label));
    values.push_back(reader.ReadRealValue(statement.Label));
  }
  return values;
}

TBlock ReadBlock(std::string_view code, TValueContext& context, int32_t line) {
  TBlock block;
  TValueReader reader(code, context, line);
  while (!reader.AtEnd()) {
    const char c = reader.Peek();
    if (c == '#') {
      reader.SetPosition(reader.Position() + 1);
      TParameterSetting setting;
      if (reader.Peek() == '<') {
        setting.Name = reader.ReadParameterName();
      } else {
        setting.Index = reader.ReadParameterIndex();
      }
      const std::string what = setting.Index ? "#" + std::to_string(setting.Index)
                                             : "#<" + QuotedInput(setting.Name) + ">";
      if (reader.Peek() != '=') reader.Fail("'=' expected after " + what);
      reader.SetPosition(reader.Position() + 1);
      setting.Value = reader.ReadRealValue(what);
      block.Settings.push_back(std::move(setting));
      continue;
    }
    if (c == '@' || c == '^') {
      reader.SetPosition(reader.Position() + 1);
      const std::string what(1, c);
      auto& word = c == '@' ? block.PolarRadius : block.PolarAngle;
      if (word) reader.Fail("word " + what + " appears twice on the line");
      word = reader.ReadRealValue(what);
      continue;
    }
    if (c < 'a' || c > 'z')
      reader.Fail("unexpected character '" + QuotedInput(std::string(1, c)) + "'");
    reader.SetPosition(reader.Position() + 1);
    const std::string letter(1, platform::AsciiUpper(c));
    if (c == 'o') reader.Fail("an O-word must begin its line");
    const double value = reader.ReadRealValue(letter);
    if (c == 'g') {
      const double tenfold = std::round(value * 10);
      if (std::fabs(value * 10 - tenfold) > 1e-6 || std::fabs(tenfold) > 1e6)
        reader.Fail("malformed G-code G" + shared::FormatShortest(value));
      block.GCodes.push_back(TGCode(tenfold));
    } else if (c == 'm') {
      const double rounded = std::round(value);
      if (std::fabs(value - rounded) > 1e-6 || std::fabs(rounded) > 1e6)
        reader.Fail("malformed M-code M" + shared::FormatShortest(value));
      block.MCodes.push_back(int32_t(rounded));
    } else if (c == 'n') {
      // A line number: read and ignored.
    } else {
      auto& word = block.Words[size_t(c - 'a')];
      if (word) reader.Fail("word " + letter + " appears twice on the line");
      word = value;
    }
  }
  return block;
}

}  // namespace gcode
