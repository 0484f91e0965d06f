// The O-word structure of a whole program, found before it runs: which line
// closes which subroutine, branch and loop, so that running the program
// jumps without searching. A structure that does not close, or closes with
// the wrong label, is an error on the line where it goes wrong. Every jump
// of a run lands on an O-word line or on the line after one, so the places
// of those lines in the text are all a run needs to find its way back.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gcode/block.h"

namespace gcode {

// The O-word lines a program may have. Each is kept while the program
// runs; real programs have hundreds, so this bounds the memory of a program
// of nothing else (some 200 MB) without refusing one that is meant.
inline constexpr size_t kMaxOWordLines = 1'000'000;

struct TFlowLine {
  TOStatement Statement;
  std::string Code;       // the line's lexed code, for the expressions of its statement
  size_t Offset = 0;      // where the line begins in the program's text
  size_t NextOffset = 0;  // where the line after it begins
  // For sub, if, while, do and repeat: the closing line (endsub, endif,
  // endwhile, the "while" of a do, endrepeat). For every other keyword:
  // the line of the construct it belongs to (the sub of a return, the loop
  // of a break or continue, the if of an elseif or else, the opening line
  // of a closing one).
  int32_t Partner = -1;
  // For if: its elseif and else lines in order.
  std::vector<int32_t> Branches;
  // For while: true when it closes a do loop.
  bool ClosesDo = false;
};

class TControlFlow {
 public:
  // Adds the O-word line index (line number - 1), given in line order with
  // its lexed code and where it and the line after it begin in the text.
  // Raises EGcodeError for a structure error, or for a line beyond
  // kMaxOWordLines.
  void Add(int32_t index, std::string code, size_t offset, size_t nextOffset);
  // Raises EGcodeError for a construct that is still open at the end.
  void Finish() const;

  // The O statement of line index, or null when the line has none.
  const TFlowLine* At(int32_t index) const;
  // The line index of the "sub" of label, or -1.
  int32_t FindSub(const std::string& label) const;
  // Where line index begins in the text, when it is an O-word line or the
  // line after one.
  std::optional<size_t> OffsetOf(int32_t index) const;
  // True when every construct added so far is closed.
  bool Closed() const { return open_.empty(); }

  // The labels that are called but not defined, each with the line index
  // of its first call.
  std::vector<std::pair<std::string, int32_t>> UndefinedCalls() const;
  // Why a subroutine that is not defined was not found elsewhere either
  // ("" when nobody looked).
  void NoteMissing(const std::string& label, std::string why) { missing_[label] = std::move(why); }
  std::string MissingReason(const std::string& label) const;

 private:
  TFlowLine& Innermost(int32_t index, const TOStatement& statement, TOKeyword opener);

  std::map<int32_t, TFlowLine> lines_;
  std::map<std::string, int32_t> subs_;
  std::vector<int32_t> open_;  // indexes of the lines of open constructs
  std::map<std::string, std::string> missing_;
};

// "o100 while" as messages name a statement.
std::string StatementName(const TOStatement& statement);

}  // namespace gcode
