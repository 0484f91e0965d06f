#include "gcode/tool_words.h"

#include <vector>

#include "platform/core/ascii_case.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

constexpr std::string_view kDegreeSign = "\xC2\xB0";  // UTF-8 "°"

// Point angles taken when the words name a pointed tool without one.
constexpr double kDrillPointAngle = 118;
constexpr double kNinetyDegrees = 90;

bool IsSeparator(char c) {
  return c == ' ' || c == '\t' || c == ',' || c == ':' || c == ';' || c == '(' || c == ')' ||
         c == '=' || c == '[' || c == ']';
}

// Words of the text at blanks and punctuation, in upper case; a lone "-"
// (a separator of CAM comments) is dropped.
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (!word.empty() && word != "-") words.push_back(platform::AsciiUpperCase(word));
    word.clear();
  };
  for (const char c : text) {
    if (IsSeparator(c)) {
      flush();
    } else {
      word += c;
    }
  }
  flush();
  return words;
}

std::string WithoutHyphens(std::string word) {
  std::erase(word, '-');
  return word;
}

bool IsOneOf(std::string_view word, std::initializer_list<std::string_view> names) {
  for (const std::string_view name : names) {
    if (word == name) return true;
  }
  return false;
}

// The kind a single word names, Unknown for others.
TToolKind KindOfWord(const std::string& word) {
  const std::string w = WithoutHyphens(word);
  if (IsOneOf(w, {"BALL", "BALLNOSE", "BALLEND", "BALLMILL", "BN", "SPHERICAL"}))
    return TToolKind::Ball;
  if (IsOneOf(w, {"BULL", "BULLNOSE", "TORUS", "TOROIDAL"})) return TToolKind::Bull;
  if (IsOneOf(w, {"V", "VBIT", "VEE", "VCARVE", "VGROOVE", "ENGRAVER", "ENGRAVING", "ENGRAVE"}))
    return TToolKind::VBit;
  if (IsOneOf(w, {"DRILL", "DRILLBIT", "TWISTDRILL"})) return TToolKind::Drill;
  if (IsOneOf(w, {"SPOT", "SPOTDRILL", "CENTERDRILL", "CENTREDRILL", "SPOTTING"}))
    return TToolKind::SpotDrill;
  if (IsOneOf(w, {"CHAMFER", "CHAMFERMILL", "COUNTERSINK", "CSINK"})) return TToolKind::Chamfer;
  if (IsOneOf(w, {"FLAT", "FLATEND", "SQUARE", "ENDMILL", "EM", "FLATENDMILL"}))
    return TToolKind::Flat;
  return TToolKind::Unknown;
}

// A kind that says more wins over one that says less: every end mill is
// "flat" until a word says ball, bull or pointed.
void NoteKind(TToolKind kind, TToolKind& current) {
  if (kind == TToolKind::Unknown) return;
  if (current == TToolKind::Unknown || current == TToolKind::Flat) current = kind;
  // "spot drill": the spot wins over the drill.
  if (current == TToolKind::Drill && kind == TToolKind::SpotDrill) current = kind;
}

bool IsPointed(TToolKind kind) {
  return kind == TToolKind::VBit || kind == TToolKind::Drill || kind == TToolKind::SpotDrill ||
         kind == TToolKind::Chamfer;
}

enum class TNumberKind { Plain, Fraction, Millimetre, Inch, Degrees };

struct TNumberWord {
  double Value = 0;
  TNumberKind Kind = TNumberKind::Plain;
};

bool EndsWith(std::string_view word, std::string_view suffix, std::string_view& head) {
  if (word.size() <= suffix.size() || !word.ends_with(suffix)) return false;
  head = word.substr(0, word.size() - suffix.size());
  return true;
}

// "6", "6.35", "1/4", "6MM", "1/4\"", ".25IN", "60°", "118DEG".
bool ReadNumberWord(std::string_view word, TNumberWord& number) {
  std::string_view head;
  struct TSuffix {
    std::string_view text;
    TNumberKind kind;
  };
  static constexpr TSuffix kSuffixes[] = {
      {"MM", TNumberKind::Millimetre}, {"\"", TNumberKind::Inch},
      {"INCH", TNumberKind::Inch},     {"IN", TNumberKind::Inch},
      {"DEG", TNumberKind::Degrees},   {kDegreeSign, TNumberKind::Degrees},
  };
  for (const TSuffix& suffix : kSuffixes) {
    if (EndsWith(word, suffix.text, head) && ParseToolLength(head, number.Value)) {
      number.Kind = suffix.kind;
      return true;
    }
  }
  if (!ParseToolLength(word, number.Value)) return false;
  number.Kind =
      word.find('/') != std::string_view::npos ? TNumberKind::Fraction : TNumberKind::Plain;
  return true;
}

// The unit or angle word that may follow a number ("6 MM", "60 DEG").
std::optional<TNumberKind> UnitWord(std::string_view word) {
  if (IsOneOf(word, {"MM", "MILLIMETER", "MILLIMETRE"})) return TNumberKind::Millimetre;
  if (IsOneOf(word, {"\"", "IN", "INCH", "INCHES"})) return TNumberKind::Inch;
  if (IsOneOf(word, {"DEG", "DEGREE", "DEGREES", kDegreeSign})) return TNumberKind::Degrees;
  return std::nullopt;
}

bool IsFlutesWord(std::string_view word) { return IsOneOf(word, {"FLUTE", "FLUTES", "FL", "FLT"}); }

