#include "gcode/control_flow.h"

#include "gcode/gcode_error.h"

namespace gcode {

namespace {

std::string_view KeywordName(TOKeyword keyword) {
  switch (keyword) {
    case TOKeyword::Sub:
      return "sub";
    case TOKeyword::EndSub:
      return "endsub";
    case TOKeyword::Call:
      return "call";
    case TOKeyword::Return:
      return "return";
    case TOKeyword::If:
      return "if";
    case TOKeyword::ElseIf:
      return "elseif";
    case TOKeyword::Else:
      return "else";
    case TOKeyword::EndIf:
      return "endif";
    case TOKeyword::While:
      return "while";
    case TOKeyword::EndWhile:
      return "endwhile";
    case TOKeyword::Do:
      return "do";
    case TOKeyword::Repeat:
      return "repeat";
    case TOKeyword::EndRepeat:
      return "endrepeat";
    case TOKeyword::Break:
      return "break";
    case TOKeyword::Continue:
      return "continue";
    case TOKeyword::None:
      break;
  }
  return "";
}

bool IsLoop(TOKeyword keyword) {
  return keyword == TOKeyword::While || keyword == TOKeyword::Do || keyword == TOKeyword::Repeat;
}

std::string_view CloserOf(TOKeyword keyword) {
  switch (keyword) {
    case TOKeyword::Sub:
      return "endsub";
    case TOKeyword::If:
      return "endif";
    case TOKeyword::While:
      return "endwhile";
    case TOKeyword::Do:
      return "while";
    case TOKeyword::Repeat:
      return "endrepeat";
    default:
      return "";
  }
}

}  // namespace

std::string StatementName(const TOStatement& statement) {
  return QuotedInput(statement.Label) + " " + std::string(KeywordName(statement.Keyword));
}

namespace {

[[noreturn]] void FailOn(int32_t index, const std::string& message) {
  throw EGcodeError{index + 1, message};
}

}  // namespace

TFlowLine& TControlFlow::Innermost(int32_t index, const TOStatement& statement, TOKeyword opener) {
  if (open_.empty())
    FailOn(index, StatementName(statement) + " has no " + std::string(KeywordName(opener)));
  TFlowLine& top = lines_[open_.back()];
  if (top.Statement.Keyword != opener || top.Statement.Label != statement.Label)
    FailOn(index, StatementName(statement) + " does not match " + StatementName(top.Statement) +
                      " on line " + std::to_string(open_.back() + 1));
  return top;
}

void TControlFlow::Add(int32_t index, std::string code, size_t offset, size_t nextOffset) {
  if (lines_.size() >= kMaxOWordLines)
    FailOn(index, "the program has more than " + std::to_string(kMaxOWordLines) + " O-word lines");
  TFlowLine flow;
  flow.Statement = ReadOStatement(code, index + 1);
  flow.Code = std::move(code);
  flow.Offset = offset;
  flow.NextOffset = nextOffset;
  const TOStatement& statement = flow.Statement;
  switch (statement.Keyword) {
    case TOKeyword::Sub:
      for (const int32_t o : open_) {
        if (lines_[o].Statement.Keyword == TOKeyword::Sub)
          FailOn(index, StatementName(statement) + " inside " + StatementName(lines_[o].Statement));
      }
      if (subs_.count(statement.Label))
        FailOn(index, "subroutine " + QuotedInput(statement.Label) + " is defined twice");
      subs_[statement.Label] = index;
      open_.push_back(index);
      break;
    case TOKeyword::If:
    case TOKeyword::Do:
    case TOKeyword::Repeat:
      open_.push_back(index);
      break;
    case TOKeyword::While:
      if (!open_.empty() && lines_[open_.back()].Statement.Keyword == TOKeyword::Do &&
          lines_[open_.back()].Statement.Label == statement.Label) {
        flow.ClosesDo = true;
        flow.Partner = open_.back();
        lines_[open_.back()].Partner = index;
        open_.pop_back();
      } else {
        open_.push_back(index);
      }
      break;
    case TOKeyword::EndSub:
    case TOKeyword::EndIf:
    case TOKeyword::EndWhile:
    case TOKeyword::EndRepeat: {
      const TOKeyword opener = statement.Keyword == TOKeyword::EndSub     ? TOKeyword::Sub
                               : statement.Keyword == TOKeyword::EndIf    ? TOKeyword::If
                               : statement.Keyword == TOKeyword::EndWhile ? TOKeyword::While
                                                                          : TOKeyword::Repeat;
      TFlowLine& top = Innermost(index, statement, opener);
      top.Partner = index;
      flow.Partner = open_.back();
      open_.pop_back();
      break;
    }
    case TOKeyword::ElseIf:
    case TOKeyword::Else: {
      TFlowLine& top = Innermost(index, statement, TOKeyword::If);
      if (!top.Branches.empty() && lines_[top.Branches.back()].Statement.Keyword == TOKeyword::Else)
        FailOn(index,
               StatementName(statement) + " after " + QuotedInput(statement.Label) + " else");
      top.Branches.push_back(index);
      flow.Partner = open_.back();
      break;
    }
    case TOKeyword::Break:
    case TOKeyword::Continue: {
      for (auto it = open_.rbegin(); it != open_.rend(); ++it) {
        const TOStatement& candidate = lines_[*it].Statement;
        if (IsLoop(candidate.Keyword) && candidate.Label == statement.Label) {
          flow.Partner = *it;
          break;
        }
      }
      if (flow.Partner < 0)
        FailOn(index, StatementName(statement) + " is not inside a loop " + statement.Label);
      break;
    }
    case TOKeyword::Return: {
      // A return leaves the subroutine it stands in, whatever its label:
      // programs label it with the if or loop around it, as LinuxCNC's
      // interpreter allows.
      for (const int32_t o : open_) {
        if (lines_[o].Statement.Keyword == TOKeyword::Sub) flow.Partner = o;
      }
      if (flow.Partner < 0) FailOn(index, StatementName(statement) + " is not inside a subroutine");
      break;
    }
    case TOKeyword::Call:
    case TOKeyword::None:
      break;
  }
  lines_[index] = std::move(flow);
}

void TControlFlow::Finish() const {
  if (open_.empty()) return;
  const TFlowLine& top = lines_.at(open_.back());
  FailOn(open_.back(),
         StatementName(top.Statement) + " has no " + std::string(CloserOf(top.Statement.Keyword)));
}

std::optional<size_t> TControlFlow::OffsetOf(int32_t index) const {
  if (const auto line = lines_.find(index); line != lines_.end()) return line->second.Offset;
  if (const auto before = lines_.find(index - 1); before != lines_.end())
    return before->second.NextOffset;
  return std::nullopt;
}

const TFlowLine* TControlFlow::At(int32_t index) const {
  const auto found = lines_.find(index);
  return found == lines_.end() ? nullptr : &found->second;
}

std::vector<std::pair<std::string, int32_t>> TControlFlow::UndefinedCalls() const {
  std::vector<std::pair<std::string, int32_t>> calls;
  std::map<std::string, bool> seen;
  for (const auto& [index, line] : lines_) {
    const std::string& label = line.Statement.Label;
    if (line.Statement.Keyword != TOKeyword::Call || subs_.count(label) || seen[label]) continue;
    seen[label] = true;
    calls.emplace_back(label, index);
  }
  return calls;
}

std::string TControlFlow::MissingReason(const std::string& label) const {
  const auto found = missing_.find(label);
  return found == missing_.end() ? std::string() : found->second;
}

int32_t TControlFlow::FindSub(const std::string& label) const {
  const auto found = subs_.find(label);
  return found == subs_.end() ? -1 : found->second;
}

}  // namespace gcode
