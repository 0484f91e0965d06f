#include "gcode/gcode_error.h"

namespace gcode {

namespace {

// The length of the UTF-8 sequence at text[at], or 0 when none starts there.
size_t Utf8Length(std::string_view text, size_t at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const size_t length = lead >= 0xF0 && lead <= 0xF4  ? 4
                        : lead >= 0xE0                ? 3
                        : lead >= 0xC2 && lead < 0xE0 ? 2
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (size_t i = at + 1; i < at + length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  return length;
}

// Appends text with control bytes and stray bytes as \xNN, at most
// maxCharacters characters of it; true when it all fitted.
bool AppendShown(std::string& out, std::string_view text, size_t maxCharacters) {
  constexpr char kHex[] = "0123456789ABCDEF";
  size_t characters = 0;
  for (size_t at = 0; at < text.size(); ++characters) {
    if (characters == maxCharacters) return false;
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += text[at++];
    } else if (const size_t length = c >= 0x80 ? Utf8Length(text, at) : 0; length > 0) {
      out.append(text.substr(at, length));
      at += length;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
      ++at;
    }
  }
  return true;
}

}  // namespace

std::string QuotedInput(std::string_view text) {
  std::string out;
  if (!AppendShown(out, text, kQuotedCharacters)) out += "\u2026";
  return out;
}

std::string FormatDiagnostic(const std::string& fileName, const TGcodeDiagnostic& diagnostic) {
  std::string text = fileName;
  if (diagnostic.Line > 0) text += ':' + std::to_string(diagnostic.Line);
  text += ": ";
  if (diagnostic.Severity == TSeverity::Warning) text += "warning: ";
  if (diagnostic.Severity == TSeverity::Note) text += "note: ";
  AppendShown(text, diagnostic.Message, diagnostic.Message.size());
  return text;
}

}  // namespace gcode
