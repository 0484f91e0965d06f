// The run loop and the O-word control flow of TInterpreter.
#include "gcode/interpreter.h"

#include <cmath>

#include "gcode/number_text.h"

namespace gcode {

namespace {

std::vector<std::string> CodeOf(const std::vector<TLexedLine>& lines) {
  std::vector<std::string> code;
  code.reserve(lines.size());
  for (const TLexedLine& line : lines) code.push_back(line.Code);
  return code;
}

}  // namespace

TInterpreter::TInterpreter(const std::vector<TLexedLine>& lines, int64_t maxBlocks)
    : lines_(lines), code_(CodeOf(lines)), flow_(code_), maxBlocks_(maxBlocks) {}

void TInterpreter::Fail(const std::string& message) const { throw EGcodeError{current_ + 1, message}; }

void TInterpreter::Warn(const std::string& message) {
  if (warnings_.size() >= kMaxWarnings) {
    ++suppressedWarnings_;
    if (suppressedWarnings_ == 1)
      warnings_.push_back({TSeverity::Warning, 0, "more warnings follow; only the first " +
                                                      std::to_string(kMaxWarnings) + " are shown"});
    return;
  }
  warnings_.push_back({TSeverity::Warning, current_ + 1, message});
}

void TInterpreter::CountBlock() {
  if (++totals_.Blocks <= maxBlocks_) return;
  std::string message = "the program runs more than " + std::to_string(maxBlocks_) + " blocks";
  if (lastLoop_ >= 0) {
    message += ": the loop " + StatementName(flow_.At(lastLoop_)->Statement) + " on line " +
               std::to_string(lastLoop_ + 1) + " does not end";
  }
  Fail(message);
}

void TInterpreter::Run() {
  // A program that opens with "%" ends at the next "%".
  bool opened = false;
  for (const TLexedLine& line : lines_) {
    if (line.Percent) opened = true;
    if (line.Percent || !line.Code.empty()) break;
  }
  bool seenOpening = false;
  int32_t next = 0;
  while (!ended_ && next < int32_t(lines_.size())) {
    current_ = next++;
    const TLexedLine& line = lines_[size_t(current_)];
    if (line.Percent) {
      if (opened && seenOpening) break;
      seenOpening = true;
      continue;
    }
    if (line.Code.empty()) continue;
    CountBlock();
    if (const TFlowLine* flow = flow_.At(current_)) {
      RunOWord(*flow, next);
      continue;
    }
    const TBlock block = ReadBlock(line.Code, *this, current_ + 1);
    RunBlock(block);
  }
  if (!calls_.empty()) {
    current_ = calls_.back().Sub;
    Fail("the program ends inside the subroutine " + flow_.At(calls_.back().Sub)->Statement.Label);
  }
}

bool TInterpreter::Condition(int32_t index) {
  const int32_t saved = current_;
  current_ = index;
  const TFlowLine& flow = *flow_.At(index);
  const std::vector<double> values = ReadOArguments(code_[size_t(index)], flow.Statement, *this, index + 1);
  if (values.size() != 1) Fail(StatementName(flow.Statement) + " needs one condition in [ ]");
  current_ = saved;
  return values.front() != 0;
}

void TInterpreter::EndCall(int32_t index, int32_t& next, bool hasValue, double value) {
  (void)index;
  lastValue_ = hasValue ? value : 0;
  valueReturned_ = hasValue;
  parameters_.EndCall();
  next = calls_.back().ReturnTo;
  calls_.pop_back();
}

void TInterpreter::RunOWord(const TFlowLine& flow, int32_t& next) {
  const TOStatement& statement = flow.Statement;
  auto& repeats = calls_.empty() ? topRepeats_ : calls_.back().Repeats;
  auto arguments = [&] { return ReadOArguments(code_[size_t(current_)], statement, *this, current_ + 1); };
  auto loopEnd = [&](int32_t loop) {
    const TFlowLine& opener = *flow_.At(loop);
    return opener.Partner + 1;
  };
  switch (statement.Keyword) {
    case TOKeyword::Sub:
      // A definition met in the flow is passed over.
      next = flow.Partner + 1;
      return;
    case TOKeyword::EndSub:
    case TOKeyword::Return: {
      if (calls_.empty()) Fail(StatementName(statement) + " outside a call");
      const std::vector<double> values = arguments();
      EndCall(current_, next, !values.empty(), values.empty() ? 0 : values.front());
      return;
    }
    case TOKeyword::Call: {
      const int32_t sub = flow_.FindSub(statement.Label);
      if (sub < 0) Fail("subroutine " + statement.Label + " is not defined");
      const std::vector<double> values = arguments();
      if (values.size() > size_t(kCallArguments))
        Fail(StatementName(statement) + " has more than " + std::to_string(kCallArguments) + " arguments");
      if (int32_t(calls_.size()) >= kMaxCallDepth)
        Fail("calls of " + statement.Label + " nest deeper than " + std::to_string(kMaxCallDepth));
      calls_.push_back({next, sub, {}});
      parameters_.BeginCall(values);
      valueReturned_ = false;
      next = sub + 1;
      return;
    }
    case TOKeyword::If: {
      if (Condition(current_)) return;
      for (const int32_t branch : flow.Branches) {
        const TFlowLine& other = *flow_.At(branch);
        if (other.Statement.Keyword == TOKeyword::Else || Condition(branch)) {
          next = branch + 1;
          return;
        }
      }
      next = flow.Partner + 1;
      return;
    }
    case TOKeyword::ElseIf:
    case TOKeyword::Else:
      // The end of a branch that ran: on past the endif.
      next = flow_.At(flow.Partner)->Partner + 1;
      return;
    case TOKeyword::EndIf:
      return;
    case TOKeyword::While:
      if (flow.ClosesDo) {
        if (Condition(current_)) {
          lastLoop_ = flow.Partner;
          next = flow.Partner + 1;
        }
        return;
      }
      if (!Condition(current_)) next = flow.Partner + 1;
      return;
    case TOKeyword::EndWhile:
      lastLoop_ = flow.Partner;
      next = flow.Partner;
      return;
    case TOKeyword::Do:
      return;
    case TOKeyword::Repeat: {
      const std::vector<double> values = arguments();
      if (values.size() != 1) Fail(StatementName(statement) + " needs a count in [ ]");
      const double count = std::round(values.front());
      std::erase_if(repeats, [&](const auto& r) { return r.first == current_; });
      if (count < 1) {
        next = flow.Partner + 1;
        return;
      }
      repeats.emplace_back(current_, count > double(maxBlocks_) ? maxBlocks_ + 1 : int64_t(count));
      return;
    }
    case TOKeyword::EndRepeat: {
      for (auto it = repeats.begin(); it != repeats.end(); ++it) {
        if (it->first != flow.Partner) continue;
        if (--it->second > 0) {
          lastLoop_ = flow.Partner;
          next = flow.Partner + 1;
        } else {
          repeats.erase(it);
        }
        return;
      }
      return;
    }
    case TOKeyword::Break: {
      const TFlowLine& loop = *flow_.At(flow.Partner);
      if (loop.Statement.Keyword == TOKeyword::Repeat)
        std::erase_if(repeats, [&](const auto& r) { return r.first == flow.Partner; });
      next = loopEnd(flow.Partner);
      return;
    }
    case TOKeyword::Continue: {
      const TFlowLine& loop = *flow_.At(flow.Partner);
      lastLoop_ = flow.Partner;
      // A while tests again; a do and a repeat go to their closing line.
      next = loop.Statement.Keyword == TOKeyword::While ? flow.Partner : loop.Partner;
      return;
    }
    case TOKeyword::None:
      return;
  }
}

double TInterpreter::NumberedParameter(int32_t index) {
  if (index < 1 || index > kLastNumberedParameter)
    Fail("parameter number #" + std::to_string(index) + " is out of range");
  if (index >= 5420 && index <= 5422) return ProgramPosition(index - 5420) / unitFactor_;
  if (index == 5400) return tool_;
  return parameters_.Numbered(index);
}

namespace {

struct TPredefined {
  const char* Name;
  int Id;
};

}  // namespace

double TInterpreter::NamedParameter(const std::string& name) {
  double value = 0;
  if (parameters_.FindNamed(name, value)) return value;
  static const TPredefined kPredefined[] = {
      {"_x", 0}, {"_y", 1}, {"_z", 2}, {"_abs_x", 3}, {"_abs_y", 4}, {"_abs_z", 5},
      {"_line", 6}, {"_metric", 7}, {"_imperial", 8}, {"_absolute", 9}, {"_incremental", 10},
      {"_feed", 11}, {"_rpm", 12}, {"_current_tool", 13}, {"_selected_tool", 14}, {"_value", 15},
      {"_value_returned", 16}, {"_call_level", 17}, {"_motion_mode", 18}, {"_plane", 19},
      {"_coord_system", 20}, {"_tool_offset", 21}, {"_retract_r_plane", 22}, {"_retract_old_z", 23},
      {"_ijk_absolute_mode", 24}, {"_inverse_time", 25}, {"_units_per_minute", 26},
  };
  for (const TPredefined& p : kPredefined) {
    if (name != p.Name) continue;
    switch (p.Id) {
      case 0: case 1: case 2: return ProgramPosition(p.Id) / unitFactor_;
      case 3: case 4: case 5: return (tip_[size_t(p.Id - 3)] + toolLength_[size_t(p.Id - 3)]) / unitFactor_;
      case 6: return current_ + 1;
      case 7: return unitFactor_ == 1.0 ? 1 : 0;
      case 8: return unitFactor_ == 1.0 ? 0 : 1;
      case 9: return incremental_ ? 0 : 1;
      case 10: return incremental_ ? 1 : 0;
      case 11: return inverseTime_ ? feed_ : feed_ / unitFactor_;
      case 12: return spindle_;
      case 13: return tool_;
      case 14: return selectedTool_;
      case 15: return lastValue_;
      case 16: return valueReturned_ ? 1 : 0;
      case 17: return double(calls_.size());
      case 18: return motionMode_ < 0 ? 800 : motionMode_;
      case 19: return double(int(plane_));
      case 20: {
        const int system = int(parameters_.Numbered(kActiveCoordinateSystem));
        return system <= 6 ? 530 + system * 10 : 590 + (system - 6);
      }
      case 21: return toolLengthOn_ ? 1 : 0;
      case 22: return retractToOldZ_ ? 1 : 0;
      case 23: return retractToOldZ_ ? 0 : 1;
      case 24: return arcCentreAbsolute_ ? 1 : 0;
      case 25: return inverseTime_ ? 1 : 0;
      case 26: return inverseTime_ ? 0 : 1;
    }
  }
  Fail("undefined parameter #<" + name + ">");
}

bool TInterpreter::NamedParameterExists(const std::string& name) {
  double value = 0;
  return parameters_.FindNamed(name, value);
}

}  // namespace gcode
