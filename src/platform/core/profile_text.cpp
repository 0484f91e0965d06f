#include "platform/core/profile_text.h"

#include "platform/core/file_names.h"

namespace platform {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

std::string StripQuotes(const std::string& s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

}  // namespace

ProfileText::ProfileText(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      lines_.push_back(Classify(text.substr(start), ""));
      break;
    }
    std::string raw = text.substr(start, lf - start);
    std::string ending = "\n";
    if (!raw.empty() && raw.back() == '\r') {
      raw.pop_back();
      ending = "\r\n";
    }
    lines_.push_back(Classify(std::move(raw), std::move(ending)));
    start = lf + 1;
  }
  // New lines follow the convention of the file's first line.
  if (!lines_.empty() && !lines_.front().ending.empty()) newline_ = lines_.front().ending;
}

ProfileText::Line ProfileText::Classify(std::string raw, std::string ending) {
  Line line;
  const std::string trimmed = Trim(raw);
  line.raw = std::move(raw);
  line.ending = std::move(ending);
  if (trimmed.empty() || trimmed[0] == ';') return line;
  if (trimmed[0] == '[') {
    const std::size_t close = trimmed.find(']');
    if (close != std::string::npos) {
      line.kind = Kind::kSection;
      line.name = Trim(trimmed.substr(1, close - 1));
    }
    return line;
  }
  const std::size_t equals = trimmed.find('=');
  if (equals == std::string::npos) return line;
  line.name = Trim(trimmed.substr(0, equals));
  if (line.name.empty()) return line;
  line.kind = Kind::kKey;
  line.value = StripQuotes(Trim(trimmed.substr(equals + 1)));
  return line;
}

std::size_t ProfileText::FindSection(const std::string& section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::kSection && SameNameIgnoringCase(lines_[i].name, section)) {
      return i;
    }
  }
  return std::string::npos;
}

std::size_t ProfileText::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::kSection) ++i;
  return i;
}

bool ProfileText::Find(const std::string& sectionName, const std::string& keyName,
                       std::string& value) const {
  // Names match as the file holds them: without surrounding blanks.
  const std::string section = Trim(sectionName), key = Trim(keyName);
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  const std::size_t end = SectionEnd(header);
  for (std::size_t i = header + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::kKey && SameNameIgnoringCase(lines_[i].name, key)) {
      value = lines_[i].value;
      return true;
    }
  }
  return false;
}

void ProfileText::InsertLine(std::size_t at, std::string raw) {
  // The line before the new one needs an ending of its own.
  if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = newline_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                Classify(std::move(raw), newline_));
}

void ProfileText::Set(const std::string& sectionName, const std::string& keyName,
                      const std::string& value) {
  const std::string section = Trim(sectionName), key = Trim(keyName);
  const std::size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty() && !Trim(lines_.back().raw).empty()) InsertLine(lines_.size(), "");
    InsertLine(lines_.size(), "[" + section + "]");
    InsertLine(lines_.size(), key + "=" + value);
    return;
  }
  const std::size_t end = SectionEnd(header);
  std::size_t lastFilled = header;
  for (std::size_t i = header + 1; i < end; ++i) {
    Line& line = lines_[i];
    if (line.kind == Kind::kKey && SameNameIgnoringCase(line.name, key)) {
      if (line.value != value) line = Classify(line.name + "=" + value, line.ending);
      return;
    }
    if (!Trim(line.raw).empty()) lastFilled = i;
  }
  InsertLine(lastFilled + 1, key + "=" + value);
}

std::string ProfileText::Text() const {
  std::string text;
  for (const Line& line : lines_) {
    text += line.raw;
    text += line.ending;
  }
  return text;
}

}  // namespace platform
