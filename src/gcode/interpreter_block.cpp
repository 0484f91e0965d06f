// One block of TInterpreter: its steps in the dialect's order of execution
// (parameter settings, feed, speed and tool, M codes, dwell, the modes,
// tool length, coordinate systems, stored positions and offsets, motion),
// each code looked up in the one table of codes.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "gcode/interpreter.h"
#include "gcode/whole_number.h"
#include "platform/core/ascii_case.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kMaxLikelyFeed = 50000;  // mm/min
constexpr char kAxisLetters[3] = {'x', 'y', 'z'};

bool Contains(const std::vector<TGCode>& codes, TGCode code) {
  return std::find(codes.begin(), codes.end(), code) != codes.end();
}

bool HasAxisWords(const TBlock& block) {
  return block.Has('x') || block.Has('y') || block.Has('z');
}

bool EndsProgram(const TBlock& block) {
  return std::any_of(block.MCodes.begin(), block.MCodes.end(),
                     [](TMCode m) { return m == kM2 || m == kM30; });
}

bool StopsProgram(const TBlock& block) {
  return std::any_of(block.MCodes.begin(), block.MCodes.end(),
                     [](TMCode m) { return m == kM0 || m == kM1 || m == kM60; });
}

}  // namespace

double TInterpreter::WorkOffset(int axis) const {
  const int system = parameters_.ActiveCoordinateSystem();
  double offset =
      parameters_.Numbered(kCoordinateSystemBase + kCoordinateSystemStride * (system - 1) + axis);
  if (parameters_.Numbered(kG92Enabled) != 0) offset += parameters_.Numbered(kG92Offset + axis);
  return offset;
}

std::array<double, 3> TInterpreter::WorkOffsets() const {
  return {WorkOffset(0), WorkOffset(1), WorkOffset(2)};
}

TPoint3D TInterpreter::Tip() const {
  return {state_.Position[0], state_.Position[1], state_.Position[2]};
}

TPoint3D TInterpreter::Target(const TBlock& block) {
  TPoint3D target = Tip();
  for (int axis = 0; axis < 3; ++axis) {
    const auto& word = block.Word(kAxisLetters[axis]);
    if (!word) continue;
    Coordinate(target, axis) = state_.Distance == TDistanceMode::Incremental
                                   ? state_.Position[size_t(axis)] + Length(*word)
                                   : Length(*word) + WorkOffset(axis);
    NoteReach(axis, Coordinate(target, axis));
  }
  return target;
}

void TInterpreter::NoteReach(int axis, double tip) {
  if (axis == 0 && !reach_.FirstX) reach_.FirstX = tip;
  if (axis == 1 && !reach_.FirstY) reach_.FirstY = tip;
  if (axis == 2 && !(reach_.TopZ >= tip)) reach_.TopZ = tip;
}

// The tool length lifts the controlled point above the tip; machine Z is
// measured down from the safe height.
double TInterpreter::MachineOf(int axis, double tip) const {
  return tip + state_.ToolLength[size_t(axis)] - (axis == 2 ? safeHeight_ : 0);
}

double TInterpreter::TipOfMachine(int axis, double machine) const {
  return machine - state_.ToolLength[size_t(axis)] + (axis == 2 ? safeHeight_ : 0);
}

void TInterpreter::RunBlock(const TBlock& block) {
  if (SkipsUnknownCodes(block)) return;
  SetParameters(block);
  WarnOfOtherAxes(block);
  CheckModalGroups(block);
  if (compensation_.On()) {
    const std::string refused =
        RefusedWhileCompensating(block, state_, parameters_.ActiveCoordinateSystem());
    if (!refused.empty()) Fail(refused);
  }
  SetFeedAndTool(block);
  RunMCodes(block);
  if (Contains(block.GCodes, kG4)) {
    const auto& p = block.Word('p');
    if (!p || *p < 0) Fail("G4 needs a dwell time P of 0 or more seconds");
    compensation_.Dwell(*p, Source());
  }
  RunModes(block);
  SetToolLength(block);
  // Polar words are read in the distance mode of their own block.
  if (block.HasPolar()) {
    RunPositioning(WithPolarEnd(block));
  } else {
    RunPositioning(block);
  }
  // A stop sends on the motions that cutter compensation holds back, as they stand.
  if (StopsProgram(block)) compensation_.Flush();
  if (EndsProgram(block)) ended_ = true;
}

