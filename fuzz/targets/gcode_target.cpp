// fuzz_gcode: the G-code reader on arbitrary text. It never throws; a
// failed reading ends in its error and builds no galaxy; a reading that
// succeeds holds no error and stays within its block limit. The limit is
// smaller than a user's so that a program that loops for ever ends quickly
// under the sanitizers.
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"
#include "gcode/gcode_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const gcode::TReadLimits limits{100'000};
  const gcode::TGcodeProgram program = gcode::ReadGcodeProgram(text, {}, limits);
  if (program.Failed) {
    fuzz::Require(program.Galaxy == nullptr, "a failed reading built a galaxy");
    fuzz::Require(!program.Diagnostics.empty() &&
                      program.Diagnostics.back().Severity == gcode::TSeverity::Error,
                  "a failed reading does not end in its error");
    return 0;
  }
  for (const gcode::TGcodeDiagnostic& diagnostic : program.Diagnostics)
    fuzz::Require(diagnostic.Severity != gcode::TSeverity::Error,
                  "an error in a reading that succeeded");
  fuzz::Require(program.Totals.Blocks <= limits.Blocks, "more blocks than the limit");
  return 0;
}
