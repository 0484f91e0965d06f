// The O-word structure of a whole program, found before it runs: which line
// closes which subroutine, branch and loop, so that running the program
// jumps without searching. A structure that does not close, or closes with
// the wrong label, is an error on the line where it goes wrong.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gcode/block.h"

namespace gcode {

struct TFlowLine {
  TOStatement Statement;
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
  // Lines is the lexed code of each line (index = line number - 1).
  // Raises EGcodeError for a structure error.
  explicit TControlFlow(const std::vector<std::string>& lines);

  // The O statement of line index, or null when the line has none.
  const TFlowLine* At(int32_t index) const;
  // The line index of the "sub" of label, or -1.
  int32_t FindSub(const std::string& label) const;

 private:
  std::map<int32_t, TFlowLine> lines_;
  std::map<std::string, int32_t> subs_;
};

// "o100 while" as messages name a statement.
std::string StatementName(const TOStatement& statement);

}  // namespace gcode
