// Runs a program block by block: the O-word statements through
// TOWordRunner, every other line read into a block and run in the
// dialect's order of execution (codes.h) against the modal state, its
// motions sent to a motion sink. Errors are raised as EGcodeError;
// warnings are collected.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gcode/block.h"
#include "gcode/control_flow.h"
#include "gcode/cutter_compensation.h"
#include "gcode/gcode_error.h"
#include "gcode/line_lexer.h"
#include "gcode/modal_state.h"
#include "gcode/motion_sink.h"
#include "gcode/o_words.h"
#include "gcode/parameters.h"
#include "gcode/program_lines.h"
#include "gcode/read_limits.h"
#include "gcode/saved_modes.h"
#include "gcode/spline_geometry.h"
#include "gcode/value_reader.h"

namespace gcode {

inline constexpr size_t kMaxWarnings = 100;

// Where the machine stands when the program begins. Machine coordinates
// (G53, G28, G30, #<_abs_z>) have X and Y those of G54 without offsets and
// Z 0 at the safe height, the top of the machine's travel.
struct TMachineStart {
  TPoint3D Start;
  double SafeHeight = 0;
};

// What the program itself asks for, found as it runs: its first X and Y
// and its highest Z (machine coordinates of the tip, mm), from the words
// of the blocks, not from moves in machine coordinates.
struct TProgramReach {
  std::optional<double> FirstX, FirstY;
  std::optional<double> TopZ;
  // The axes a G92 named before the program moved on them: their position
  // there is the program's own origin, as from LinuxCNC's start.
  std::array<bool, 3> G92BeforeMotion{};
};

class TInterpreter : public TValueContext {
 public:
  // Lines: the program, scanned (index = line number - 1).
  // Sink: where the motions go; it starts where the tool stands (machine.Start).
  // MaxBlocks: how many blocks the run may execute before it fails.
  // DiameterOf: the tools' diameters, for cutter compensation.
  TInterpreter(const TProgramLines& lines, TMotionSink& sink, const TMachineStart& machine,
               int64_t maxBlocks = kMaxBlocks, TToolDiameter diameterOf = {});

  // Runs the program to its end (M2, M30, a closing "%" or its last line).
  void Run();

  const std::vector<TGcodeDiagnostic>& Warnings() const { return warnings_; }
  int64_t Blocks() const { return blocks_; }
  const TProgramReach& Reach() const { return reach_; }
  // The units of the first G20 or G21 that ran (unset when none did).
  std::optional<bool> FirstUnitsInch() const { return firstUnitsInch_; }
  // Each G41, G42, G41.1 and G42.1 that turned cutter compensation on.
  const std::vector<TCompensationUse>& CompensationUses() const { return compensationUses_; }

  double NumberedParameter(int32_t index) override;
  double NamedParameter(const std::string& name) override;
  bool NamedParameterExists(const std::string& name) override;

 private:
  void CountBlock();
  void RunLines();
  [[noreturn]] void Fail(const std::string& message) const;
  void Warn(const std::string& message);
  // The program line that a line of a subroutine file is shown on: that of
  // the call that led there from the program; the current line otherwise.
  int32_t ShownLine() const;
  // A message of the current line, with the file's place before it when
  // the line is one of a subroutine file.
  std::string ShownMessage(int32_t index, const std::string& message) const;

  // The steps of a block, in their order.
  void RunBlock(const TBlock& block);
  bool SkipsUnknownCodes(const TBlock& block);
  TBlock WithPolarEnd(const TBlock& block) const;
  void SetParameters(const TBlock& block);
  void WarnOfOtherAxes(const TBlock& block);
  void CheckModalGroups(const TBlock& block);
  void SetFeedAndTool(const TBlock& block);
  void RunMCodes(const TBlock& block);
  void TakeToolPosition();
  // M70 to M73, and the restore that M73 asks for when a call returns.
  void RunSavedModes(const TBlock& block);
  void FollowCallLevel(int32_t levelBefore);
  void RestoreSavedModes(const TSavedModes& saved);
  void RunModes(const TBlock& block);
  void StartCompensation(const TBlock& block, TGCode code);
  void SetToolLength(const TBlock& block);
  void RunPositioning(const TBlock& block);
  void RunG10(const TBlock& block);
  void RunHome(const TBlock& block, TGCode code);
  void RunG92(const TBlock& block, TGCode code);
  void SetMotionMode(const TBlock& block);
  void RunMotion(const TBlock& block, bool machineCoordinates);

  // Motions.
  void RunLine(const TBlock& block, bool machineCoordinates);
  void RunArc(const TBlock& block);
  void RunCannedCycle(const TBlock& block);
  void RunSpindleSynchronised(const TBlock& block);
  void RunProbe(const TBlock& block);
  void RunSpline(const TBlock& block);
  void RunCubic(const TBlock& block);
  void RunQuadratic(const TBlock& block);
  void AddNurbsPoint(const TBlock& block);
  void EndNurbs(const TBlock& block);
  void DropOpenNurbs();
  void FollowCurve(const TNurbs& curve, const TPoint3D& end);
  void RequireFeed(TGCode code) const;
  void Traverse(const TPoint3D& to);
  void Feed(const TPoint3D& to);
  TMoveSource Source() const;

  // Positions and offsets (millimetres).
  double WorkOffset(int axis) const;
  std::array<double, 3> WorkOffsets() const;
  double ProgramPosition(int axis) const {
    return state_.Position[size_t(axis)] - WorkOffset(axis);
  }
  double Length(double value) const { return value * state_.UnitFactor; }
  TPoint3D Target(const TBlock& block);
  void NoteReach(int axis, double tip);
  // Machine coordinates (mm) of a tip coordinate, and back.
  double MachineOf(int axis, double tip) const;
  double TipOfMachine(int axis, double machine) const;
  TPoint3D Tip() const;
  // The diameter (mm) compensation takes for the tool in the spindle.
  double SpindleToolDiameter() const;

  const TProgramLines& lines_;
  const TControlFlow& flow_;
  TParameters parameters_;
  TRunCursor cursor_;
  TOWordRunner oWords_;
  // Every motion passes through cutter compensation on its way to the sink.
  TCutterCompensation compensation_;
  TToolDiameter diameterOf_;
  std::vector<TCompensationUse> compensationUses_;
  TModalState state_;
  TSavedModeLevels savedModes_;
  double safeHeight_;
  TProgramReach reach_;
  std::optional<bool> firstUnitsInch_;
  bool ended_ = false;
  // A NURBS between its G5.2 and G5.3.
  struct TOpenNurbs {
    TNurbs Curve;
    int32_t Line = 0;
  };
  std::optional<TOpenNurbs> nurbs_;
  std::optional<TPlanePoint> lastCubicArrival_;  // (P, Q) of the G5 just before, mm

  int64_t maxBlocks_;
  int64_t blocks_ = 0;
  std::vector<TGcodeDiagnostic> warnings_;
  size_t suppressedWarnings_ = 0;
  std::array<bool, 26> warnedLetter_{};
};

}  // namespace gcode
