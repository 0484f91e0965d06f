#include "gcode/value_reader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "gcode/gcode_error.h"
#include "gcode/parameters.h"
#include "shared/number_text.h"

namespace gcode {

namespace {

// Two values closer than this are equal for EQ and NE, as in LinuxCNC
// (measured with rs274: 1 EQ 1.00009 holds, 1 EQ 1.00011 does not); LT,
// LE, GT and GE compare exactly, as there, so a loop stepping to its limit
// ends where LinuxCNC's ends.
constexpr double kCompareTolerance = 1e-4;
// How far from a whole number an index may lie.
constexpr double kEqualTolerance = 1e-6;
constexpr double kDegree = std::numbers::pi / 180.0;

enum class TOperator {
  None,
  Power,
  Times,
  Divide,
  Modulo,
  Plus,
  Minus,
  Eq,
  Ne,
  Gt,
  Ge,
  Lt,
  Le,
  And,
  Or,
  Xor
};

bool IsLetter(char c) { return c >= 'a' && c <= 'z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TValueReader::Fail(const std::string& message) const { throw EGcodeError{line_, message}; }

bool TValueReader::Accept(std::string_view token) {
  if (text_.substr(pos_, token.size()) != token) return false;
  pos_ += token.size();
  return true;
}

double TValueReader::ReadRealValue(const std::string& what) {
  what_ = what;
  const double value = ReadValue(0);
  if (!std::isfinite(value)) Fail("the value of " + what_ + " is out of range");
  return value;
}

double TValueReader::ReadValue(int32_t depth) {
  if (depth > kMaxNesting) Fail("expression in " + what_ + " is nested too deeply");
  bool negative = false;
  while (Peek() == '-' || Peek() == '+') {
    if (Peek() == '-') negative = !negative;
    ++pos_;
  }
  double value;
  const char c = Peek();
  if (c == '[') {
    value = ReadBracketed(depth + 1);
  } else if (c == '#') {
    ++pos_;
    if (Peek() == '<') {
      value = context_.NamedParameter(ReadParameterName());
    } else {
      value = context_.NumberedParameter(ReadIndex(depth + 1));
    }
  } else if (IsDigit(c) || c == '.') {
    value = ReadNumber();
  } else if (IsLetter(c)) {
    value = ReadFunction(depth + 1);
  } else if (c == '\0') {
    Fail(what_ + " has no value");
  } else {
    Fail(std::string("malformed value of ") + what_ + " at '" + QuotedInput(std::string(1, c)) +
         "'");
  }
  if (!std::isfinite(value)) Fail("the value of " + what_ + " is out of range");
  return negative ? -value : value;
}

double TValueReader::ReadNumber() {
  const size_t start = pos_;
  int dots = 0, digits = 0;
  while (IsDigit(Peek()) || Peek() == '.') {
    if (Peek() == '.')
      ++dots;
    else
      ++digits;
    ++pos_;
  }
  const std::string_view number = text_.substr(start, pos_ - start);
  if (dots > 1 || digits == 0) Fail("malformed number '" + QuotedInput(number) + "' in " + what_);
  double value = 0;
  if (!shared::ParseDecimal(number, value))
    Fail("malformed number '" + QuotedInput(number) + "' in " + what_);
  return value;
}

double TValueReader::ReadBracketed(int32_t depth) {
  if (!Accept("[")) Fail("'[' expected in " + what_);
  const double value = ReadExpression(depth);
  if (!Accept("]")) {
    if (AtEnd()) Fail("expression in " + what_ + " has no closing ']'");
    Fail("unexpected '" + QuotedInput(std::string(1, Peek())) + "' in the expression of " + what_);
  }
  return value;
}

double TValueReader::ReadExpression(int32_t depth) {
  if (depth > kMaxNesting) Fail("expression in " + what_ + " is nested too deeply");
  // Precedence climbing over the five levels, lowest first.
  auto readOperator = [&](int level) -> TOperator {
    switch (level) {
      case 0:
        if (Accept("and")) return TOperator::And;
        if (Accept("xor")) return TOperator::Xor;
        if (Accept("or")) return TOperator::Or;
        return TOperator::None;
      case 1:
        if (Accept("eq")) return TOperator::Eq;
        if (Accept("ne")) return TOperator::Ne;
        if (Accept("gt")) return TOperator::Gt;
        if (Accept("ge")) return TOperator::Ge;
        if (Accept("lt")) return TOperator::Lt;
        if (Accept("le")) return TOperator::Le;
        return TOperator::None;
      case 2:
        if (Accept("+")) return TOperator::Plus;
        if (Accept("-")) return TOperator::Minus;
        return TOperator::None;
      case 3:
        if (text_.substr(pos_, 2) == "**") return TOperator::None;
        if (Accept("*")) return TOperator::Times;
        if (Accept("/")) return TOperator::Divide;
        if (Accept("mod")) return TOperator::Modulo;
        return TOperator::None;
      default:
        if (Accept("**")) return TOperator::Power;
        return TOperator::None;
    }
  };
  constexpr int kLevels = 5;
  auto apply = [&](TOperator op, double a, double b) -> double {
    switch (op) {
      case TOperator::Power:
        if (a < 0 && b != std::floor(b))
          Fail("negative number raised to a fractional power in " + what_);
        if (a == 0 && b < 0) Fail("zero raised to a negative power in " + what_);
        return std::pow(a, b);
      case TOperator::Times:
        return a * b;
      case TOperator::Divide:
        if (b == 0) Fail("division by zero in " + what_);
        return a / b;
      case TOperator::Modulo: {
        if (b == 0) Fail("MOD by zero in " + what_);
        double r = std::fmod(a, b);
        if (r < 0) r += std::fabs(b);
        return r;
      }
      case TOperator::Plus:
        return a + b;
      case TOperator::Minus:
        return a - b;
      case TOperator::Eq:
        return std::fabs(a - b) < kCompareTolerance ? 1 : 0;
      case TOperator::Ne:
        return std::fabs(a - b) < kCompareTolerance ? 0 : 1;
      case TOperator::Gt:
        return a > b ? 1 : 0;
      case TOperator::Ge:
        return a >= b ? 1 : 0;
      case TOperator::Lt:
        return a < b ? 1 : 0;
      case TOperator::Le:
        return a <= b ? 1 : 0;
      case TOperator::And:
        return a != 0 && b != 0 ? 1 : 0;
      case TOperator::Or:
        return a != 0 || b != 0 ? 1 : 0;
      case TOperator::Xor:
        return (a != 0) != (b != 0) ? 1 : 0;
      case TOperator::None:
        break;
    }
    return 0;
  };
  // Operator precedence over a stack of operands and one of operators; every
  // operator is left-associative.
  std::vector<double> values;
  std::vector<std::pair<TOperator, int>> operators;
  auto reduce = [&] {
    const auto [op, level] = operators.back();
    operators.pop_back();
    const double b = values.back();
    values.pop_back();
    const double result = apply(op, values.back(), b);
    if (!std::isfinite(result)) Fail("the value of " + what_ + " is out of range");
    values.back() = result;
  };
  for (;;) {
    // The operands are at the expression's own depth: only brackets,
    // functions and parameter indices nest.
    values.push_back(ReadValue(depth));
    TOperator op = TOperator::None;
    int level = kLevels - 1;
    for (; level >= 0; --level) {
      op = readOperator(level);
      if (op != TOperator::None) break;
    }
    while (!operators.empty() && (op == TOperator::None || operators.back().second >= level))
      reduce();
    if (op == TOperator::None) return values.back();
    operators.emplace_back(op, level);
  }
}

double TValueReader::ReadFunction(int32_t depth) {
  const size_t start = pos_;
  while (IsLetter(Peek())) ++pos_;
  const std::string name(text_.substr(start, pos_ - start));
  if (name == "exists") {
    if (!Accept("[#")) Fail("EXISTS takes a named parameter in " + what_);
    if (Peek() != '<') Fail("EXISTS takes a named parameter in " + what_);
    const bool exists = context_.NamedParameterExists(ReadParameterName());
    if (!Accept("]")) Fail("EXISTS takes one named parameter in " + what_);
    return exists ? 1 : 0;
  }
  if (Peek() != '[') Fail("unknown word or function '" + QuotedInput(name) + "' in " + what_);
  const double a = ReadBracketed(depth);
  if (name == "atan") {
    if (!Accept("/")) Fail("ATAN takes [y]/[x] in " + what_);
    const double b = ReadBracketed(depth);
    return std::atan2(a, b) / kDegree;
  }
  if (name == "abs") return std::fabs(a);
  if (name == "acos" || name == "asin") {
    if (a < -1 || a > 1) Fail(name + " of a value outside -1..1 in " + what_);
    return (name == "acos" ? std::acos(a) : std::asin(a)) / kDegree;
  }
  if (name == "cos") return std::cos(a * kDegree);
  if (name == "sin") return std::sin(a * kDegree);
  if (name == "tan") return std::tan(a * kDegree);
  if (name == "exp") return std::exp(a);
  if (name == "fix") return std::floor(a);
  if (name == "fup") return std::ceil(a);
  if (name == "round") return std::round(a);
  if (name == "ln") {
    if (a <= 0) Fail("LN of a value not above zero in " + what_);
    return std::log(a);
  }
  if (name == "sqrt") {
    if (a < 0) Fail("SQRT of a negative value in " + what_);
    return std::sqrt(a);
  }
  Fail("unknown function '" + QuotedInput(name) + "' in " + what_);
}

std::string TValueReader::ReadParameterName() {
  if (!Accept("<")) Fail("'<' expected in a parameter name");
  const size_t close = text_.find('>', pos_);
  if (close == std::string_view::npos) Fail("parameter name has no closing '>'");
  std::string name(text_.substr(pos_, close - pos_));
  if (name.empty()) Fail("empty parameter name #<>");
  pos_ = close + 1;
  return name;
}

int32_t TValueReader::ReadParameterIndex() { return ReadIndex(1); }

int32_t TValueReader::ReadIndex(int32_t depth) {
  const double value = ReadValue(depth);
  const double rounded = std::round(value);
  if (std::fabs(value - rounded) > kEqualTolerance)
    Fail("parameter number #" + shared::FormatShortest(value) + " is not an integer");
  if (rounded < 1 || rounded > kLastNumberedParameter)
    Fail("parameter number #" + shared::FormatShortest(value) + " is out of range 1.." +
         std::to_string(kLastNumberedParameter));
  return int32_t(rounded);
}

}  // namespace gcode
