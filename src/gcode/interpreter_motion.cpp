// The motion step of a block: the words of the modal motion mode read into
// straight moves, arcs and canned cycles, and handed to the motion sink.
#include <cmath>
#include <numbers>

#include "gcode/arc_geometry.h"
#include "gcode/canned_cycles.h"
#include "gcode/interpreter.h"
#include "platform/core/ascii_case.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr char kAxisLetters[3] = {'x', 'y', 'z'};
constexpr char kOffsetLetters[3] = {'i', 'j', 'k'};
constexpr int64_t kMaxTurns = 100'000;
constexpr double kMaxCycleRepeats = 100'000;
// What one block may make of the toolpath: the chords that its arc becomes,
// the moves of its cycle with all its pecks and repeats. Far beyond what a
// program of a machine needs, and small enough that a few bytes never take
// minutes to cut; a block beyond it is an error before any of it is made.
constexpr int64_t kMaxBlockMotions = 100'000;

// The chords of the arc at the reader's arc tolerance: what cutting it costs.
double ArcChords(const TArcPath& arc) {
  const double radius = std::max(arc.StartRadius, arc.EndRadius);
  if (radius <= kArcTolerance) return 1;
  return std::ceil(std::fabs(arc.Sweep) / (2 * std::acos(1 - kArcTolerance / radius)));
}

// The moves of a cycle: to the hole, down and back, each peck three moves.
double CycleMotions(const TCannedCycle& cycle, bool pecks) {
  const double perHole = pecks ? 3 + 3 * std::ceil((cycle.R - cycle.Bottom) / cycle.Peck) : 4;
  return perHole * double(cycle.Repeats);
}

std::string TooManyMotions(const std::string& name, double motions) {
  return name + " makes " + shared::FormatShortest(motions) + " motions, more than the " +
         std::to_string(kMaxBlockMotions) + " one block may make";
}

// The arc tolerances of LinuxCNC's interpreter, in the program's units:
// the radii of a centre-format arc may differ by 2 x 0.01 x sqrt(2) mm
// (2 x 0.001 x sqrt(2) in under G20) or by 0.1 % of the radius, never by
// more than 100 times the first; an R may fall 0.00005 in short.
constexpr double kArcAbsoluteMillimetres = 2 * 0.01 * std::numbers::sqrt2;
constexpr double kArcAbsoluteInches = 2 * 0.001 * std::numbers::sqrt2;
constexpr double kArcRelative = 0.001;
constexpr double kArcLimitFactor = 100;
constexpr double kRadiusReachInches = 0.00005;
constexpr double kMillimetresPerInch = 25.4;

TArcTolerance ArcToleranceFor(double unitFactor) {
  const bool inch = unitFactor != 1.0;
  const double absolute = inch ? kArcAbsoluteInches * kMillimetresPerInch : kArcAbsoluteMillimetres;
  return {absolute, kArcRelative, kArcLimitFactor * absolute,
          kRadiusReachInches * kMillimetresPerInch};
}

bool HasAxisWords(const TBlock& block) {
  return block.Has('x') || block.Has('y') || block.Has('z');
}

}  // namespace

TMoveSource TInterpreter::Source() const {
  return {ShownLine(), state_.Tool, {state_.FeedMode, state_.Feed, state_.Spindle}};
}

void TInterpreter::Traverse(const TPoint3D& to) {
  compensation_.Traverse(to, Source());
  state_.Position = {to.x, to.y, to.z};
}

void TInterpreter::Feed(const TPoint3D& to) {
  compensation_.Feed(to, Source());
  state_.Position = {to.x, to.y, to.z};
}

void TInterpreter::RequireFeed(TGCode code) const {
  if (state_.Feed <= 0) Fail(GCodeName(code) + " needs a feed rate: no F word has set one");
}

