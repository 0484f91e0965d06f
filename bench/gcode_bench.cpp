// Reading and converting a G-code program as CAM writes a 3D relief finish:
// 35,000 lines, almost all "X.. Y.. Z.." feed moves of a ball-nose raster.
// And what a reading costs in memory: the heap it holds at its peak for a
// program of a million motions from a 14-line loop, and for one of eight
// million blank lines (a line once read should cost nothing).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

#include "gcode/gcode_reader.h"
#include "shared/number_text.h"

// The heap this program holds, counted at every allocation, and its peak.
std::atomic<size_t> gHeapInUse{0};
std::atomic<size_t> gHeapPeak{0};

void* operator new(size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  const size_t now = gHeapInUse += malloc_usable_size(p);
  size_t peak = gHeapPeak;
  while (now > peak && !gHeapPeak.compare_exchange_weak(peak, now)) {
  }
  return p;
}
// GCC takes free() here for a mismatch with new; this is the pair of the new above.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  gHeapInUse -= malloc_usable_size(p);
  std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, size_t) noexcept { operator delete(p); }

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

// Reads program and reports the peak heap of the reading, and what the
// result holds, per unit (a motion or a line).
void ReportMemory(benchmark::State& state, const std::string& program, double units,
                  const char* unit) {
  size_t peak = 0, kept = 0, motions = 0;
  for (auto _ : state) {
    const size_t before = gHeapInUse;
    gHeapPeak = before;
    {
      gcode::TGcodeProgram result = gcode::ReadGcodeProgram(program);
      kept = gHeapInUse - before;
      motions = result.Motions.size();
      benchmark::DoNotOptimize(result.Galaxy.get());
    }
    peak = gHeapPeak - before;
  }
  state.counters["motions"] = double(motions);
  state.counters[std::string("peak bytes/") + unit] = double(peak) / units;
  state.counters[std::string("kept bytes/") + unit] = double(kept) / units;
}

// A million motions (helices become short lines): the 14-line program's loop
// with a tenth of its turns.
void BM_MemoryOfAMillionMotions(benchmark::State& state) {
  const std::string program =
      "G21 G90 G17\nT1 M6\nS10000 M3\nG0 X10 Y0 Z5\nG1 Z0 F1000\n#1 = 0\n"
      "o100 while [#1 LT 111]\nG2 X10 Y0 I-10 J0 Z[-0.001*[#1+1]] P90\n#1 = [#1 + 1]\n"
      "o100 endwhile\nG0 Z5\nM5\nM30\n";
  ReportMemory(state, program, 992'454, "motion");
}
BENCHMARK(BM_MemoryOfAMillionMotions)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MemoryOfBlankLines(benchmark::State& state) {
  constexpr size_t kLines = 8'000'000;
  const std::string program = std::string(kLines, '\n') + "G0 X1\n";
  ReportMemory(state, program, double(kLines), "line");
}
BENCHMARK(BM_MemoryOfBlankLines)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
