// The text of a profile file held as lines, with the lookups and the edit
// that the profile routines need. Pure text: no file access.
#pragma once

#include <string>
#include <vector>

namespace platform {

class ProfileText {
 public:
  // Splits text into lines (LF or CRLF); any bytes are accepted.
  explicit ProfileText(const std::string& text);

  // Finds section/key; on success value receives the trimmed, unquoted value.
  bool Find(const std::string& section, const std::string& key, std::string& value) const;

  // Sets section/key to value: an existing key keeps its line when the value
  // is already the same, otherwise its line becomes "key=value" in the file's
  // spelling of the key; a new key follows the last non-blank line of its
  // section; a new section goes to the end of the file.
  void Set(const std::string& section, const std::string& key, const std::string& value);

  std::string Text() const;

 private:
  enum class Kind { kSection, kKey, kOther };
  struct Line {
    std::string raw;     // without its line ending
    std::string ending;  // "\n", "\r\n" or "" for a last line without one
    Kind kind = Kind::kOther;
    std::string name;   // section or key name, trimmed
    std::string value;  // key value, trimmed and unquoted
  };

  static Line Classify(std::string raw, std::string ending);
  // Index of the first section header of that name, or npos.
  std::size_t FindSection(const std::string& section) const;
  // One past the last line of the section whose header is at index header.
  std::size_t SectionEnd(std::size_t header) const;
  void InsertLine(std::size_t at, std::string raw);

  std::vector<Line> lines_;
  std::string newline_ = "\n";
};

}  // namespace platform
