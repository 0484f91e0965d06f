// The block loop of TInterpreter, and the parameters it gives to the
// expressions of the program.
#include "gcode/interpreter.h"

#include <cmath>
#include <string_view>

#include "platform/core/ascii_case.h"

namespace gcode {

TInterpreter::TInterpreter(const TProgramLines& lines, TMotionSink& sink,
                           const TMachineStart& machine, int64_t maxBlocks,
                           TToolDiameter diameterOf)
    : lines_(lines),
      flow_(lines.Flow()),
      oWords_(flow_, parameters_, *this, cursor_, maxBlocks),
      compensation_(sink, machine.Start),
      diameterOf_(std::move(diameterOf)),
      safeHeight_(machine.SafeHeight),
      maxBlocks_(maxBlocks) {
  state_.Position = {machine.Start.x, machine.Start.y, machine.Start.z};
}

void TInterpreter::Fail(const std::string& message) const {
  throw EGcodeError{cursor_.Current + 1, message};
}

void TInterpreter::Warn(const std::string& message) {
  if (warnings_.size() >= kMaxWarnings) {
    ++suppressedWarnings_;
    if (suppressedWarnings_ == 1)
      warnings_.push_back(
          {TSeverity::Warning, 0,
           "more warnings follow; only the first " + std::to_string(kMaxWarnings) + " are shown"});
    return;
  }
  warnings_.push_back(
      {TSeverity::Warning, ShownLine(), ShownMessage(cursor_.Current, message)});
}

int32_t TInterpreter::ShownLine() const {
  if (cursor_.Current < lines_.Count()) return cursor_.Current + 1;
  for (int32_t level = oWords_.CallLevel() - 1; level >= 0; --level) {
    const int32_t call = oWords_.CallLine(level);
    if (call < lines_.Count()) return call + 1;
  }
  return 0;
}

std::string TInterpreter::ShownMessage(int32_t index, const std::string& message) const {
  const std::string place = lines_.FilePlace(index);
  return place.empty() ? message : place + ": " + message;
}

void TInterpreter::CountBlock() {
  if (++blocks_ <= maxBlocks_) return;
  std::string message = "the program runs more than " + std::to_string(maxBlocks_) + " blocks";
  if (const int32_t loop = oWords_.LastLoop(); loop >= 0) {
    message += ": the loop " + StatementName(flow_.At(loop)->Statement) + " on line " +
               std::to_string(loop + 1) + " does not end";
  }
  Fail(message);
}

void TInterpreter::Run() {
  try {
    RunLines();
  } catch (const EGcodeError& error) {
    if (error.Line <= lines_.Count()) throw;
    // A line of a subroutine file.
    throw EGcodeError{ShownLine(), ShownMessage(error.Line - 1, error.Message)};
  }
}

void TInterpreter::RunLines() {
  // A program that opens with "%" ends at the next "%".
  bool seenOpening = false;
  TProgramLines::TPlace place = lines_.Beginning();
  TLexedLine line;
  cursor_.Next = 0;
  while (!ended_ && lines_.Runs(cursor_.Next)) {
    cursor_.Current = cursor_.Next++;
    lines_.Read(cursor_.Current, place, line);
    if (line.Percent) {
      if (lines_.Delimited() && seenOpening) break;
      seenOpening = true;
      continue;
    }
    if (line.Code.empty()) continue;
    CountBlock();
    if (const TFlowLine* flow = flow_.At(cursor_.Current)) {
      if (flow->Statement.Keyword == TOKeyword::None) {
        Warn("program number " + QuotedInput(platform::AsciiUpperCase(flow->Statement.Label)) +
             " skipped");
        continue;
      }
      const int32_t level = oWords_.CallLevel();
      oWords_.Run(*flow);
      FollowCallLevel(level);
      continue;
    }
    RunBlock(ReadBlock(line.Code, *this, cursor_.Current + 1));
  }
  // M2 or M30 in a subroutine ends the program there, as in LinuxCNC; only
  // a run that stops without one inside a subroutine (at a closing "%") is
  // an error.
  if (const int32_t sub = oWords_.OpenSub(); sub >= 0 && !ended_) {
    cursor_.Current = sub;
    Fail("the program ends inside the subroutine " + QuotedInput(flow_.At(sub)->Statement.Label));
  }
  DropOpenNurbs();
  compensation_.Flush();
}

double TInterpreter::NumberedParameter(int32_t index) {
  if (index < 1 || index > kLastNumberedParameter)
    Fail("parameter number #" + std::to_string(index) + " is out of range");
  if (index >= kCurrentPosition && index < kCurrentPosition + 3)
    return ProgramPosition(index - kCurrentPosition) / state_.UnitFactor;
  if (index == kCurrentTool) return state_.Tool;
  if (index == kCurrentToolDiameter) return SpindleToolDiameter() / state_.UnitFactor;
  return parameters_.Numbered(index);
}

// #5410: the default shape counts for a tool without one, as the cut and
// compensation take it, so a program that sets its entry moves apart by
// the tool's size places them as compensation will reach them.
double TInterpreter::SpindleToolDiameter() const {
  const std::optional<double> diameter = diameterOf_ ? diameterOf_(state_.Tool) : std::nullopt;
  return diameter.value_or(kDefaultDiameter);
}

double TInterpreter::NamedParameter(const std::string& name) {
  double value = 0;
  if (parameters_.FindNamed(name, value)) return value;
  using TRead = double (*)(const TInterpreter&);
  struct TPredefined {
    std::string_view Name;
    TRead Read;
  };
  using I = TInterpreter;
  static const TPredefined kPredefined[] = {
      {"_x", [](const I& i) { return i.ProgramPosition(0) / i.state_.UnitFactor; }},
      {"_y", [](const I& i) { return i.ProgramPosition(1) / i.state_.UnitFactor; }},
      {"_z", [](const I& i) { return i.ProgramPosition(2) / i.state_.UnitFactor; }},
      {"_abs_x",
       [](const I& i) { return i.MachineOf(0, i.state_.Position[0]) / i.state_.UnitFactor; }},
      {"_abs_y",
       [](const I& i) { return i.MachineOf(1, i.state_.Position[1]) / i.state_.UnitFactor; }},
      {"_abs_z",
       [](const I& i) { return i.MachineOf(2, i.state_.Position[2]) / i.state_.UnitFactor; }},
      {"_line", [](const I& i) { return double(i.cursor_.Current + 1); }},
      {"_metric", [](const I& i) { return i.state_.UnitFactor == 1.0 ? 1.0 : 0.0; }},
      {"_imperial", [](const I& i) { return i.state_.UnitFactor == 1.0 ? 0.0 : 1.0; }},
      {"_absolute",
       [](const I& i) { return i.state_.Distance == TDistanceMode::Absolute ? 1.0 : 0.0; }},
      {"_incremental",
       [](const I& i) { return i.state_.Distance == TDistanceMode::Incremental ? 1.0 : 0.0; }},
      {"_feed",
       [](const I& i) {
         return i.state_.FeedMode == TFeedMode::InverseTime ? i.state_.Feed
                                                            : i.state_.Feed / i.state_.UnitFactor;
       }},
      {"_rpm", [](const I& i) { return i.state_.Spindle; }},
      {"_current_tool", [](const I& i) { return double(i.state_.Tool); }},
      {"_selected_tool", [](const I& i) { return double(i.state_.SelectedTool); }},
      {"_value", [](const I& i) { return i.oWords_.LastValue(); }},
      {"_value_returned", [](const I& i) { return i.oWords_.ValueReturned() ? 1.0 : 0.0; }},
      {"_call_level", [](const I& i) { return double(i.oWords_.CallLevel()); }},
      {"_motion_mode", [](const I& i) { return double(i.state_.MotionMode); }},
      {"_plane", [](const I& i) { return double(PlaneCode(i.state_.Plane)); }},
      {"_coord_system",
       [](const I& i) {
         const int system = i.parameters_.ActiveCoordinateSystem();
         return double(system <= 6 ? kG54 + (system - 1) * 10 : kG59 + (system - 6));
       }},
      {"_tool_offset", [](const I& i) { return i.state_.ToolLengthOn ? 1.0 : 0.0; }},
      // Each is 1 while its own mode is in force: _retract_r_plane under G99,
      // _retract_old_z under G98 (as LinuxCNC's interpreter gives them).
      {"_retract_r_plane",
       [](const I& i) { return i.state_.Retract == TRetractMode::RPlane ? 1.0 : 0.0; }},
      {"_retract_old_z",
       [](const I& i) { return i.state_.Retract == TRetractMode::OldZ ? 1.0 : 0.0; }},
      {"_ijk_absolute_mode",
       [](const I& i) { return i.state_.ArcDistance == TDistanceMode::Absolute ? 1.0 : 0.0; }},
      {"_inverse_time",
       [](const I& i) { return i.state_.FeedMode == TFeedMode::InverseTime ? 1.0 : 0.0; }},
      {"_units_per_minute",
       [](const I& i) { return i.state_.FeedMode == TFeedMode::InverseTime ? 0.0 : 1.0; }},
  };
  for (const TPredefined& p : kPredefined) {
    if (name == p.Name) return p.Read(*this);
  }
  Fail("undefined parameter #<" + QuotedInput(name) + ">");
}

bool TInterpreter::NamedParameterExists(const std::string& name) {
  double value = 0;
  return parameters_.FindNamed(name, value);
}

}  // namespace gcode