void TInterpreter::RunMotion(const TBlock& block, bool machineCoordinates) {
  if (state_.MotionMode != kG5_2 && state_.MotionMode != kG5_3) DropOpenNurbs();
  if (state_.MotionMode != kG5) lastCubicArrival_.reset();
  if (!IsCannedCycle(state_.MotionMode)) cycleInitialLevel_.reset();
  switch (state_.MotionMode) {
    case kG80:
      if (HasAxisWords(block))
        Fail("axis words without a motion mode (G0, G1, G2, G3 or a canned cycle)");
      return;
    case kG0:
    case kG1:
      RunLine(block, machineCoordinates);
      return;
    case kG2:
    case kG3:
      RunArc(block);
      return;
    case kG33:
    case kG33_1:
      RunSpindleSynchronised(block);
      return;
    default:
      if (IsCannedCycle(state_.MotionMode)) RunCannedCycle(block);
      if (IsProbe(state_.MotionMode)) RunProbe(block);
      if (IsSpline(state_.MotionMode)) RunSpline(block);
      return;
  }
}

// G33 feeds to the end at K per revolution of the spindle; G33.1 taps to
// the end and comes back out along the same line to where it began.
void TInterpreter::RunSpindleSynchronised(const TBlock& block) {
  if (!HasAxisWords(block)) return;
  const std::string name = GCodeName(state_.MotionMode);
  const auto& k = block.Word('k');
  if (!k || *k <= 0) Fail(name + " needs a distance per revolution K above zero");
  if (state_.MotionMode == kG33_1 && !state_.SpindleTurning)
    Fail("G33.1 needs the spindle turning (M3 or M4)");
  TMoveSource source = Source();
  source.Feed = {TFeedMode::UnitsPerRevolution, Length(*k), state_.Spindle};
  const TPoint3D start = Tip();
  const TPoint3D end = Target(block);
  compensation_.Feed(end, source);
  state_.Position = {end.x, end.y, end.z};
  if (state_.MotionMode == kG33_1) {
    compensation_.Feed(start, source);
    state_.Position = {start.x, start.y, start.z};
  }
}

// A probe stops where it touches, which only the machine knows: the tool
// stays where it is.
void TInterpreter::RunProbe(const TBlock& block) {
  if (!HasAxisWords(block)) return;
  RequireFeed(state_.MotionMode);
  Warn("probing " + GCodeName(state_.MotionMode) + " is not simulated: the tool does not move");
  // The results read as LinuxCNC's interpreter gives them without a
  // machine: the probe touched nothing and ended at its target (program
  // coordinates), so that a loop that probes until #5070 is 0 ends.
  for (int axis = 0; axis < 3; ++axis) {
    const double now = ProgramPosition(axis) / state_.UnitFactor;
    const auto& word = block.Word(kAxisLetters[axis]);
    const double end =
        !word ? now : state_.Distance == TDistanceMode::Incremental ? now + *word : *word;
    parameters_.SetNumbered(kProbePosition + axis, end);
  }
  parameters_.SetNumbered(kProbeTripped, 0);
}

void TInterpreter::RunLine(const TBlock& block, bool machineCoordinates) {
  if (!HasAxisWords(block)) return;
  if (state_.MotionMode == kG1) RequireFeed(kG1);
  TPoint3D target = Tip();
  if (machineCoordinates) {
    for (int axis = 0; axis < 3; ++axis) {
      if (const auto& word = block.Word(kAxisLetters[axis]))
        Coordinate(target, axis) = TipOfMachine(axis, Length(*word));
    }
  } else {
    target = Target(block);
  }
  if (state_.MotionMode == kG0) {
    Traverse(target);
  } else {
    Feed(target);
  }
}

