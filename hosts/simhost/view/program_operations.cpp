#include "program_operations.h"

#include <algorithm>
#include <cctype>
#include <numeric>

namespace simhost {

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
    text.remove_suffix(1);
  return text;
}

bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  }
  // The word ends there: "Operation" but not "Operations", "OP2" but not "Open".
  if (text.size() == word.size()) return true;
  const unsigned char next = static_cast<unsigned char>(text[word.size()]);
  return !std::isalpha(next);
}

}  // namespace

bool IsOperationComment(std::string_view line, std::string& name) {
  std::string_view text = Trimmed(line);
  // An N number before the comment.
  if (!text.empty() && (text.front() == 'N' || text.front() == 'n')) {
    size_t digits = 1;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits])))
      ++digits;
    if (digits > 1) text = Trimmed(text.substr(digits));
  }
  if (text.empty()) return false;
  if (text.front() == '(') {
    // Only a comment: it closes at the end of the line and holds no other.
    if (text.back() != ')' || text.find(')') != text.size() - 1) return false;
    text = Trimmed(text.substr(1, text.size() - 2));
  } else if (text.front() == ';') {
    text = Trimmed(text.substr(1));
  } else {
    return false;
  }
  static constexpr std::string_view kKeywords[] = {"begin operation", "operation", "toolpath",
                                                   "op"};
  for (const std::string_view keyword : kKeywords) {
    if (!StartsWithWord(text, keyword)) continue;
    // "OP2: Face", "Op 3": the number is part of the name.
    if (keyword == "op") {
      name = std::string(text);
      return true;
    }
    std::string_view rest = Trimmed(text.substr(keyword.size()));
    if (!rest.empty() && (rest.front() == ':' || rest.front() == '-' || rest.front() == '='))
      rest = Trimmed(rest.substr(1));
    name = rest.empty() ? std::string(Trimmed(text)) : std::string(rest);
    return true;
  }
  return false;
}

ProgramOperations FindOperations(std::string_view text,
                                 const std::vector<PlaybackMotion>& motions) {
  // The operations' comments, by line.
  struct Start {
    int32_t line;
    std::string name;
  };
  std::vector<Start> starts;
  int32_t lineNumber = 0;
  for (size_t from = 0; from <= text.size();) {
    const size_t end = std::min(text.find('\n', from), text.size());
    ++lineNumber;
    std::string name;
    if (IsOperationComment(text.substr(from, end - from), name))
      starts.push_back({lineNumber, std::move(name)});
    from = end + 1;
  }
  // The motions in program order (the walk takes them tool by tool).
  std::vector<size_t> order(motions.size());
  std::iota(order.begin(), order.end(), size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return motions[a].line < motions[b].line; });
  ProgramOperations found;
  found.ofMotion.assign(motions.size(), 0);
  size_t nextStart = 0;
  int32_t tool = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    const PlaybackMotion& motion = motions[order[k]];
    bool started = false;
    // The last comment before this motion names the operation it starts.
    while (nextStart < starts.size() && starts[nextStart].line <= motion.line) {
      if (!started) found.operations.push_back({});
      found.operations.back().name = starts[nextStart].name;
      found.operations.back().firstLine = starts[nextStart].line;
      started = true;
      ++nextStart;
    }
    if (!started && (k == 0 || motion.tool != tool))
      found.operations.push_back({"T" + std::to_string(motion.tool), motion.line, 0});
    tool = motion.tool;
    found.operations.back().lastLine = motion.line;
    found.ofMotion[order[k]] = int32_t(found.operations.size()) - 1;
  }
  return found;
}

}  // namespace simhost