// The steps that use the block's axis words: stored positions and offsets,
// then the motion.
void TInterpreter::RunPositioning(const TBlock& block) {
  bool axisWordsUsed = false;
  for (const TGCode code : block.GCodes)
    axisWordsUsed = axisWordsUsed || TakesAxisWords(*FindGCode(code));
  if (Contains(block.GCodes, kG10)) RunG10(block);
  for (const TGCode code : {kG28, kG28_1, kG30, kG30_1}) {
    if (Contains(block.GCodes, code)) RunHome(block, code);
  }
  for (const TGCode code : {kG52, kG92, kG92_1, kG92_2, kG92_3}) {
    if (Contains(block.GCodes, code)) RunG92(block, code);
  }
  SetMotionMode(block);
  if (axisWordsUsed) return;
  const bool machine = Contains(block.GCodes, kG53);
  if (machine && state_.MotionMode != kG0 && state_.MotionMode != kG1) Fail("G53 needs G0 or G1");
  if (state_.MotionMode == kG80 && Contains(block.GCodes, kG80) && HasAxisWords(block))
    Fail("axis words with G80 on the line");
  RunMotion(block, machine);
}

// The X and Y words that the polar words of the block stand for. The
// distance and angle are taken about the origin of the program's X and Y
// (whatever the plane); in G91 they are added to those of the current
// point. A word left out keeps the current point's.
TBlock TInterpreter::WithPolarEnd(const TBlock& block) const {
  if (block.Has('x') || block.Has('y'))
    Fail(std::string("polar coordinates (@ ^) and an ") + (block.Has('x') ? "X" : "Y") +
         " word cannot share a line");
  const double px = ProgramPosition(0) / state_.UnitFactor,
               py = ProgramPosition(1) / state_.UnitFactor;
  const double radius = std::hypot(px, py);
  if (!block.PolarAngle && radius == 0) Fail("polar coordinates at the origin need an angle ^");
  const double angle = std::atan2(py, px) * 180 / std::numbers::pi;
  const bool incremental = state_.Distance == TDistanceMode::Incremental;
  const double r =
      incremental ? radius + block.PolarRadius.value_or(0) : block.PolarRadius.value_or(radius);
  const double a =
      (incremental ? angle + block.PolarAngle.value_or(0) : block.PolarAngle.value_or(angle)) *
      std::numbers::pi / 180;
  const double x = r * std::cos(a), y = r * std::sin(a);
  TBlock result = block;
  result.Words[size_t('x' - 'a')] = incremental ? x - px : x;
  result.Words[size_t('y' - 'a')] = incremental ? y - py : y;
  return result;
}

// A code the reader does not know may change what every word of its block
// means: the whole block is passed over, so that its axis words never run
// as a motion of the previous mode.
bool TInterpreter::SkipsUnknownCodes(const TBlock& block) {
  bool skip = false;
  for (const TGCode code : block.GCodes) {
    if (FindGCode(code)) continue;
    Warn("unknown G-code " + GCodeName(code) + ": the line is skipped");
    skip = true;
  }
  for (const TMCode code : block.MCodes) {
    if (FindMCode(code)) continue;
    Warn("unknown M-code M" + std::to_string(code) + ": the line is skipped");
    skip = true;
  }
  return skip;
}

void TInterpreter::SetParameters(const TBlock& block) {
  for (const TParameterSetting& setting : block.Settings) {
    if (setting.Index) {
      // The current position is read-only.
      if (setting.Index >= kCurrentPosition && setting.Index < kCurrentPosition + 3) continue;
      parameters_.SetNumbered(setting.Index, setting.Value);
    } else {
      parameters_.SetNamed(setting.Name, setting.Value);
    }
  }
}

void TInterpreter::WarnOfOtherAxes(const TBlock& block) {
  for (const char letter : {'a', 'b', 'c', 'u', 'v', 'w'}) {
    if (block.Has(letter) && !warnedLetter_[size_t(letter - 'a')]) {
      warnedLetter_[size_t(letter - 'a')] = true;
      Warn(std::string("axis ") + platform::AsciiUpper(letter) +
           " is not simulated; its words are ignored");
    }
  }
}

