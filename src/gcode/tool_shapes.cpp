#include "gcode/tool_shapes.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace gcode {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

bool ParseNumber(std::string_view text, double& value) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

bool ParseCount(std::string_view text, int32_t& value) {
  text = Trim(text);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() && value >= 0;
}

bool CheckShape(const TToolShape& shape, std::string& error) {
  if (!(shape.D > 0) || shape.D > 1000) {
    error = "D must be above 0 and at most 1000 mm";
    return false;
  }
  if (shape.C < 0 || shape.C > shape.D / 2 + 1e-9) {
    error = "C must lie from 0 to D/2";
    return false;
  }
  if (shape.A < 0 || shape.A >= 90) {
    error = "A must lie from 0 to below 90 degrees";
    return false;
  }
  if (shape.H && (!(*shape.H > 0) || *shape.H > 10000)) {
    error = "H must be above 0 and at most 10000 mm";
    return false;
  }
  return true;
}

}  // namespace

double TToolShape::CuttingHeight() const { return H ? *H : std::max(kDefaultCuttingHeight, 2 * D); }

bool ParseToolText(std::string_view text, int32_t& number, TToolShape& shape, std::string& error) {
  number = -1;
  shape = TToolShape{};
  text = Trim(text);
  if (const size_t colon = text.find(':'); colon != std::string_view::npos) {
    if (!ParseCount(text.substr(0, colon), number)) {
      error = "tool number before ':' must be a whole number from 0";
      return false;
    }
    text.remove_prefix(colon + 1);
  }
  bool haveD = false;
  while (!text.empty()) {
    const size_t comma = text.find(',');
    const std::string_view field = Trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const size_t equals = field.find('=');
    double value = 0;
    if (equals != 1 || !ParseNumber(field.substr(2), value)) {
      error = "expected D=, C=, A= or H= with a number, not '" + std::string(field) + "'";
      return false;
    }
    switch (std::toupper(static_cast<unsigned char>(field.front()))) {
      case 'D': shape.D = value; haveD = true; break;
      case 'C': shape.C = value; break;
      case 'A': shape.A = value; break;
      case 'H': shape.H = value; break;
      default:
        error = "unknown tool field '" + std::string(field) + "' (D, C, A or H)";
        return false;
    }
  }
  if (!haveD) {
    error = "a tool needs its diameter D=";
    return false;
  }
  return CheckShape(shape, error);
}

bool ParseToolTable(std::string_view text, std::map<int32_t, TToolShape>& tools, std::string& error) {
  int32_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = Trim(line);
    if (line.empty()) continue;
    int32_t number = -1;
    TToolShape shape;
    std::string why;
    if (!ParseToolText(line, number, shape, why)) {
      error = std::to_string(lineNumber) + ": " + why;
      return false;
    }
    if (number < 0) {
      error = std::to_string(lineNumber) + ": a line of the tools file begins with the tool number and ':'";
      return false;
    }
    tools[number] = shape;
  }
  return true;
}

bool ParseToolComment(std::string_view comment, int32_t& number, TToolShape& shape) {
  comment = Trim(comment);
  if (comment.size() < 2 || std::toupper(static_cast<unsigned char>(comment.front())) != 'T') return false;
  size_t pos = 1;
  while (pos < comment.size() && std::isdigit(static_cast<unsigned char>(comment[pos]))) ++pos;
  if (pos == 1 || !ParseCount(comment.substr(1, pos - 1), number)) return false;
  if (pos < comment.size() && !std::isspace(static_cast<unsigned char>(comment[pos]))) return false;
  shape = TToolShape{};
  bool haveD = false;
  // Fields are "KEY=value" separated by blanks; " - " parts after them describe the tool.
  std::string_view rest = comment.substr(pos);
  std::string description;
  while (!rest.empty()) {
    rest = Trim(rest);
    const size_t blank = rest.find_first_of(" \t");
    const std::string_view token = rest.substr(0, blank);
    rest = blank == std::string_view::npos ? std::string_view{} : rest.substr(blank);
    const size_t equals = token.find('=');
    if (token == "-") {
      continue;
    }
    if (equals == std::string_view::npos) {
      if (!description.empty()) description += ' ';
      description += std::string(token);
      continue;
    }
    std::string key(token.substr(0, equals));
    for (char& c : key) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string_view value = token.substr(equals + 1);
    if (value.size() > 3 && (value.ends_with("deg") || value.ends_with("DEG"))) value.remove_suffix(3);
    if (value.ends_with(".")) value.remove_suffix(1);
    double fieldValue = 0;
    if (!ParseNumber(value, fieldValue)) {
      if (value.starts_with("-") && ParseNumber(value.substr(1), fieldValue)) {
        fieldValue = -fieldValue;
      } else {
        continue;
      }
    }
    if (key == "D") {
      shape.D = fieldValue;
      haveD = true;
    } else if (key == "CR") {
      shape.C = fieldValue;
    } else if (key == "TAPER") {
      shape.A = fieldValue;
    } else if (key == "H" || key == "FLUTE") {
      shape.H = fieldValue;  // a flute length is the height that cuts
    }
  }
  if (!haveD) return false;
  shape.Description = description;
  std::string error;
  return CheckShape(shape, error);
}

TResolvedTool ResolveTool(int32_t number, const TToolChoices& choices,
                          const std::map<int32_t, TToolShape>& fromComments) {
  TResolvedTool tool;
  tool.Number = number;
  if (const auto it = choices.ByNumber.find(number); it != choices.ByNumber.end()) {
    tool.Shape = it->second;
    tool.Source = TToolSource::CommandLine;
  } else if (const auto file = choices.FromFile.find(number); file != choices.FromFile.end()) {
    tool.Shape = file->second;
    tool.Source = TToolSource::ToolsFile;
  } else if (choices.ForEvery) {
    tool.Shape = *choices.ForEvery;
    tool.Source = TToolSource::CommandLine;
  } else if (const auto comment = fromComments.find(number); comment != fromComments.end()) {
    tool.Shape = comment->second;
    tool.Source = TToolSource::Comment;
  } else {
    tool.Source = TToolSource::Default;
  }
  return tool;
}

}  // namespace gcode
