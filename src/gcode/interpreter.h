// Runs a program: O-word control flow, parameters, modal state, offsets,
// motions, arcs and canned cycles, with the tool tip's motions as the
// result. Errors are raised as EGcodeError; warnings are collected.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gcode/block.h"
#include "gcode/control_flow.h"
#include "gcode/gcode_error.h"
#include "gcode/line_lexer.h"
#include "gcode/motion.h"
#include "gcode/parameters.h"
#include "gcode/read_limits.h"
#include "gcode/value_reader.h"

namespace gcode {

inline constexpr int32_t kMaxCallDepth = 64;
inline constexpr size_t kMaxMotions = 10'000'000;
inline constexpr size_t kMaxWarnings = 100;

class TInterpreter : public TValueContext {
 public:
  // Lines: the lexed lines of the program (index = line number - 1).
  // Blocks: how many blocks the run may execute before it fails.
  explicit TInterpreter(const std::vector<TLexedLine>& lines, int64_t maxBlocks = kMaxBlocks);

  // Runs the program to its end (M2, M30, a closing "%" or its last line).
  void Run();

  const std::vector<TMotion>& Motions() const { return motions_; }
  std::vector<TMotion> TakeMotions() { return std::move(motions_); }
  const TRunTotals& Totals() const { return totals_; }
  const std::vector<TGcodeDiagnostic>& Warnings() const { return warnings_; }
  // Tool numbers in the order of their first motion.
  const std::vector<int32_t>& ToolsInOrder() const { return toolsInOrder_; }

  double NumberedParameter(int32_t index) override;
  double NamedParameter(const std::string& name) override;
  bool NamedParameterExists(const std::string& name) override;

 private:
  enum class TPlane { XY = 170, XZ = 180, YZ = 190 };
  struct TCallFrame {
    int32_t ReturnTo = 0;
    int32_t Sub = 0;
    std::vector<std::pair<int32_t, int64_t>> Repeats;  // repeat line, passes left
  };

  // Control flow.
  void RunOWord(const TFlowLine& flow, int32_t& next);
  bool Condition(int32_t index);
  void EndCall(int32_t index, int32_t& next, bool hasValue, double value);
  void CountBlock();
  [[noreturn]] void Fail(const std::string& message) const;
  void Warn(const std::string& message);

  // Blocks.
  void RunBlock(const TBlock& block);
  void CheckModalGroups(const TBlock& block);
  void RunMCodes(const TBlock& block);
  void RunSetup(const TBlock& block, bool& ends);
  void RunG10(const TBlock& block);
  void RunHome(const TBlock& block, TGCode code);
  void RunG92(const TBlock& block, TGCode code);
  void RunMotion(const TBlock& block, bool machineCoordinates);
  // The motion of the modal motion mode, if the block has its words.
  void RunModalMotion(const TBlock& block, bool machineCoordinates);
  static bool EndsProgram(const TBlock& block);
  bool HasAxisWords(const TBlock& block) const;

  // Positions and offsets (millimetres).
  double WorkOffset(int axis) const;
  double ProgramPosition(int axis) const { return tip_[size_t(axis)] - WorkOffset(axis); }
  double Length(double value) const { return value * unitFactor_; }
  TPoint3D Target(const TBlock& block) const;
  TPoint3D Tip() const { return {tip_[0], tip_[1], tip_[2]}; }
  void SetTip(const TPoint3D& p);

  // Motions.
  void RequireFeed(TGCode code) const;
  void EmitLine(const TPoint3D& to, bool rapid);
  void EmitArcPiece(const TPoint3D& from, const TPoint3D& to, double bulge, const TPoint3D& boxMin,
                    const TPoint3D& boxMax);
  void RunArc(const TBlock& block, bool clockwise);
  void RunCannedCycle(const TBlock& block, TGCode code);
  void MoveAxis(int axis, double programValue, bool rapid);
  void NoteTool();

  const std::vector<TLexedLine>& lines_;
  std::vector<std::string> code_;
  TControlFlow flow_;
  TParameters parameters_;
  std::vector<TCallFrame> calls_;
  std::vector<std::pair<int32_t, int64_t>> topRepeats_;
  int32_t current_ = 0;      // index of the line being run
  int32_t lastLoop_ = -1;    // index of the loop that last went round
  bool ended_ = false;
  double lastValue_ = 0;
  bool valueReturned_ = false;

  // Modal state.
  double unitFactor_ = 1.0;
  bool incremental_ = false;
  bool arcCentreAbsolute_ = false;
  TPlane plane_ = TPlane::XY;
  TGCode motionMode_ = -1;
  bool inverseTime_ = false;
  bool perRevolution_ = false;
  double feed_ = 0;     // mm/min, or 1/min in inverse time
  double spindle_ = 0;
  bool retractToOldZ_ = true;  // G98
  std::array<double, 3> toolLength_{};
  bool toolLengthOn_ = false;
  int32_t tool_ = 0;
  int32_t selectedTool_ = 0;
  bool toolChanged_ = false;
  std::array<double, 3> tip_{};

  // Sticky words of canned cycles (program units, as written).
  double cycleR_ = 0;
  bool haveCycleR_ = false;
  double cycleDepth_ = 0;
  bool haveCycleDepth_ = false;
  double cycleQ_ = 0;
  double cycleP_ = 0;

  int64_t maxBlocks_;
  std::vector<TMotion> motions_;
  TRunTotals totals_;
  std::vector<TGcodeDiagnostic> warnings_;
  size_t suppressedWarnings_ = 0;
  std::array<bool, 26> warnedLetter_{};
  std::vector<int32_t> toolsInOrder_;
};

}  // namespace gcode
