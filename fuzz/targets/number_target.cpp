// fuzz_number: the settings number reader on arbitrary text. What it accepts
// is finite; the 4-digit write form of an accepted value reads back, unless
// rounding carried it beyond the largest double.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "fuzz_support.h"
#include "shared/setting_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = shared::ParseSettingNumber(text);
  if (!value) return 0;
  fuzz::Require(std::isfinite(*value), "an accepted number is not finite");
  const std::string written = shared::FormatSettingNumber(*value);
  const std::optional<double> again = shared::ParseSettingNumber(written);
  // 1.798E308 is the one written form beyond range.
  const bool nearLimit = std::fabs(*value) > 1.79e308;
  fuzz::Require(again.has_value() || nearLimit, "the write form of an accepted number is refused");
  if (again) {
    const double scale = std::fabs(*value);
    fuzz::Require(
        std::fabs(*again - *value) <= scale * 5e-4 + std::numeric_limits<double>::denorm_min(),
        "the write form reads back as another number");
  }
  return 0;
}
