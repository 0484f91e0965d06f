#include "options/components/calculator/calculator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "geometry/kernel/angles.h"
#include "platform/core/ascii_case.h"

namespace components {
namespace {

// Function codes that preparation places after the argument's closing
// parenthesis. Four-letter names come first so that ASIN is not taken for SIN.
struct FunctionName {
  const char* name;
  size_t length;
  unsigned char code;
};
constexpr std::array<FunctionName, 11> kFunctions = {{
    {"ASIN", 4, 0xF4},
    {"ACOS", 4, 0xF5},
    {"ATAN", 4, 0xF6},
    {"SIN", 3, 0xF1},
    {"COS", 3, 0xF2},
    {"TAN", 3, 0xF3},
    {"LOG", 3, 0xF7},
    {"EXP", 3, 0xF8},
    {"SQR", 3, 0xF9},
    {"ABS", 3, 0xFA},
    {"INT", 3, 0xFB},
}};
constexpr unsigned char kSin = 0xF1, kCos = 0xF2, kTan = 0xF3, kAsin = 0xF4, kAcos = 0xF5,
                        kAtan = 0xF6, kLog = 0xF7, kExp = 0xF8, kSqr = 0xF9, kAbs = 0xFA,
                        kInt = 0xFB;

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

bool IsAllowed(unsigned char c) {
  if (c >= '0' && c <= '9') return true;
  if (c >= 0xF1) return true;
  switch (c) {
    case '(':
    case ')':
    case '*':
    case '+':
    case '-':
    case '.':
    case '/':
    case '=':
    case 'A':
    case 'N':
    case 'P':
    case 'R':
    case 'X':
    case 'Y':
    case '^':
      return true;
    default:
      return false;
  }
}

// Moves every occurrence of each function name behind its argument before
// the next name is looked for, so that the second ASIN of ASIN(x)+ASIN(y) is
// never taken for SIN; round after round until nothing changes. Each move
// shortens the text, so the rounds end.
void PlaceFunctionCodes(std::string& s) {
  bool changed = true;
  while (changed) {
    changed = false;
    for (const FunctionName& f : kFunctions) {
      for (size_t at = s.find(f.name); at != std::string::npos; at = s.find(f.name)) {
        // The character right after the name opens the argument, whatever it is.
        size_t close = s.size();
        int depth = 1;
        for (size_t i = at + f.length + 1; i < s.size(); ++i) {
          if (s[i] == '(') ++depth;
          if (s[i] == ')') --depth;
          if (depth == 0) {
            close = i + 1;
            break;
          }
        }
        s.insert(close, 1, static_cast<char>(f.code));
        s.erase(at, f.length);
        changed = true;
      }
    }
  }
}

std::string Prepare(std::string s) {
  // The codes are produced here only: a typed character that looks like one
  // (any byte outside ASCII) is refused.
  for (char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return {};
  }
  s = platform::AsciiUpperCase(std::move(s));
  PlaceFunctionCodes(s);
  s.push_back('=');
  if (s[0] == '-') s[0] = 'N';
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] != '-') continue;
    switch (s[i - 1]) {
      case '(':
      case '*':
      case '+':
      case '-':
      case '/':
      case '^':
        s[i] = 'N';
        break;
      default:
        break;
    }
  }
  for (char c : s) {
    if (!IsAllowed(static_cast<unsigned char>(c))) return {};
  }
  return s;
}

struct LevelRecord {
  double AddOp = 0, MulOp = 0, PowFlag = 0, Sum = 0, Product = 0, PowBase = 0;
};

class Evaluator {
 public:
  Evaluator(double x, double y) : x_(x), y_(y) {}

  double Run(const std::string& text, int32_t& code) {
    code = kCalcOk;
    bool inOperand = false;
    for (char ch : text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if (IsOperator(c)) {
        inOperand = false;
        code = Operator(c);
      } else {
        if (!inOperand) operandFlag_ = false;
        inOperand = true;
        code = Operand(c);
      }
      if (code != kCalcOk) {
        Clear();
        break;
      }
    }
    // The end acts as a final "=". After an error the state is cleared, so
    // the end cannot raise a second one.
    const int32_t endCode = Operator('=');
    if (code == kCalcOk && endCode != kCalcOk) {
      code = endCode;
      Clear();
    }
    // A value past the range of a double, or one that is no number at all,
    // is no result a field could take.
    if (code == kCalcOk && !std::isfinite(v_)) {
      code = kCalcNotFinite;
      Clear();
    }
    return v_;
  }

