#include "gcode/program_lines.h"

#include <limits>
#include <optional>
#include <set>

#include "gcode/block.h"
#include "gcode/gcode_error.h"
#include "gcode/subroutine_library.h"
#include "gcode/tool_comments.h"

namespace gcode {

namespace {

// Editors on other systems start a UTF-8 file with a byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool TTextInMemory::LineAt(size_t offset, std::string_view& line, size_t& next) {
  if (offset >= text_.size()) return false;
  const size_t end = text_.find('\n', offset);
  if (end == std::string_view::npos) {
    line = text_.substr(offset);
    next = text_.size();
  } else {
    line = text_.substr(offset, end - offset);
    next = end + 1;
  }
  return true;
}

TProgramLines::TProgramLines(TProgramText& text, TToolComments& toolComments,
                             TSubroutineLibrary* subroutines)
    : text_(text) {
  // A structure error waits for the lexing of every line: a line that does
  // not lex is the program's first error wherever it is.
  std::optional<EGcodeError> structure;
  bool seenCode = false;
  TLexedLine lexed;
  std::string error;
  std::string_view raw;
  size_t next = 0;
  for (size_t offset = 0; text.LineAt(offset, raw, next); offset = next) {
    if (offset == 0 && raw.starts_with(kByteOrderMark)) {
      start_ = kByteOrderMark.size();
      raw.remove_prefix(start_);
    }
    if (count_ == std::numeric_limits<int32_t>::max())
      throw EGcodeError{count_, "the program has more than " + std::to_string(count_) + " lines"};
    const int32_t index = count_++;
    if (!LexLine(raw, lexed, error)) throw EGcodeError{index + 1, error};
    for (const std::string& comment : lexed.Comments)
      CollectToolComment(comment, index + 1, toolComments);
    if (!seenCode && (lexed.Percent || !lexed.Code.empty())) {
      seenCode = true;
      delimited_ = lexed.Percent;
    }
    if (!structure && lexed.Code.starts_with('o')) {
      try {
        flow_.Add(index, std::move(lexed.Code), offset == 0 ? start_ : offset, next);
      } catch (const EGcodeError& failure) {
        structure = failure;
      }
    }
  }
  if (structure) throw *structure;
  flow_.Finish();
  if (subroutines) ReadSubroutineFiles(*subroutines);
}

void TProgramLines::ReadSubroutineFiles(TSubroutineLibrary& subroutines) {
  // A subroutine from a file may call another one: look again until no
  // call is left that a file could answer.
  std::set<std::string> asked;
  for (bool added = true; added;) {
    added = false;
    for (const auto& [label, call] : flow_.UndefinedCalls()) {
      if (!asked.insert(label).second) continue;
      if (!label.starts_with("o<") || !label.ends_with(">")) continue;
      const std::string name = label.substr(2, label.size() - 3);
      if (!IsPlainSubroutineName(name)) {
        flow_.NoteMissing(label, "its name cannot be looked up as a file");
        continue;
      }
      if (files_.size() >= kMaxSubroutineFiles) {
        flow_.NoteMissing(label, "the program already reads " +
                                     std::to_string(kMaxSubroutineFiles) + " subroutine files");
        continue;
      }
      std::string why;
      std::optional<TSubroutineFile> file = subroutines.Find(name, why);
      if (!file) {
        flow_.NoteMissing(label, why);
        continue;
      }
      added = AddSubroutineFile(label, std::move(*file), call) || added;
    }
  }
}

// Scans the file as the program was scanned, and adds the lines of its
// subroutine label. An error in the file is the program's, on the line of
// the first call, with the file's own place before the message.
bool TProgramLines::AddSubroutineFile(const std::string& label, TSubroutineFile file,
                                      int32_t callIndex) {
  TFileLines lines;
  lines.Name = file.Name;
  lines.First = files_.empty() ? count_ + 1 : files_.back().First + files_.back().Count + 1;
  auto fail = [&](int32_t fileLine, const std::string& message) {
    throw EGcodeError{callIndex + 1, file.Name + ":" + std::to_string(fileLine) + ": " + message};
  };
  TLexedLine lexed;
  std::string error;
  int32_t fileLine = 0;
  std::string_view raw;
  size_t next = 0;
  for (size_t offset = 0;
       !(lines.Count > 0 && flow_.Closed()) && file.Text->LineAt(offset, raw, next);
       offset = next) {
    if (offset == 0 && raw.starts_with(kByteOrderMark)) {
      offset = kByteOrderMark.size();
      raw.remove_prefix(offset);
    }
    if (fileLine == std::numeric_limits<int32_t>::max() - lines.First)
      fail(fileLine, "the file has too many lines");
    ++fileLine;
    if (!LexLine(raw, lexed, error)) fail(fileLine, error);
    if (lines.Count == 0 && lexed.Code.starts_with('o')) {
      TOStatement statement;
      try {
        statement = ReadOStatement(lexed.Code, fileLine);
      } catch (const EGcodeError& failure) {
        fail(fileLine, failure.Message);
      }
      if (statement.Keyword == TOKeyword::Sub && statement.Label == label)
        lines.FirstLine = fileLine;
    }
    if (lines.FirstLine > 0) {
      const int32_t index = lines.First + lines.Count++;
      if (lexed.Code.starts_with('o')) {
        try {
          flow_.Add(index, std::move(lexed.Code), offset, next);
        } catch (const EGcodeError& failure) {
          fail(fileLine, failure.Message);
        }
      }
    }
  }
  if (lines.FirstLine == 0) {
    flow_.NoteMissing(label, file.Name + " has no " + label + " sub");
    return false;
  }
  try {
    flow_.Finish();
  } catch (const EGcodeError& failure) {
    fail(lines.FirstLine, failure.Message);
  }
  lines.Text = std::move(file.Text);
  files_.push_back(std::move(lines));
  return true;
}

const TProgramLines::TFileLines* TProgramLines::FileOf(int32_t index) const {
  for (const TFileLines& lines : files_) {
    if (index >= lines.First && index < lines.First + lines.Count) return &lines;
  }
  return nullptr;
}

std::string TProgramLines::FilePlace(int32_t index) const {
  const TFileLines* lines = FileOf(index);
  if (!lines) return "";
  return lines->Name + ":" + std::to_string(lines->FirstLine + (index - lines->First));
}

void TProgramLines::Read(int32_t index, TPlace& place, TLexedLine& lexed) const {
  if (index != place.Index) place = {index, flow_.OffsetOf(index).value()};
  const TFileLines* file = index < count_ ? nullptr : FileOf(index);
  TProgramText& text = file ? *file->Text : text_;
  std::string_view raw;
  size_t next = place.Offset;
  // A file that lost lines since the scan reads on as blank lines.
  if (!text.LineAt(place.Offset, raw, next)) raw = {};
  place = {index + 1, next};
  std::string error;
  // The scan lexed every line already.
  LexLine(raw, lexed, error);
}

}  // namespace gcode
