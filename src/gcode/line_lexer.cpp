#include "gcode/line_lexer.h"

#include "platform/core/ascii_case.h"

namespace gcode {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

}  // namespace

bool LexLine(std::string_view raw, TLexedLine& lexed, std::string& error) {
  lexed = TLexedLine{};
  size_t i = 0;
  while (i < raw.size() && IsBlank(raw[i])) ++i;
  if (i < raw.size() && raw[i] == '%') {
    lexed.Percent = true;
    return true;
  }
  if (i < raw.size() && raw[i] == '/') {
    lexed.BlockDelete = true;
    ++i;
  }
  for (; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '(') {
      const size_t close = raw.find(')', i + 1);
      if (close == std::string_view::npos) {
        error = "comment is not closed with ')'";
        return false;
      }
      const std::string_view text = raw.substr(i + 1, close - i - 1);
      if (text.find('(') != std::string_view::npos) {
        error = "'(' inside a comment";
        return false;
      }
      lexed.Comments.emplace_back(text);
      i = close;
    } else if (c == ';') {
      lexed.Comments.emplace_back(raw.substr(i + 1));
      break;
    } else if (!IsBlank(c)) {
      lexed.Code += platform::AsciiLower(c);
    }
  }
  return true;
}

}  // namespace gcode