void TInterpreter::CheckModalGroups(const TBlock& block) {
  const auto& codes = block.GCodes;
  for (size_t i = 0; i < codes.size(); ++i) {
    const TCodeInfo* info = FindGCode(codes[i]);
    if (info->Group == TModalGroup::NonModal) continue;
    for (size_t j = i + 1; j < codes.size(); ++j) {
      // G80 may stand beside another motion code, as in the safety lines
      // of most posts: the other code stays in force.
      if (info->Group == TModalGroup::Motion && (codes[i] == kG80 || codes[j] == kG80)) continue;
      if (FindGCode(codes[j])->Group == info->Group)
        Fail(GCodeName(codes[i]) + " and " + GCodeName(codes[j]) +
             " are of the same modal group and cannot share a line");
    }
  }
  const auto axisUsers = std::count_if(codes.begin(), codes.end(), [](TGCode code) {
    const TCodeInfo& info = *FindGCode(code);
    return info.Group == TModalGroup::NonModal && TakesAxisWords(info);
  });
  if (axisUsers > 1) Fail("two G-codes on the line both use the axis words");
}

void TInterpreter::SetFeedAndTool(const TBlock& block) {
  if (Contains(block.GCodes, kG93)) state_.FeedMode = TFeedMode::InverseTime;
  if (Contains(block.GCodes, kG94)) state_.FeedMode = TFeedMode::UnitsPerMinute;
  if (Contains(block.GCodes, kG95)) state_.FeedMode = TFeedMode::UnitsPerRevolution;
  if (const auto& f = block.Word('f')) {
    if (*f < 0) Fail("negative feed rate F" + shared::FormatShortest(*f));
    state_.Feed = state_.FeedMode == TFeedMode::InverseTime ? *f : Length(*f);
    // Faster than any milling machine feeds: most often a rapid rate or
    // units mistaken.
    if (state_.FeedMode == TFeedMode::UnitsPerMinute && state_.Feed > kMaxLikelyFeed)
      Warn("feed rate F" + shared::FormatShortest(*f) + " is above " +
           shared::FormatShortest(kMaxLikelyFeed) + " mm/min");
  }
  if (const auto& s = block.Word('s')) {
    if (*s < 0) Fail("negative spindle speed S" + shared::FormatShortest(*s));
    state_.Spindle = *s;
  }
  if (const auto& t = block.Word('t')) {
    const double rounded = std::round(*t);
    if (rounded < 0 || rounded > 1e6 || std::fabs(rounded - *t) > 1e-6)
      Fail("tool number T" + shared::FormatShortest(*t) + " is not a whole number from 0");
    state_.SelectedTool = int32_t(rounded);
    // Before the first change the selected tool stands for the one in the spindle.
    if (!state_.ToolChanged) state_.Tool = state_.SelectedTool;
  }
}

void TInterpreter::RunMCodes(const TBlock& block) {
  for (const TMCode m : block.MCodes) {
    switch (m) {
      case kM6:
        state_.Tool = state_.SelectedTool;
        state_.ToolChanged = true;
        TakeToolPosition();
        break;
      case kM61: {
        // The tool in the spindle is named without a change.
        const auto& q = block.Word('q');
        const double rounded = q ? std::round(*q) : -1;
        if (!q || rounded < 0 || rounded > 1e6 || std::fabs(rounded - *q) > 1e-6)
          Fail("M61 needs a tool number Q, a whole number from 0");
        state_.Tool = state_.SelectedTool = int32_t(rounded);
        state_.ToolChanged = true;
        TakeToolPosition();
        break;
      }
      case kM3:
      case kM4:
        state_.SpindleTurning = true;
        break;
      case kM5:
        state_.SpindleTurning = false;
        break;
      default:
        break;
    }
  }
  RunSavedModes(block);
}

// A tool change takes where the tool stands as the programmed point, as
// LinuxCNC's interpreter does when it reads the position back after one: a
// move after G40 then starts from the compensated point (useful-subroutines.ngc
// keeps its XY on the Z move after G40 and M6), not from the programmed one.
void TInterpreter::TakeToolPosition() {
  if (compensation_.On()) return;
  const TPoint3D& at = compensation_.ToolAt();
  state_.Position = {at.x, at.y, at.z};
}