 private:
  static bool IsOperator(unsigned char c) {
    switch (c) {
      case '^':
      case '*':
      case '/':
      case '+':
      case '-':
      case '=':
      case '(':
      case ')':
        return true;
      default:
        return false;
    }
  }

  // Back to the number "0". Assigning one character instead of a literal
  // keeps GCC 12's -Wrestrict false positive out of optimised builds.
  void ResetNumber() { number_.assign(1, '0'); }

  void Clear() {
    v_ = 0;
    ResetNumber();
    negate_ = false;
    level_ = 1;
    levels_ = {};
  }

  LevelRecord& At() { return levels_[static_cast<size_t>(level_ - 1)]; }

  void NegateIfPending() {
    if (negate_ && v_ > 0) v_ = -v_;
  }

  int32_t Operand(unsigned char c) {
    if ((c >= '0' && c <= '9') || c == '.' || c == 'N') {
      if (operandFlag_) {
        ResetNumber();
        operandFlag_ = false;
      }
      if (c == 'N') {
        if (v_ == 0) v_ = 1.0 / 1e30;
        v_ = -v_;
        negate_ = !negate_;
        return kCalcOk;
      }
      number_.push_back(static_cast<char>(c));
      v_ = NumberValue();
      NegateIfPending();
      return kCalcOk;
    }
    switch (c) {
      case 'X':
        v_ = x_;
        break;
      case 'Y':
        v_ = y_;
        break;
      case 'R':
        v_ = std::sqrt(x_ * x_ + y_ * y_);
        break;
      case 'A':
        v_ = kernel::DirectionAngle(kernel::kAngleDegrees, 0.0, 0.0, x_, y_);
        break;
      case 'P':
        v_ = std::numbers::pi;
        break;
      default:
        return Function(c);
    }
    NegateIfPending();
    operandFlag_ = true;
    return kCalcOk;
  }

  // The number text always starts with "0"; a text with a second point
  // reads as far as its first number goes ("1.2.3" is 1.2).
  double NumberValue() const {
    double value = 0;
    std::from_chars(number_.data(), number_.data() + number_.size(), value,
                    std::chars_format::fixed);
    return value;
  }

  int32_t Function(unsigned char c) {
    if (c < kSin || c > kInt) return kCalcOk;  // codes without a function
    switch (c) {
      case kSin:
        v_ = std::sin(v_ * kDegToRad);
        break;
      case kCos:
        v_ = std::cos(v_ * kDegToRad);
        break;
      case kTan: {
        if (v_ == 90) return kCalcBadTangent;
        const double r = v_ * kDegToRad;
        if (std::cos(r) == 0) return kCalcBadTangent;
        v_ = std::sin(r) / std::cos(r);
        break;
      }
      case kAsin:
        if (!(v_ > -1 && v_ < 1)) return kCalcBadArcSine;
        v_ = std::atan(v_ / std::sqrt(1 - v_ * v_)) * kRadToDeg;
        break;
      case kAcos:
        if (!(v_ > -1 && v_ < 1)) return kCalcBadArcCosine;
        if (v_ == 0) {
          v_ = 90;
        } else {
          const bool negative = v_ < 0;
          v_ = std::atan(std::sqrt(1 - v_ * v_) / v_) * kRadToDeg;
          if (negative) v_ += 180;
        }
        break;
      case kAtan:
        v_ = std::atan(v_) * kRadToDeg;
        break;
      case kLog:
        if (!(v_ > 0)) return kCalcBadLog;
        v_ = std::log(v_);
        break;
      case kExp:
        if (v_ > 88 || v_ < -88) return kCalcBadExp;
        v_ = std::exp(v_);
        break;
      case kSqr:
        if (v_ < 0) return kCalcNegativeSqrt;
        v_ = std::sqrt(v_);
        break;
      case kAbs:
        v_ = std::fabs(v_);
        break;
      case kInt:
        v_ = std::trunc(v_);
        break;  // what a 64-bit truncation gives, without overflow
    }
    negate_ = false;
    if (c != kTan) operandFlag_ = true;
    return kCalcOk;
  }

  static int32_t Power(double b, double x, double& result) {
    if (b == 0) {
      result = 0;
    } else {
      result = std::exp(x * std::log(std::fabs(b)));
      if (b < 0) {
        if (std::fmod(std::nearbyint(x), 2.0) != 0) result = -result;
        if (x != std::trunc(x)) return kCalcNegativePower;
      }
    }
    if (x == 0) result = 1;
    return kCalcOk;
  }