void TInterpreter::RunArc(const TBlock& block) {
  const TGCode code = state_.MotionMode;
  const bool clockwise = code == kG2;
  const std::string name = GCodeName(code);
  RequireFeed(code);
  const TPlaneAxes axes = AxesOf(state_.Plane);
  const TPoint3D start = Tip();
  const TPoint3D end = Target(block);
  if (!InRange(end)) Fail("the motion goes out of range");
  const bool radiusFormat = block.Has('r');
  const char firstOffset = kOffsetLetters[axes.First], secondOffset = kOffsetLetters[axes.Second];
  const bool planeOffsets = block.Has(firstOffset) || block.Has(secondOffset);
  if (block.Has(kOffsetLetters[axes.Normal]))
    Fail(std::string(1, platform::AsciiUpper(kOffsetLetters[axes.Normal])) +
         " is not a centre offset in the plane of " + name);
  if (!radiusFormat && !planeOffsets) {
    if (!HasAxisWords(block)) return;
    Fail(name + " arc has no centre: give its offsets (" +
         std::string{platform::AsciiUpper(firstOffset), platform::AsciiUpper(secondOffset)} +
         ") or R");
  }
  if (radiusFormat && planeOffsets) Fail(name + " arc has both R and centre offsets");

  const double sa = Coordinate(start, axes.First), sb = Coordinate(start, axes.Second);
  const TArcTolerance tolerance = ArcToleranceFor(state_.UnitFactor);
  double ca = 0, cb = 0;
  if (radiusFormat) {
    if (!block.Has(kAxisLetters[axes.First]) && !block.Has(kAxisLetters[axes.Second]))
      Fail(name + " with R needs an end point in its plane");
    const double r = *block.Word('r');
    switch (CentreFromRadius(sa, sb, Coordinate(end, axes.First), Coordinate(end, axes.Second),
                             Length(r), clockwise, tolerance, ca, cb)) {
      case TArcFault::None:
        break;
      case TArcFault::RadiusOutOfRange:
        Fail(name + " radius R is out of range");
      case TArcFault::EndsAtStart:
        Fail(name + " with R ends where it starts; give the centre with offsets for a full circle");
      case TArcFault::RadiusZero:
        Fail(name + " radius R is zero");
      default:
        Fail(name + " radius R" + shared::FormatShortest(r) +
             " is smaller than half the distance to the end point");
    }
  } else {
    const auto& oa = block.Word(firstOffset);
    const auto& ob = block.Word(secondOffset);
    if (state_.ArcDistance == TDistanceMode::Absolute) {
      if (!oa || !ob) Fail(name + " in G90.1 needs both centre coordinates");
      ca = Length(*oa) + WorkOffset(axes.First);
      cb = Length(*ob) + WorkOffset(axes.Second);
    } else {
      ca = sa + (oa ? Length(*oa) : 0);
      cb = sb + (ob ? Length(*ob) : 0);
    }
  }
  int64_t turns = 1;
  if (const auto& p = block.Word('p')) {
    if (std::fabs(*p - std::round(*p)) > 1e-6 || *p < 1)
      Fail(name + " turns P must be a whole number from 1");
    if (*p > double(kMaxTurns))
      Fail(name + " turns P" + shared::FormatShortest(*p) + " is out of range");
    turns = int64_t(std::round(*p));
  }
  TArcPath arc;
  switch (MakeArcPath(axes, clockwise, start, end, ca, cb, turns, tolerance, arc)) {
    case TArcFault::None:
      break;
    case TArcFault::CentreAtStart:
      Fail(name + " arc has radius zero: its centre is its start point");
    case TArcFault::RadiusOutOfRange:
      Fail(name + " arc radius is out of range");
    default: {
      const double r1 = std::hypot(sa - ca, sb - cb);
      const double r2 =
          std::hypot(Coordinate(end, axes.First) - ca, Coordinate(end, axes.Second) - cb);
      const double unit = state_.UnitFactor;
      Fail(name + " radius to the end (" + shared::FormatFixed(r2 / unit, 4) +
           ") differs from radius to the start (" + shared::FormatFixed(r1 / unit, 4) + ")");
    }
  }
  if (const double chords = ArcChords(arc); chords > double(kMaxBlockMotions))
    Fail(TooManyMotions(name + " arc", chords));
  compensation_.Arc(arc, Source());
  state_.Position = {end.x, end.y, end.z};
}