void TInterpreter::RunModes(const TBlock& block) {
  const auto& codes = block.GCodes;
  if (Contains(codes, kG17)) state_.Plane = TPlane::XY;
  if (Contains(codes, kG18)) state_.Plane = TPlane::XZ;
  if (Contains(codes, kG19)) state_.Plane = TPlane::YZ;
  if (Contains(codes, kG20)) state_.UnitFactor = kMillimetresPerInch;
  if (Contains(codes, kG21)) state_.UnitFactor = 1.0;
  if (!firstUnitsInch_ && (Contains(codes, kG20) || Contains(codes, kG21)))
    firstUnitsInch_ = Contains(codes, kG20);
  if (Contains(codes, kG40)) compensation_.Stop(cursor_.Current + 1);
  for (const TGCode code : {kG41, kG42, kG41_1, kG42_1}) {
    if (Contains(codes, code)) StartCompensation(block, code);
  }
  for (int system = 1; system <= 9; ++system) {
    const TGCode code = system <= 6 ? kG54 + 10 * (system - 1) : kG59 + (system - 6);
    if (Contains(codes, code)) parameters_.SetNumbered(kActiveCoordinateSystem, system);
  }
  if (Contains(codes, kG90)) state_.Distance = TDistanceMode::Absolute;
  if (Contains(codes, kG91)) state_.Distance = TDistanceMode::Incremental;
  if (Contains(codes, kG90_1)) state_.ArcDistance = TDistanceMode::Absolute;
  if (Contains(codes, kG91_1)) state_.ArcDistance = TDistanceMode::Incremental;
  if (Contains(codes, kG98)) state_.Retract = TRetractMode::OldZ;
  if (Contains(codes, kG99)) state_.Retract = TRetractMode::RPlane;
}

void TInterpreter::StartCompensation(const TBlock& block, TGCode code) {
  const int32_t line = cursor_.Current + 1;
  const TToolDiameter& diameterOf =
      diameterOf_ ? diameterOf_ : [](int32_t) { return std::optional<double>{}; };
  const TCompensationRequest request = ReadCompensation(code, block, state_, diameterOf, line);
  const TCompensationSide side = compensation_.Start(request.Side, request.Radius, Tip(), line);
  compensationUses_.push_back({ShownLine(), state_.Tool, side, std::fabs(request.Radius)});
}

// The programmed positions are the tip's: a tool length moves the
// controlled point above it, never the tip. It counts where a position is
// given in machine coordinates (G53, G28, G30).
void TInterpreter::SetToolLength(const TBlock& block) {
  if (Contains(block.GCodes, kG49)) {
    state_.ToolLength = {};
    state_.ToolLengthOn = false;
  }
  if (Contains(block.GCodes, kG43)) {
    // Tools carry no length here: G43 applies a length of 0.
    state_.ToolLength = {};
    state_.ToolLengthOn = true;
  }
  if (Contains(block.GCodes, kG43_2)) {
    // An additional length on top of the one in force.
    for (int axis = 0; axis < 3; ++axis) {
      if (const auto& word = block.Word(kAxisLetters[axis]))
        state_.ToolLength[size_t(axis)] += Length(*word);
    }
    state_.ToolLengthOn = true;
  }
  if (Contains(block.GCodes, kG43_1)) {
    for (int axis = 0; axis < 3; ++axis) {
      if (const auto& word = block.Word(kAxisLetters[axis]))
        state_.ToolLength[size_t(axis)] = Length(*word);
    }
    state_.ToolLengthOn = true;
  }
}

void TInterpreter::RunG10(const TBlock& block) {
  const auto& l = block.Word('l');
  if (!l) Fail("G10 needs an L word");
  // Beyond the kinds there are, L names none (and is never converted).
  const int64_t kind = RoundedWithin(*l, 0, 100).value_or(-1);
  if (kind == 1 || kind == 10 || kind == 11) {
    Warn("G10 L" + std::to_string(kind) + " (tool table) is not used by the simulation; skipped");
    return;
  }
  if (kind != 2 && kind != 20)
    Fail("G10 L" + shared::FormatShortest(*l) + " is not supported (L2 or L20)");
  const auto& p = block.Word('p');
  if (!p || std::fabs(*p - std::round(*p)) > 1e-6 || *p < 0 || *p > 9)
    Fail("G10 L" + std::to_string(kind) + " needs P from 0 to 9");
  if (block.Has('r') && *block.Word('r') != 0) Fail("G10 L2 rotation R is not supported");
  int32_t system = int32_t(std::round(*p));
  if (system == 0) system = parameters_.ActiveCoordinateSystem();
  const int32_t base = kCoordinateSystemBase + kCoordinateSystemStride * (system - 1);
  for (int axis = 0; axis < 3; ++axis) {
    const auto& word = block.Word(kAxisLetters[axis]);
    if (!word) continue;
    double value = Length(*word);
    if (kind == 20) {
      const double g92 =
          parameters_.Numbered(kG92Enabled) != 0 ? parameters_.Numbered(kG92Offset + axis) : 0;
      value = state_.Position[size_t(axis)] - g92 - value;
    }
    parameters_.SetNumbered(base + axis, value);
  }
}

