// Reading and converting a G-code program as CAM writes a 3D relief finish:
// 35,000 lines, almost all "X.. Y.. Z.." feed moves of a ball-nose raster.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "gcode/gcode_reader.h"
#include "shared/number_text.h"

namespace {

constexpr int kRows = 175;
constexpr int kPointsPerRow = 196;  // with the row's lead moves, 35,000 lines in all

std::string ReliefProgram() {
  std::string text = "(T1 D=6 CR=3 - ball end mill)\nG21 G90 G17 G94\nT1 M6\nS16000 M3\nG0 Z5\n";
  for (int row = 0; row < kRows; ++row) {
    const double y = row * 0.4;
    text += "G0 X0 Y" + shared::FormatFixed(y, 3) + "\nG1 F800 Z-1\n";
    for (int i = 0; i < kPointsPerRow; ++i) {
      const double x = i * 0.4;
      const double z = -4 + 3 * std::sin(x * 0.11) * std::cos(y * 0.07);
      text += "X" + shared::FormatFixed(x, 3) + " Z" + shared::FormatFixed(z, 4) + "\n";
    }
    text += "G0 Z5\n";
  }
  text += "M30\n";
  return text;
}

void BM_ReadReliefProgram(benchmark::State& state) {
  const std::string program = ReliefProgram();
  size_t lines = 0;
  for (const char c : program) lines += c == '\n';
  for (auto _ : state) {
    gcode::TGcodeProgram result = gcode::ReadGcodeProgram(program);
    benchmark::DoNotOptimize(result.Galaxy.get());
  }
  state.counters["lines"] = double(lines);
  state.counters["lines/s"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ReadReliefProgram)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