void TInterpreter::RunCannedCycle(const TBlock& block) {
  if (!HasAxisWords(block)) return;
  const TGCode code = state_.MotionMode;
  const std::string name = GCodeName(code);
  if (state_.FeedMode == TFeedMode::InverseTime) Fail(name + " cannot run in inverse time (G93)");
  RequireFeed(code);
  TCannedCycle cycle;
  cycle.Code = code;
  cycle.Axes = AxesOf(state_.Plane);
  const char normalLetter = kAxisLetters[cycle.Axes.Normal];
  const std::string normalName(1, platform::AsciiUpper(normalLetter));

  TCycleWords& words = state_.Cycle;
  if (const auto& r = block.Word('r')) {
    words.R = *r;
    words.HaveR = true;
  }
  if (!words.HaveR) Fail(name + " needs a retract height R");
  if (const auto& depth = block.Word(normalLetter)) {
    words.Depth = *depth;
    words.HaveDepth = true;
  }
  if (!words.HaveDepth) Fail(name + " needs a depth " + normalName);
  if (const auto& q = block.Word('q')) words.Q = *q;
  if (const auto& p = block.Word('p')) {
    if (*p < 0) Fail(name + " dwell P must not be negative");
    words.P = *p;
  }
  const bool pecks = code == kG73 || code == kG83;
  if (pecks && (!block.Has('q') && words.Q <= 0)) Fail(name + " needs a peck depth Q");
  if (pecks && words.Q <= 0) Fail(name + " peck depth Q must be above zero");
  if (const auto& l = block.Word('l')) {
    if (*l < 1 || std::fabs(*l - std::round(*l)) > 1e-6)
      Fail(name + " repeats L must be a whole number from 1");
    if (*l > kMaxCycleRepeats)
      Fail(name + " repeats L" + shared::FormatShortest(*l) + " is out of range");
    cycle.Repeats = int64_t(std::round(*l));
  }

  const bool incremental = state_.Distance == TDistanceMode::Incremental;
  if (!cycleInitialLevel_) cycleInitialLevel_ = ProgramPosition(cycle.Axes.Normal);
  const double oldHeight = *cycleInitialLevel_;
  cycle.InitialLevel = oldHeight;
  cycle.R = incremental ? oldHeight + Length(words.R) : Length(words.R);
  cycle.Bottom = incremental ? cycle.R + Length(words.Depth) : Length(words.Depth);
  if (cycle.R < cycle.Bottom) Fail(name + " retract height R is below the depth " + normalName);
  cycle.Clear = state_.Retract == TRetractMode::OldZ ? std::max(oldHeight, cycle.R) : cycle.R;
  cycle.Peck = Length(words.Q);
  if (pecks && (cycle.R - cycle.Bottom) / cycle.Peck > kMaxPecks)
    Fail(name + " peck depth Q is too small for the depth of the hole");
  if (const double motions = CycleMotions(cycle, pecks); motions > double(kMaxBlockMotions))
    Fail(TooManyMotions(name, motions));
  cycle.DwellSeconds = words.P;
  cycle.WorkOffset = WorkOffsets();
  cycle.Distance = state_.Distance;
  if (const auto& w = block.Word(kAxisLetters[cycle.Axes.First])) cycle.First = Length(*w);
  if (const auto& w = block.Word(kAxisLetters[cycle.Axes.Second])) cycle.Second = Length(*w);
  // Incremental polar words step about the origin again at each repeat (a
  // bolt circle as G91 G81 ... ^60 L6), as LinuxCNC's interpreter reads them:
  // the cycle then runs once per repeat, its heights those of the first.
  const bool polarRepeats = incremental && block.HasPolar() && cycle.Repeats > 1;
  const int64_t passes = polarRepeats ? cycle.Repeats : 1;
  if (polarRepeats) cycle.Repeats = 1;

  const int normal = cycle.Axes.Normal;
  NoteReach(normal, cycle.R + cycle.WorkOffset[size_t(normal)]);
  NoteReach(normal, cycle.Bottom + cycle.WorkOffset[size_t(normal)]);
  for (const int axis : {cycle.Axes.First, cycle.Axes.Second}) {
    const std::optional<double>& word = axis == cycle.Axes.First ? cycle.First : cycle.Second;
    if (word)
      NoteReach(axis, incremental ? state_.Position[size_t(axis)] + *word
                                  : *word + cycle.WorkOffset[size_t(axis)]);
  }
  for (int64_t pass = 0; pass < passes; ++pass) {
    if (pass > 0) {
      TBlock again = block;
      again.Words[size_t('x' - 'a')].reset();
      again.Words[size_t('y' - 'a')].reset();
      const TBlock next = WithPolarEnd(again);
      cycle.First.reset();
      cycle.Second.reset();
      if (const auto& w = next.Word(kAxisLetters[cycle.Axes.First])) cycle.First = Length(*w);
      if (const auto& w = next.Word(kAxisLetters[cycle.Axes.Second])) cycle.Second = Length(*w);
    }
    TPoint3D tip = Tip();
    MoveCannedCycle(cycle, tip, compensation_, Source());
    state_.Position = {tip.x, tip.y, tip.z};
  }
}

}  // namespace gcode