  int32_t ApplyPower() {
    LevelRecord& l = At();
    if (l.PowFlag == 0) return kCalcOk;
    const int32_t code = Power(l.PowBase, v_, v_);
    l.PowFlag = 0;
    l.PowBase = 0;
    return code;
  }

  // Folds a pending "*" or "/" into V and clears it.
  void ApplyMul() {
    LevelRecord& l = At();
    if (l.MulOp == 1) v_ = l.Product * v_;
    if (l.MulOp == -1) v_ = l.Product / v_;
    l.MulOp = 0;
    l.Product = 0;
  }

  // The operators that complete the operand of a pending "/" first raise it
  // to a pending power, so that the divisor checked is the one divided by:
  // 8/2^0 divides by 1, 1/0^2 by 0.
  static bool AppliesDivision(unsigned char c) { return c != '^' && c != '('; }

  int32_t Operator(unsigned char c) {
    int32_t code = kCalcOk;
    if (AppliesDivision(c)) {
      code = ApplyPower();
      if (code != kCalcOk) return code;
      if (At().MulOp == -1 && v_ == 0) return kCalcDivByZero;
    }
    switch (c) {
      case '^': {
        LevelRecord& l = At();
        if (l.PowFlag != 0) {
          code = Power(l.PowBase, v_, l.PowBase);
        } else {
          l.PowBase = v_;
        }
        l.PowFlag = 1;
        break;
      }
      case '*':
      case '/': {
        LevelRecord& l = At();
        if (l.MulOp == 1) {
          l.Product = l.Product * v_;
        } else if (l.MulOp == -1) {
          l.Product = l.Product / v_;
        } else {
          l.Product = v_;
        }
        l.MulOp = c == '*' ? 1 : -1;
        break;
      }
      case '+':
      case '-': {
        ApplyMul();
        LevelRecord& l = At();
        if (l.AddOp == 1) {
          l.Sum = l.Sum + v_;
        } else if (l.AddOp == -1) {
          l.Sum = l.Sum - v_;
        } else {
          l.Sum = v_;
        }
        l.AddOp = c == '+' ? 1 : -1;
        break;
      }
      case '=': {
        ApplyMul();
        LevelRecord& l = At();
        l.Sum = l.AddOp == -1 ? l.Sum - v_ : l.Sum + v_;
        v_ = l.Sum;
        l.AddOp = 0;
        l.Sum = 0;
        break;
      }
      case '(':
        if (level_ < 99) ++level_;
        v_ = 0;
        break;
      case ')': {
        ApplyMul();
        LevelRecord& l = At();
        if (l.AddOp == 1) v_ = l.Sum + v_;
        if (l.AddOp == -1) v_ = l.Sum - v_;
        l.AddOp = 0;
        l.Sum = 0;
        if (level_ > 1) --level_;
        break;
      }
    }
    negate_ = false;
    if (c != '(' && c != ')') ResetNumber();
    return code;
  }

  const double x_, y_;
  double v_ = 0;
  std::string number_ = "0";
  bool negate_ = false;
  bool operandFlag_ = false;
  int level_ = 1;
  std::array<LevelRecord, 99> levels_{};
};

}  // namespace

double Calculate(std::string& text, int maxLength, bool prepare, double x, double y, double,
                 int32_t& code) {
  // Longer text is refused whole: cutting it would report some shorter
  // expression as a success.
  if (text.size() > static_cast<size_t>(kCalcMaxText)) {
    code = kCalcBadText;
    return 0;
  }
  if (prepare) {
    text = Prepare(text);
    const size_t limit = static_cast<size_t>(std::max(maxLength, 0));
    if (text.size() > limit) text.resize(limit);
    code = text.empty() ? kCalcBadText : kCalcOk;
    return 0;
  }
  if (text.empty()) {
    code = kCalcBadText;
    return 0;
  }
  return Evaluator(x, y).Run(text, code);
}

double CalculateExpression(const std::string& text, int32_t& code) {
  std::string prepared = text;
  Calculate(prepared, kCalcMaxText, true, 0, 0, 0, code);
  if (code != kCalcOk) return 0;
  return Calculate(prepared, kCalcMaxText, false, 0, 0, 0, code);
}

}  // namespace components
