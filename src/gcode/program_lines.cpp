#include "gcode/program_lines.h"

#include <limits>
#include <optional>

#include "gcode/gcode_error.h"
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

TProgramLines::TProgramLines(TProgramText& text, TToolComments& toolComments) : text_(text) {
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
}

void TProgramLines::Read(int32_t index, TPlace& place, TLexedLine& lexed) const {
  if (index != place.Index) place = {index, flow_.OffsetOf(index).value()};
  std::string_view raw;
  size_t next = place.Offset;
  // A file that lost lines since the scan reads on as blank lines.
  if (!text_.LineAt(place.Offset, raw, next)) raw = {};
  place = {index + 1, next};
  std::string error;
  // The scan lexed every line already.
  LexLine(raw, lexed, error);
}

}  // namespace gcode
