#include "options/components/post_item.h"

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/core/ascii_case.h"
#include "platform/core/file_names.h"
#include "shared/setting_number.h"

namespace components {
namespace {

// A value is at most 255 characters. Lines are held to 4096 characters, so
// that a file without line breaks takes bounded memory; a key further along
// a line is not seen.
constexpr size_t kMaxValue = 255;
constexpr size_t kMaxLine = 4096;
constexpr char kEndOfText = 0x1A;

enum KeyIndex {
  kMachineName,
  kTimeFactor,
  kOutputDirectory,
  kOutputExtension,
  kXYFeed,
  kZFeed,
  kSpeed,
  kRetract,
  kKeyCount
};
constexpr std::array<const char*, kKeyCount> kKeys = {
    "MACHINE_NAME=", "TIME_FACTOR=", "OUTPUT_DIRECTORY=", "OUTPUT_EXTENSION=",
    "DEFXYFEED=",    "DEFZFEED=",    "DEFSPEED=",         "DEFRETRACT="};

using KeyValues = std::array<std::optional<std::string>, kKeyCount>;

// Gives each key the value of the first line holding it anywhere: the text
// from the key's length on, counted from the start of that line.
void TakeKeys(std::string& line, KeyValues& values) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const size_t comment = line.find("//");
  if (comment != std::string::npos) line.erase(comment);
  for (size_t k = 0; k < kKeyCount; ++k) {
    if (values[k] || line.find(kKeys[k]) == std::string::npos) continue;
    const size_t length = std::string_view(kKeys[k]).size();
    values[k] = line.size() > length ? line.substr(length, kMaxValue) : std::string();
  }
  line.clear();
}

// Reads the file line by line up to its end or a Ctrl-Z, in one pass.
KeyValues ReadKeys(std::istream& in) {
  KeyValues values;
  std::string line;
  bool lineOpen = false;
  char c;
  while (in.get(c) && c != kEndOfText) {
    if (c == '\n') {
      TakeKeys(line, values);
      lineOpen = false;
      continue;
    }
    lineOpen = true;
    // One place beyond the limit keeps a CR that ends a full-length line.
    if (line.size() < kMaxLine || (line.size() == kMaxLine && c == '\r')) line.push_back(c);
  }
  if (lineOpen) TakeKeys(line, values);
  return values;
}

double NumberOr(const std::optional<std::string>& text, double fallback) {
  if (!text) return fallback;
  return shared::ParseSettingNumber(*text).value_or(fallback);
}

}  // namespace

TPostItem ReadPostItem(const std::string& fileName) {
  TPostItem item;
  item.FileName = fileName;
  std::ifstream in(platform::NativePath(fileName), std::ios::binary);
  if (!in) return item;
  const KeyValues values = ReadKeys(in);
  item.MachineName = platform::AsciiUpperCase(values[kMachineName].value_or(""));
  // A factor beyond the single range is as unreadable as any other text.
  const double timeFactor = NumberOr(values[kTimeFactor], 1.0);
  item.TimeFactor = std::fabs(timeFactor) <= std::numeric_limits<float>::max()
                        ? static_cast<float>(timeFactor)
                        : 1.0f;
  item.OutputDirectory = values[kOutputDirectory].value_or("");
  item.OutputExtension = values[kOutputExtension].value_or("");
  item.XYFeed = NumberOr(values[kXYFeed], 100.0);
  item.ZFeed = NumberOr(values[kZFeed], 50.0);
  item.Speed = NumberOr(values[kSpeed], 20000.0);
  item.Retract = NumberOr(values[kRetract], 1.0);
  return item;
}

}  // namespace components
