// fuzz_calculator: the field calculator on arbitrary text, through the
// preparation pass and the evaluator, and the evaluator alone on text that
// was never prepared. Codes stay in their range and a failed calculation
// gives 0.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "options/components/calculator/calculator.h"

namespace {

void CheckResult(double value, int32_t code) {
  fuzz::Require(code >= components::kCalcBadText && code <= components::kCalcNotFinite,
                "code out of range");
  if (code == components::kCalcOk)
    fuzz::Require(std::isfinite(value), "a successful calculation is not finite");
  else
    fuzz::Require(value == 0, "a failed calculation gives a value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  int32_t code = 99;
  double value = components::CalculateExpression(text, code);
  CheckResult(value, code);
  if (text.size() > static_cast<size_t>(components::kCalcMaxText))
    fuzz::Require(code == components::kCalcBadText, "text beyond the limit is not refused");

  std::string raw = text;
  code = 99;
  value = components::Calculate(raw, components::kCalcMaxText, false, 3, 4, 0, code);
  CheckResult(value, code);
  return 0;
}
