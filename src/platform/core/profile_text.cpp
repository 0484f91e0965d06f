#include "platform/core/profile_text.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/core/ascii_case.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Views, so that parsing a large file copies each line once.
std::string_view Trim(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string_view StripQuotes(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

}  // namespace

ProfileText::ProfileText(const std::string& text) : bytes_(text.size()) {
  // A line ends in LF, CRLF or a bare CR (as older editors of other systems
  // wrote them); each line keeps its own ending.
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    if (end == text.size()) {
      lines_.push_back(Classify(text.substr(start), ""));
      break;
    }
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    std::string ending = crlf ? "\r\n" : std::string(1, text[end]);
    lines_.push_back(Classify(text.substr(start, end - start), ending));
    start = end + ending.size();
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::kSection) sections_.push_back(i);
  }
  // New lines follow the convention of the file's first line.
  if (!lines_.empty() && !lines_.front().ending.empty()) newline_ = lines_.front().ending;
}

ProfileText::Line ProfileText::Classify(std::string raw, std::string ending) {
  Line line;
  line.raw = std::move(raw);
  line.ending = std::move(ending);
  const std::string_view whole(line.raw);
  const auto spanOf = [&](std::string_view part) {
    return Span{static_cast<std::size_t>(part.data() - whole.data()), part.size()};
  };
  const std::string_view trimmed = Trim(whole);
  if (trimmed.empty() || trimmed[0] == ';') return line;
  if (trimmed[0] == '[') {
    const std::size_t close = trimmed.find(']');
    if (close != std::string_view::npos) {
      line.kind = Kind::kSection;
      line.name = spanOf(Trim(trimmed.substr(1, close - 1)));
    }
    return line;
  }
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return line;
  const std::string_view name = Trim(trimmed.substr(0, equals));
  if (name.empty()) return line;
  line.name = spanOf(name);
  line.kind = Kind::kKey;
  line.value = spanOf(StripQuotes(Trim(trimmed.substr(equals + 1))));
  return line;
}

std::size_t ProfileText::FindSection(const std::string& section) const {
  for (const std::size_t header : sections_) {
    if (SameNameIgnoringCase(lines_[header].Name(), section)) return header;
  }
  return std::string::npos;
}

std::size_t ProfileText::SectionEnd(std::size_t header) const {
  const auto next = std::upper_bound(sections_.begin(), sections_.end(), header);
  return next == sections_.end() ? lines_.size() : *next;
}

bool ProfileText::HasSection(const std::string& section) const {
  return FindSection(std::string(Trim(section))) != std::string::npos;
}

bool ProfileText::Find(const std::string& sectionName, const std::string& keyName,
                       std::string& value) const {
  // Names match as the file holds them: without surrounding blanks.
  const std::string section(Trim(sectionName)), key(Trim(keyName));
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::kKey && SameNameIgnoringCase(lines_[i].Name(), key)) {
      value = lines_[i].Value();
      return true;
    }
  }
  return false;
}

ProfileText::SetResult ProfileText::InsertLines(std::size_t at,
                                                const std::vector<std::string>& raws,
                                                const ProfileTextLimits& limits) {
  // The line before the new ones needs an ending of its own.
  const bool endsPrevious = at > 0 && lines_[at - 1].ending.empty();
  const std::string& previousEnding = newline_;
  std::size_t added = endsPrevious ? previousEnding.size() : 0;
  for (const std::string& raw : raws) added += raw.size() + newline_.size();
  if (bytes_ + added > limits.bytes || lines_.size() + raws.size() > limits.lines) {
    return SetResult::kTooLarge;
  }
  if (endsPrevious) lines_[at - 1].ending = previousEnding;
  std::vector<Line> inserted;
  inserted.reserve(raws.size());
  for (const std::string& raw : raws) inserted.push_back(Classify(raw, newline_));
  // Headers from at on move down; new headers join them in order.
  const auto firstMoved = std::lower_bound(sections_.begin(), sections_.end(), at);
  for (auto header = firstMoved; header != sections_.end(); ++header) *header += inserted.size();
  std::vector<std::size_t> newHeaders;
  for (std::size_t i = 0; i < inserted.size(); ++i) {
    if (inserted[i].kind == Kind::kSection) newHeaders.push_back(at + i);
  }
  sections_.insert(firstMoved, newHeaders.begin(), newHeaders.end());
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                std::make_move_iterator(inserted.begin()), std::make_move_iterator(inserted.end()));
  bytes_ += added;
  return SetResult::kChanged;
}

ProfileText::SetResult ProfileText::Set(const std::string& sectionName, const std::string& keyName,
                                        const std::string& value, const ProfileTextLimits& limits) {
  const std::string section(Trim(sectionName)), key(Trim(keyName));
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) {
    std::vector<std::string> added;
    if (!lines_.empty() && !Trim(lines_.back().raw).empty()) added.emplace_back();
    added.push_back("[" + section + "]");
    added.push_back(key + "=" + value);
    return InsertLines(lines_.size(), added, limits);
  }
  const std::size_t end = SectionEnd(header);
  std::size_t lastFilled = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::kKey && SameNameIgnoringCase(line.Name(), key)) {
      if (line.Value() == value) return SetResult::kUnchanged;
      std::string raw = std::string(line.Name()) + "=" + value;
      const std::size_t bytes = bytes_ - line.raw.size() + raw.size();
      if (bytes > limits.bytes) return SetResult::kTooLarge;
      bytes_ = bytes;
      line = Classify(std::move(raw), line.ending);
      return SetResult::kChanged;
    }
    if (!Trim(line.raw).empty()) lastFilled = i;
  }
  return InsertLines(lastFilled + 1, {key + "=" + value}, limits);
}

std::string ProfileText::Text() const {
  std::string text;
  text.reserve(bytes_);
  for (const Line& line : lines_) {
    text += line.raw;
    text += line.ending;
  }
  return text;
}

}  // namespace platform
