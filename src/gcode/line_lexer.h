// The first step of reading a line: comments are taken out, blanks dropped
// and letters folded to lower case, so that the rest of the reader sees
// "g1x10.5y#<depth>" for "G1 X10.5 (go) Y #<De pth>".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gcode {

struct TLexedLine {
  std::string Code;                   // lower case, no blanks, no comments
  std::vector<std::string> Comments;  // text inside ( ) and after ;, as written
  bool BlockDelete = false;           // the line began with "/"
  bool Percent = false;               // the line is a "%" delimiter
};

// False with a message for an unclosed comment or a "(" inside a comment.
bool LexLine(std::string_view raw, TLexedLine& lexed, std::string& error);

}  // namespace gcode
