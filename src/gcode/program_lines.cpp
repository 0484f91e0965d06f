#include "gcode/program_lines.h"

#include <limits>
#include <optional>

#include "gcode/gcode_error.h"
#include "gcode/tool_comments.h"

namespace gcode {

namespace {

// Editors on other systems start a UTF-8 file with a byte-order mark.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The line that begins at offset, without its "\n", and where the next begins.
std::string_view LineAt(std::string_view text, size_t offset, size_t& next) {
  const size_t end = text.find('\n', offset);
  if (end == std::string_view::npos) {
    next = text.size();
    return text.substr(offset);
  }
  next = end + 1;
  return text.substr(offset, end - offset);
}

}  // namespace

TProgramLines::TProgramLines(TProgramText& text, TToolComments& toolComments) : text_(text) {
  const std::string_view all = text.Text();
  if (all.starts_with(kByteOrderMark)) start_ = kByteOrderMark.size();
  // A structure error waits for the lexing of every line: a line that does
  // not lex is the program's first error wherever it is.
  std::optional<EGcodeError> structure;
  bool seenCode = false;
  TLexedLine lexed;
  std::string error;
  for (size_t offset = start_; offset < all.size();) {
    if (count_ == std::numeric_limits<int32_t>::max())
      throw EGcodeError{count_, "the program has more than " + std::to_string(count_) + " lines"};
    const int32_t index = count_++;
    size_t next = 0;
    const std::string_view raw = LineAt(all, offset, next);
    if (!LexLine(raw, lexed, error)) throw EGcodeError{index + 1, error};
    for (const std::string& comment : lexed.Comments)
      CollectToolComment(comment, index + 1, toolComments);
    if (!seenCode && (lexed.Percent || !lexed.Code.empty())) {
      seenCode = true;
      delimited_ = lexed.Percent;
    }
    if (!structure && lexed.Code.starts_with('o')) {
      try {
        flow_.Add(index, std::move(lexed.Code), offset, next);
      } catch (const EGcodeError& failure) {
        structure = failure;
      }
    }
    offset = next;
    text_.ReadTo(offset);
  }
  if (structure) throw *structure;
  flow_.Finish();
}

void TProgramLines::Read(int32_t index, TPlace& place, TLexedLine& lexed) const {
  if (index != place.Index) place = {index, flow_.OffsetOf(index).value()};
  const std::string_view raw = LineAt(text_.Text(), place.Offset, place.Offset);
  ++place.Index;
  std::string error;
  // The scan lexed every line already.
  LexLine(raw, lexed, error);
  text_.ReadTo(place.Offset);
}

}  // namespace gcode
