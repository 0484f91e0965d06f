// The text of a profile file held as lines, with the lookups and the edit
// that the profile routines need. Pure text: no file access.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The most bytes and lines that an edit may leave the text with.
struct ProfileTextLimits {
  std::size_t bytes = 0;
  std::size_t lines = 0;
};

class ProfileText {
 public:
  enum class SetResult { kUnchanged, kChanged, kTooLarge };

  // Splits text into lines (LF, CRLF or a bare CR); any bytes are accepted.
  explicit ProfileText(const std::string& text);

  // Finds section/key; on success value receives the trimmed, unquoted value.
  bool Find(const std::string& section, const std::string& key, std::string& value) const;
  // True when the text has a header of that section.
  bool HasSection(const std::string& section) const;

  // Sets section/key to value: an existing key keeps its line when the value
  // is already the same, otherwise its line becomes "key=value" in the file's
  // spelling of the key; a new key follows the last non-blank line of its
  // section; a new section goes to the end of the file. An edit that would
  // leave the text beyond limits is not made (kTooLarge).
  SetResult Set(const std::string& section, const std::string& key, const std::string& value,
                const ProfileTextLimits& limits);

  std::string Text() const;
  // The size of Text() and its number of lines, kept as the text changes.
  std::size_t Bytes() const { return bytes_; }
  std::size_t LineCount() const { return lines_.size(); }

 private:
  enum class Kind { kSection, kKey, kOther };
  // A part of a line's raw text, so that a parse of a large file copies
  // each line once.
  struct Span {
    std::size_t start = 0, length = 0;
  };
  struct Line {
    std::string raw;     // without its line ending
    std::string ending;  // "\n", "\r\n", "\r" or "" for a last line without one
    Kind kind = Kind::kOther;
    Span name;   // section or key name, trimmed
    Span value;  // key value, trimmed and unquoted

    std::string_view Name() const { return std::string_view(raw).substr(name.start, name.length); }
    std::string_view Value() const {
      return std::string_view(raw).substr(value.start, value.length);
    }
  };

  static Line Classify(std::string raw, std::string ending);
  // Index of the first section header of that name, or npos.
  std::size_t FindSection(const std::string& section) const;
  // One past the last line of the section whose header is at index header.
  std::size_t SectionEnd(std::size_t header) const;
  // Inserts raws as new lines from index at on, when the result fits limits.
  SetResult InsertLines(std::size_t at, const std::vector<std::string>& raws,
                        const ProfileTextLimits& limits);

  std::vector<Line> lines_;
  // Indices of the section headers in lines_, ascending, so that a lookup
  // passes the sections instead of every line of a large file.
  std::vector<std::size_t> sections_;
  std::size_t bytes_ = 0;
  std::string newline_ = "\n";
};

}  // namespace platform
