#include "gcode/o_words.h"

#include <cmath>

#include "gcode/gcode_error.h"

namespace gcode {

TOWordRunner::TOWordRunner(const TControlFlow& flow, TParameters& parameters, TValueContext& values,
                           TRunCursor& cursor, int64_t maxBlocks)
    : flow_(flow),
      parameters_(parameters),
      values_(values),
      cursor_(cursor),
      maxBlocks_(maxBlocks) {}

void TOWordRunner::Fail(const std::string& message) const {
  throw EGcodeError{cursor_.Current + 1, message};
}

void TOWordRunner::Run(const TFlowLine& flow) {
  switch (flow.Statement.Keyword) {
    case TOKeyword::Sub:
      return RunSub(flow);
    case TOKeyword::EndSub:
    case TOKeyword::Return:
      return RunReturn(flow);
    case TOKeyword::Call:
      return RunCall(flow);
    case TOKeyword::If:
      return RunIf(flow);
    case TOKeyword::ElseIf:
    case TOKeyword::Else:
      return RunBranchEnd(flow);
    case TOKeyword::While:
      return RunWhile(flow);
    case TOKeyword::EndWhile:
      return RunEndWhile(flow);
    case TOKeyword::Repeat:
      return RunRepeat(flow);
    case TOKeyword::EndRepeat:
      return RunEndRepeat(flow);
    case TOKeyword::Break:
      return RunBreak(flow);
    case TOKeyword::Continue:
      return RunContinue(flow);
    case TOKeyword::EndIf:
    case TOKeyword::Do:
    case TOKeyword::None:
      return;
  }
}

std::vector<double> TOWordRunner::Arguments(int32_t index, const TOStatement& statement) {
  return ReadOArguments(flow_.At(index)->Code, statement, values_, index + 1);
}

bool TOWordRunner::Condition(int32_t index) {
  // The condition is read as its own line's, for its messages and #<_line>.
  const int32_t saved = cursor_.Current;
  cursor_.Current = index;
  const TFlowLine& flow = *flow_.At(index);
  const std::vector<double> values = Arguments(index, flow.Statement);
  if (values.size() != 1) Fail(StatementName(flow.Statement) + " needs one condition in [ ]");
  cursor_.Current = saved;
  return values.front() != 0;
}

void TOWordRunner::RunSub(const TFlowLine& flow) {
  // A definition met in the flow is passed over.
  cursor_.Next = flow.Partner + 1;
}

void TOWordRunner::RunReturn(const TFlowLine& flow) {
  if (calls_.empty()) Fail(StatementName(flow.Statement) + " outside a call");
  const std::vector<double> values = Arguments(cursor_.Current, flow.Statement);
  valueReturned_ = !values.empty();
  lastValue_ = valueReturned_ ? values.front() : 0;
  parameters_.EndCall();
  cursor_.Next = calls_.back().ReturnTo;
  calls_.pop_back();
}

void TOWordRunner::RunCall(const TFlowLine& flow) {
  const TOStatement& statement = flow.Statement;
  const int32_t sub = flow_.FindSub(statement.Label);
  if (sub < 0) {
    const std::string why = flow_.MissingReason(statement.Label);
    Fail("subroutine " + QuotedInput(statement.Label) + " is not defined" +
         (why.empty() ? "" : " (" + why + ")"));
  }
  const std::vector<double> values = Arguments(cursor_.Current, statement);
  if (values.size() > size_t(kCallArguments))
    Fail(StatementName(statement) + " has more than " + std::to_string(kCallArguments) +
         " arguments");
  if (int32_t(calls_.size()) >= kMaxCallDepth)
    Fail("calls of " + QuotedInput(statement.Label) + " nest deeper than " +
         std::to_string(kMaxCallDepth));
  calls_.push_back({cursor_.Next, sub, {}});
  parameters_.BeginCall(values);
  valueReturned_ = false;
  cursor_.Next = sub + 1;
}

void TOWordRunner::RunIf(const TFlowLine& flow) {
  if (Condition(cursor_.Current)) return;
  for (const int32_t branch : flow.Branches) {
    const TFlowLine& other = *flow_.At(branch);
    if (other.Statement.Keyword == TOKeyword::Else || Condition(branch)) {
      cursor_.Next = branch + 1;
      return;
    }
  }
  cursor_.Next = flow.Partner + 1;
}

void TOWordRunner::RunBranchEnd(const TFlowLine& flow) {
  // The end of a branch that ran: on past the endif.
  cursor_.Next = flow_.At(flow.Partner)->Partner + 1;
}

void TOWordRunner::RunWhile(const TFlowLine& flow) {
  if (flow.ClosesDo) {
    if (Condition(cursor_.Current)) {
      lastLoop_ = flow.Partner;
      cursor_.Next = flow.Partner + 1;
    }
    return;
  }
  if (!Condition(cursor_.Current)) cursor_.Next = flow.Partner + 1;
}

void TOWordRunner::RunEndWhile(const TFlowLine& flow) {
  lastLoop_ = flow.Partner;
  cursor_.Next = flow.Partner;
}

void TOWordRunner::RunRepeat(const TFlowLine& flow) {
  const std::vector<double> values = Arguments(cursor_.Current, flow.Statement);
  if (values.size() != 1) Fail(StatementName(flow.Statement) + " needs a count in [ ]");
  const double count = std::round(values.front());
  TRepeats& repeats = Repeats();
  const int32_t line = cursor_.Current;
  std::erase_if(repeats, [&](const auto& r) { return r.first == line; });
  if (count < 1) {
    cursor_.Next = flow.Partner + 1;
    return;
  }
  repeats.emplace_back(line, count > double(maxBlocks_) ? maxBlocks_ + 1 : int64_t(count));
}

void TOWordRunner::RunEndRepeat(const TFlowLine& flow) {
  TRepeats& repeats = Repeats();
  for (auto it = repeats.begin(); it != repeats.end(); ++it) {
    if (it->first != flow.Partner) continue;
    if (--it->second > 0) {
      lastLoop_ = flow.Partner;
      cursor_.Next = flow.Partner + 1;
    } else {
      repeats.erase(it);
    }
    return;
  }
}

void TOWordRunner::RunBreak(const TFlowLine& flow) {
  const TFlowLine& loop = *flow_.At(flow.Partner);
  if (loop.Statement.Keyword == TOKeyword::Repeat)
    std::erase_if(Repeats(), [&](const auto& r) { return r.first == flow.Partner; });
  cursor_.Next = loop.Partner + 1;
}

void TOWordRunner::RunContinue(const TFlowLine& flow) {
  const TFlowLine& loop = *flow_.At(flow.Partner);
  lastLoop_ = flow.Partner;
  // A while tests again; a do and a repeat go to their closing line.
  cursor_.Next = loop.Statement.Keyword == TOKeyword::While ? flow.Partner : loop.Partner;
}

}  // namespace gcode
