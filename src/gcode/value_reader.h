// Reads the real values of a lexed line: numbers, parameter values,
// expressions in [ ] with their binary operators (** above * / MOD above
// + - above EQ NE GT GE LT LE above AND OR XOR, left to right within a
// level) and the functions ABS ACOS ASIN ATAN[a]/[b] COS EXP FIX FUP ROUND
// LN SIN SQRT TAN EXISTS (angles in degrees). Every problem is raised as
// EGcodeError on the reader's line; nesting deeper than kMaxNesting is one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gcode {

inline constexpr int32_t kMaxNesting = 64;

// Where parameter values come from.
class TValueContext {
 public:
  virtual ~TValueContext() = default;
  // Raises EGcodeError for an index outside 1..kLastNumberedParameter.
  virtual double NumberedParameter(int32_t index) = 0;
  // Raises EGcodeError for a name that has no value.
  virtual double NamedParameter(const std::string& name) = 0;
  virtual bool NamedParameterExists(const std::string& name) = 0;
};

class TValueReader {
 public:
  TValueReader(std::string_view text, TValueContext& context, int32_t line)
      : text_(text), context_(context), line_(line) {}

  size_t Position() const { return pos_; }
  void SetPosition(size_t pos) { pos_ = pos; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }

  // A real value at the position: a number, #..., [expression] or a
  // function, with an optional sign. What names the value in messages
  // (for example "X").
  double ReadRealValue(const std::string& what);
  // The name of "#<name>" at the position (after the "#"): lower case,
  // without blanks.
  std::string ReadParameterName();
  // The index of "#n" at the position (after the "#"), checked.
  int32_t ReadParameterIndex();

  [[noreturn]] void Fail(const std::string& message) const;

 private:
  double ReadValue(int32_t depth);
  double ReadNumber();
  double ReadExpression(int32_t depth);
  double ReadFunction(int32_t depth);
  double ReadBracketed(int32_t depth);
  int32_t ReadIndex(int32_t depth);
  bool Accept(std::string_view token);

  std::string_view text_;
  TValueContext& context_;
  int32_t line_;
  size_t pos_ = 0;
  std::string what_;
};

}  // namespace gcode