void TInterpreter::RunHome(const TBlock& block, TGCode code) {
  const int32_t stored = code == kG28 || code == kG28_1 ? kG28Position : kG30Position;
  if (code == kG28_1 || code == kG30_1) {
    for (int axis = 0; axis < 3; ++axis)
      parameters_.SetNumbered(stored + axis, MachineOf(axis, state_.Position[size_t(axis)]));
    return;
  }
  const bool some = HasAxisWords(block);
  if (some) Traverse(Target(block));
  TPoint3D home = Tip();
  for (int axis = 0; axis < 3; ++axis) {
    if (some && !block.Has(kAxisLetters[axis])) continue;
    Coordinate(home, axis) = TipOfMachine(axis, parameters_.Numbered(stored + axis));
  }
  Traverse(home);
}

void TInterpreter::RunG92(const TBlock& block, TGCode code) {
  switch (code) {
    case kG92: {
      if (!HasAxisWords(block)) Fail("G92 needs an axis word");
      const int system = parameters_.ActiveCoordinateSystem();
      for (int axis = 0; axis < 3; ++axis) {
        const double g5x = parameters_.Numbered(kCoordinateSystemBase +
                                                kCoordinateSystemStride * (system - 1) + axis);
        const double current =
            parameters_.Numbered(kG92Enabled) != 0 ? parameters_.Numbered(kG92Offset + axis) : 0;
        const auto& word = block.Word(kAxisLetters[axis]);
        const std::optional<double>& moved =
            axis == 0 ? reach_.FirstX : axis == 1 ? reach_.FirstY : reach_.TopZ;
        if (word && !moved) reach_.G92BeforeMotion[size_t(axis)] = true;
        parameters_.SetNumbered(
            kG92Offset + axis,
            word ? state_.Position[size_t(axis)] - g5x - Length(*word) : current);
      }
      parameters_.SetNumbered(kG92Enabled, 1);
      return;
    }
    case kG52:
      // A local offset from the work origin; it shares the offsets of G92.
      for (int axis = 0; axis < 3; ++axis) {
        const double current =
            parameters_.Numbered(kG92Enabled) != 0 ? parameters_.Numbered(kG92Offset + axis) : 0;
        const auto& word = block.Word(kAxisLetters[axis]);
        parameters_.SetNumbered(kG92Offset + axis, word ? Length(*word) : current);
      }
      parameters_.SetNumbered(kG92Enabled, 1);
      return;
    case kG92_1:
      for (int axis = 0; axis < 3; ++axis) parameters_.SetNumbered(kG92Offset + axis, 0);
      parameters_.SetNumbered(kG92Enabled, 0);
      return;
    case kG92_2:
      parameters_.SetNumbered(kG92Enabled, 0);
      return;
    default:
      parameters_.SetNumbered(kG92Enabled, 1);
      return;
  }
}

void TInterpreter::SetMotionMode(const TBlock& block) {
  const bool another = std::any_of(block.GCodes.begin(), block.GCodes.end(), [](TGCode code) {
    return code != kG80 && FindGCode(code)->Group == TModalGroup::Motion;
  });
  for (const TGCode code : block.GCodes) {
    if (FindGCode(code)->Group != TModalGroup::Motion || (another && code == kG80)) continue;
    // A canned cycle's depth is sticky only while the same cycle stays on.
    if (code != state_.MotionMode) state_.Cycle.HaveDepth = false;
    state_.MotionMode = code;
  }
}

}  // namespace gcode
