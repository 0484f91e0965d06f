// The lines of a program, read from its text as a run reaches them rather
// than kept. A scan lexes every line once, so that a malformed line is an
// error before anything runs, collects the tool comments and finds the
// O-word structure; a run then reads the lines again one after another,
// and jumps back only to O-word lines, whose places the structure keeps.
// What stays in memory follows the program's O-word lines, not its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gcode/control_flow.h"
#include "gcode/line_lexer.h"
#include "gcode/tool_shapes.h"

namespace gcode {

// A program's text as the reader reads it: line by line from its start to
// its end a few times (the scan, then the runs), with jumps back to earlier
// O-word lines. A text read from a file needs to hold only a window of it.
class TProgramText {
 public:
  virtual ~TProgramText() = default;
  // The line that begins at offset, without its "\n", and where the line
  // after it begins; false at the end of the text. The line stays valid
  // until the next call.
  virtual bool LineAt(size_t offset, std::string_view& line, size_t& next) = 0;
};

// A text held in memory by the caller.
class TTextInMemory final : public TProgramText {
 public:
  explicit TTextInMemory(std::string_view text) : text_(text) {}
  bool LineAt(size_t offset, std::string_view& line, size_t& next) override;

 private:
  std::string_view text_;
};

class TProgramLines {
 public:
  // Scans the text; a UTF-8 byte-order mark at its start is skipped. Lines
  // are counted from 1; "\r\n" and "\n" both end a line. Raises EGcodeError
  // for the first line that does not lex, else for the O-word structure.
  TProgramLines(TProgramText& text, TToolComments& toolComments);

  int32_t Count() const { return count_; }
  // The program opens with a "%" line, and ends at the next one.
  bool Delimited() const { return delimited_; }
  const TControlFlow& Flow() const { return flow_; }

  // Where a run reads: the line it reads next, and where that line begins.
  struct TPlace {
    int32_t Index = 0;
    size_t Offset = 0;
  };
  // Lexes line index (0-based) into lexed. Index is place's line, an
  // O-word line or the line after one; place moves past it.
  void Read(int32_t index, TPlace& place, TLexedLine& lexed) const;
  TPlace Beginning() const { return {0, start_}; }

 private:
  TProgramText& text_;
  size_t start_ = 0;  // after a byte-order mark
  TControlFlow flow_;
  int32_t count_ = 0;
  bool delimited_ = false;
};

}  // namespace gcode
