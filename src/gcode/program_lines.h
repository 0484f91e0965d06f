// The lines of a program, read from its text as a run reaches them rather
// than kept. A scan lexes every line once, so that a malformed line is an
// error before anything runs, collects the tool comments and finds the
// O-word structure; a run then reads the lines again one after another,
// and jumps back only to O-word lines, whose places the structure keeps.
// What stays in memory follows the program's O-word lines, not its length.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gcode/control_flow.h"
#include "gcode/line_lexer.h"
#include "gcode/tool_shapes.h"

namespace gcode {

class TSubroutineLibrary;
struct TSubroutineFile;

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
  // With subroutines, a call of a subroutine the program does not define
  // finds it there: its lines follow the program's, at line indexes past
  // Count() (one index apart from them and from each other, so that no run
  // walks from one into the next).
  TProgramLines(TProgramText& text, TToolComments& toolComments,
                TSubroutineLibrary* subroutines = nullptr);

  int32_t Count() const { return count_; }
  // True when line index is one a run reads: a line of the program or of a
  // subroutine from a file. Count() itself is the program's end.
  bool Runs(int32_t index) const { return index < count_ || FileOf(index) != nullptr; }
  // "touchoff.ngc:5" for a line index of a subroutine file, "" for a line
  // of the program.
  std::string FilePlace(int32_t index) const;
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
  // The lines of one subroutine in a file: from its sub line (file line
  // FirstLine, index First) to its endsub.
  struct TFileLines {
    std::string Name;
    std::unique_ptr<TProgramText> Text;
    int32_t First = 0;
    int32_t FirstLine = 0;
    int32_t Count = 0;
  };
  void ReadSubroutineFiles(TSubroutineLibrary& subroutines);
  bool AddSubroutineFile(const std::string& label, TSubroutineFile file, int32_t callIndex);
  const TFileLines* FileOf(int32_t index) const;

  TProgramText& text_;
  size_t start_ = 0;  // after a byte-order mark
  TControlFlow flow_;
  int32_t count_ = 0;
  bool delimited_ = false;
  std::vector<TFileLines> files_;
};

}  // namespace gcode
