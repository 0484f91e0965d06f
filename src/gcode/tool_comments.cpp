#include "gcode/tool_comments.h"

#include <vector>

#include "gcode/tool_words.h"
#include "platform/core/ascii_case.h"

namespace gcode {

namespace {

// A TAPER of this or more is a drill's included point angle, not a flank
// angle (a flank of 90 degrees would be a flat disc).
constexpr double kIncludedAngleFrom = 90;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "T12" at the start, followed by a blank, ":" or the end; Rest is what
// follows.
bool LeadingToolNumber(std::string_view comment, int32_t& number, std::string_view& rest) {
  if (comment.size() < 2 || platform::AsciiUpper(comment.front()) != 'T') return false;
  size_t end = 1;
  while (end < comment.size() && IsDigit(comment[end])) ++end;
  if (!ParseWholeNumber(comment.substr(1, end - 1), number)) return false;
  if (end < comment.size() && comment[end] != ' ' && comment[end] != '\t' && comment[end] != ':')
    return false;
  rest = comment.substr(end);
  return true;
}

// A field's number: "6.", "-5.", "118DEG", "1/4".
bool FieldNumber(std::string_view value, double& number) {
  const std::string upper = platform::AsciiUpperCase(std::string(value));
  std::string_view text = upper;
  if (text.size() > 3 && text.ends_with("DEG")) text.remove_suffix(3);
  const bool negative = text.starts_with("-");
  if (negative) text.remove_prefix(1);
  if (!ParseToolLength(text, number)) return false;
  if (negative) number = -number;
  return true;
}

std::string JoinWords(const std::vector<std::string_view>& words) {
  std::string text;
  for (const std::string_view word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// "KEY=value" fields separated by blanks, " - " parts between them, and
// the words without "=" naming the tool.
bool ReadFieldComment(int32_t number, std::string_view rest, TToolComment& tool) {
  std::optional<double> d, corner, taper, height;
  std::vector<std::string_view> description;
  while (!(rest = TrimBlanks(rest)).empty()) {
    const size_t blank = rest.find_first_of(" \t");
    const std::string_view token = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank);
    if (token == "-") continue;
    const size_t equals = token.find('=');
    if (equals == std::string_view::npos) {
      description.push_back(token);
      continue;
    }
    const std::string key = platform::AsciiUpperCase(std::string(token.substr(0, equals)));
    double value = 0;
    if (!FieldNumber(token.substr(equals + 1), value)) continue;
    if (key == "D") d = value;
    if (key == "CR") corner = value;
    if (key == "TAPER") taper = value;
    if (key == "H" || key == "FLUTE") height = value;  // a flute length is the height that cuts
  }
  if (!d) return false;
  tool.Number = number;
  tool.Shape = TToolShape{};
  const std::string name = JoinWords(description);
  const TShapeWords words = ReadShapeWords(name, TSizeKnown::Yes);
  if (taper && *taper >= kIncludedAngleFrom) {
    tool.Shape = ConeShape(*d, *taper);
  } else if (!taper && (words.Kind == TToolKind::Drill || words.Kind == TToolKind::SpotDrill)) {
    // A drill whose post wrote no point angle.
    tool.Shape = ShapeFromWords(*d, words, tool.Guess);
    tool.Guess = "a " + KindName(words.Kind) + " (" + tool.Guess + ")";
  } else {
    tool.Shape.D = *d;
    tool.Shape.C = corner.value_or(0);
    tool.Shape.A = taper.value_or(0);
    tool.Shape.H = height;
  }
  tool.Shape.Description = name;
  return true;
}

// "TOOL/MILL,D,R,L,B[,...]".
bool ReadAptComment(std::string_view comment, TToolComment& tool) {
  const std::string upper = platform::AsciiUpperCase(std::string(comment));
  const size_t at = upper.find("TOOL/MILL");
  if (at == std::string::npos) return false;
  std::string_view rest = std::string_view(upper).substr(at + 9);
  std::vector<double> values;
  while (!(rest = TrimBlanks(rest)).empty() && rest.front() == ',') {
    rest.remove_prefix(1);
    const size_t comma = rest.find(',');
    double value = 0;
    if (!FieldNumber(TrimBlanks(rest.substr(0, comma)), value)) return false;
    values.push_back(value);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma);
  }
  if (values.empty()) return false;
  int32_t number = -1;
  std::string_view ignored;
  if (!LeadingToolNumber(TrimBlanks(comment), number, ignored)) number = -1;
  tool.Number = number;
  tool.Shape = TToolShape{};
  tool.Shape.D = values[0];
  tool.Shape.C = values.size() > 1 ? values[1] : 0;
  if (values.size() > 2 && values[2] > 0) tool.Shape.H = values[2];
  tool.Shape.A = values.size() > 3 ? values[3] : 0;
  tool.Shape.Description = "TOOL/MILL";
  if (number < 0) tool.Guess = "APT TOOL/MILL for the tool of the motions after it";
  return true;
}

std::vector<std::string> UpperWords(std::string_view text) {
  std::vector<std::string> words;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ' && text[i] != '\t') continue;
    if (i > start)
      words.push_back(platform::AsciiUpperCase(std::string(text.substr(start, i - start))));
    start = i + 1;
  }
  return words;
}

// "( 1/16 FLAT ENDMILL TOOL - 1 DIA. OFF. - 1 LEN. - 1 DIA. - .0625)".
bool ReadToolDashComment(std::string_view comment, TToolComment& tool) {
  const std::vector<std::string> words = UpperWords(comment);
  int32_t number = -1;
  size_t toolAt = words.size();
  for (size_t i = 0; i + 2 < words.size() && number < 0; ++i) {
    if (words[i] == "TOOL" && words[i + 1] == "-" && ParseWholeNumber(words[i + 2], number))
      toolAt = i;
  }
  if (number < 0) return false;
  std::optional<double> d;
  for (size_t i = toolAt; i + 2 < words.size(); ++i) {
    double value = 0;
    if (words[i] == "DIA." && words[i + 1] == "-" && FieldNumber(words[i + 2], value)) d = value;
  }
  if (!d) return false;
  std::vector<std::string_view> name;
  for (size_t i = 0; i < toolAt; ++i) name.push_back(words[i]);
  const std::string description = JoinWords(name);
  const TShapeWords shapeWords = ReadShapeWords(description, TSizeKnown::Yes);
  std::string guess;
  tool.Number = number;
  tool.Shape = ShapeFromWords(*d, shapeWords, guess);
  tool.Shape.Description = description;
  if (shapeWords.Kind != TToolKind::Unknown && shapeWords.Kind != TToolKind::Flat) {
    tool.Guess = "a " + KindName(shapeWords.Kind) + (guess.empty() ? "" : " (" + guess + ")");
  }
  return true;
}

// "T1 - 6MM FLAT ENDMILL", "T2 1/4\" BALL", "T1 : 6.0".
bool ReadFreeComment(int32_t number, std::string_view rest, TToolComment& tool) {
  const TShapeWords words = ReadShapeWords(rest, TSizeKnown::No);
  if (!words.Size) return false;
  // A bare number says a size only when it is all the comment says, or
  // when a word names the kind of tool.
  const std::vector<std::string> all = UpperWords(rest);
  size_t meaningful = 0;
  for (const std::string& word : all) meaningful += word != "-" && word != ":";
  if (words.SizeIsPlain && words.Kind == TToolKind::Unknown && meaningful != 1) return false;
  std::string guess;
  tool.Number = number;
  tool.Shape = ShapeFromWords(*words.Size, words, guess);
  tool.Shape.Units = words.SizeUnits;
  std::string description(TrimBlanks(rest));
  while (!description.empty() &&
         (description.front() == '-' || description.front() == ':' || description.front() == ' '))
    description.erase(0, 1);
  tool.Shape.Description = description;
  const TToolKind kind = words.Kind == TToolKind::Unknown ? TToolKind::Flat : words.Kind;
  tool.Guess = "a " + KindName(kind) + (guess.empty() ? "" : " (" + guess + ")");
  return true;
}

}  // namespace

