// Runs the O-word statements of a program over the structure that
// TControlFlow found: calls and returns, branches and loops, one function
// per keyword. The interpreter shares its cursor with it, so that a
// statement moves the run by setting the line to run next.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gcode/control_flow.h"
#include "gcode/parameters.h"
#include "gcode/value_reader.h"

namespace gcode {

inline constexpr int32_t kMaxCallDepth = 64;

// Where the run stands: the index of the line being run, and of the line
// to run after it.
struct TRunCursor {
  int32_t Current = 0;
  int32_t Next = 0;
};

class TOWordRunner {
 public:
  // Values reads the statements' expressions; Parameters gets a frame for
  // each call. MaxBlocks bounds the passes of a repeat.
  TOWordRunner(const TControlFlow& flow, TParameters& parameters, TValueContext& values,
               TRunCursor& cursor, int64_t maxBlocks);

  // Runs the statement on the cursor's current line.
  void Run(const TFlowLine& flow);

  // The loop that last went round, or -1.
  int32_t LastLoop() const { return lastLoop_; }
  // The line index of the sub of the innermost call, or -1 outside calls.
  int32_t OpenSub() const { return calls_.empty() ? -1 : calls_.back().Sub; }
  int32_t CallLevel() const { return int32_t(calls_.size()); }
  // The line index of the call that opened level (0 is the outermost call).
  int32_t CallLine(int32_t level) const { return calls_[size_t(level)].ReturnTo - 1; }
  double LastValue() const { return lastValue_; }
  bool ValueReturned() const { return valueReturned_; }

 private:
  using TRepeats = std::vector<std::pair<int32_t, int64_t>>;  // repeat line, passes left
  struct TCallFrame {
    int32_t ReturnTo = 0;
    int32_t Sub = 0;
    TRepeats Repeats;
  };

  void RunSub(const TFlowLine& flow);
  void RunReturn(const TFlowLine& flow);
  void RunCall(const TFlowLine& flow);
  void RunIf(const TFlowLine& flow);
  void RunBranchEnd(const TFlowLine& flow);
  void RunWhile(const TFlowLine& flow);
  void RunEndWhile(const TFlowLine& flow);
  void RunRepeat(const TFlowLine& flow);
  void RunEndRepeat(const TFlowLine& flow);
  void RunBreak(const TFlowLine& flow);
  void RunContinue(const TFlowLine& flow);

  std::vector<double> Arguments(int32_t index, const TOStatement& statement);
  bool Condition(int32_t index);
  TRepeats& Repeats() { return calls_.empty() ? topRepeats_ : calls_.back().Repeats; }
  [[noreturn]] void Fail(const std::string& message) const;

  const TControlFlow& flow_;
  TParameters& parameters_;
  TValueContext& values_;
  TRunCursor& cursor_;
  int64_t maxBlocks_;
  std::vector<TCallFrame> calls_;
  TRepeats topRepeats_;
  int32_t lastLoop_ = -1;
  double lastValue_ = 0;
  bool valueReturned_ = false;
};

}  // namespace gcode