bool IsRadiusWord(std::string_view word) { return IsOneOf(word, {"R", "CR", "RAD", "RADIUS"}); }

// "R0.5", "CR.5": a corner radius in one word.
bool ReadRadiusWord(std::string_view word, double& value) {
  for (const std::string_view prefix : {"CR", "R"}) {
    if (word.size() > prefix.size() && word.starts_with(prefix) &&
        ParseToolLength(word.substr(prefix.size()), value))
      return true;
  }
  return false;
}

// "V60" or "60V": a V bit and its angle in one word.
bool ReadVWord(std::string_view word, double& angle) {
  if (word.size() > 1 && word.front() == 'V' && ParseToolLength(word.substr(1), angle)) return true;
  return word.size() > 1 && word.back() == 'V' &&
         ParseToolLength(word.substr(0, word.size() - 1), angle);
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool ParseWholeNumber(std::string_view text, int32_t& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 9) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

bool ParseToolLength(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const size_t slash = text.find('/');
  if (slash == std::string_view::npos) return shared::ParseDecimal(text, value);
  double numerator = 0, denominator = 0;
  const std::string_view top = text.substr(0, slash), bottom = text.substr(slash + 1);
  if (top.find('.') != std::string_view::npos || bottom.find('.') != std::string_view::npos)
    return false;
  if (!shared::ParseDecimal(top, numerator) || !shared::ParseDecimal(bottom, denominator) ||
      !(denominator > 0))
    return false;
  value = numerator / denominator;
  return true;
}

TShapeWords ReadShapeWords(std::string_view text, TSizeKnown sizeKnown) {
  TShapeWords shape;
  const std::vector<std::string> words = Words(text);
  std::vector<double> plainNumbers;  // numbers without a unit, in order
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const std::string_view next =
        i + 1 < words.size() ? std::string_view(words[i + 1]) : std::string_view{};
    NoteKind(KindOfWord(word), shape.Kind);
    double value = 0;
    if (ReadRadiusWord(word, value)) {
      shape.Corner = value;
      continue;
    }
    if (ReadVWord(word, value)) {
      NoteKind(TToolKind::VBit, shape.Kind);
      shape.Angle = value;
      continue;
    }
    TNumberWord number;
    if (!ReadNumberWord(word, number)) continue;
    if (i > 0 && IsRadiusWord(words[i - 1])) {
      shape.Corner = number.Value;
      continue;
    }
    if (IsFlutesWord(next) || (i > 0 && words[i - 1] == "#")) continue;
    if (number.Kind == TNumberKind::Plain) {
      if (const std::optional<TNumberKind> unit = UnitWord(next)) {
        number.Kind = *unit;
        ++i;
      }
    }
    switch (number.Kind) {
      case TNumberKind::Degrees:
        shape.Angle = number.Value;
        break;
      case TNumberKind::Millimetre:
      case TNumberKind::Inch:
        if (!shape.Size) {
          shape.Size = number.Value;
          shape.SizeUnits =
              number.Kind == TNumberKind::Inch ? TLengthUnits::Inch : TLengthUnits::Millimetre;
        }
        break;
      case TNumberKind::Fraction:
        if (!shape.Size) shape.Size = number.Value;
        break;
      case TNumberKind::Plain:
        plainNumbers.push_back(number.Value);
        break;
    }
  }
  // Plain numbers: the size first, when none is known; then the angle of a
  // pointed tool.
  for (const double value : plainNumbers) {
    if (sizeKnown == TSizeKnown::No && !shape.Size) {
      shape.Size = value;
      shape.SizeIsPlain = true;
    } else if (IsPointed(shape.Kind) && !shape.Angle) {
      shape.Angle = value;
    }
  }
  if (sizeKnown == TSizeKnown::Yes) {
    shape.Size.reset();
    shape.SizeUnits.reset();
  }
  return shape;
}

TToolShape ShapeFromWords(double diameter, const TShapeWords& words, std::string& guess) {
  guess.clear();
  TToolShape shape;
  shape.D = diameter;
  switch (words.Kind) {
    case TToolKind::Ball:
      shape.C = diameter / 2;
      break;
    case TToolKind::Bull:
      if (words.Corner) {
        shape.C = *words.Corner;
      } else {
        guess = "no corner radius given: a sharp corner";
      }
      break;
    case TToolKind::VBit:
    case TToolKind::Drill:
    case TToolKind::SpotDrill:
    case TToolKind::Chamfer: {
      double angle =
          words.Angle.value_or(words.Kind == TToolKind::Drill ? kDrillPointAngle : kNinetyDegrees);
      if (!words.Angle)
        guess = "no angle given: " + shared::FormatReadable(angle) + "° included, as a " +
                KindName(words.Kind) + "'s";
      shape = ConeShape(diameter, angle);
      break;
    }
    case TToolKind::Flat:
    case TToolKind::Unknown:
      if (words.Corner) shape.C = *words.Corner;
      break;
  }
  return shape;
}

std::string KindName(TToolKind kind) {
  switch (kind) {
    case TToolKind::Flat:
      return "flat end mill";
    case TToolKind::Ball:
      return "ball end mill";
    case TToolKind::Bull:
      return "bull nose end mill";
    case TToolKind::VBit:
      return "V bit";
    case TToolKind::Drill:
      return "drill";
    case TToolKind::SpotDrill:
      return "spot drill";
    case TToolKind::Chamfer:
      return "chamfer mill";
    case TToolKind::Unknown:
      break;
  }
  return "end mill";
}

}  // namespace gcode