bool ParseToolComment(std::string_view comment, TToolComment& tool) {
  comment = TrimBlanks(comment);
  tool.Guess.clear();
  std::string error;
  int32_t number = -1;
  std::string_view rest;
  bool found = false;
  if (ReadAptComment(comment, tool)) {
    found = true;
  } else if (LeadingToolNumber(comment, number, rest)) {
    found = ReadFieldComment(number, rest, tool) || ReadFreeComment(number, rest, tool);
  } else {
    found = ReadToolDashComment(comment, tool);
  }
  if (!found) return false;
  return CheckShape(tool.Shape, error);
}

void CollectToolComment(std::string_view comment, int32_t line, TToolComments& comments) {
  TToolComment tool;
  if (!ParseToolComment(comment, tool)) return;
  tool.Line = line;
  const bool full = comments.ByNumber.size() + comments.Unnumbered.size() >= kMaxToolComments;
  if (tool.Number < 0) {
    if (!full) comments.Unnumbered.push_back(std::move(tool));
    return;
  }
  const auto it = comments.ByNumber.find(tool.Number);
  if (it == comments.ByNumber.end()) {
    if (!full) comments.ByNumber.emplace(tool.Number, std::move(tool));
  } else if (!it->second.Guess.empty() && tool.Guess.empty()) {
    it->second = std::move(tool);  // a comment that states the shape beats one that suggests it
  }
}

}  // namespace gcode
