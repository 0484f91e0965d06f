#include "terminal_progress.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "report.h"
#include "shared/number_text.h"

namespace simhost {

namespace {

std::string FixedText(double value, int decimals) { return shared::FormatFixed(value, decimals); }

}  // namespace

TerminalProgress::TerminalProgress()
    : enabled_(isatty(STDERR_FILENO) == 1), start_(std::chrono::steady_clock::now()) {}

double TerminalProgress::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void TerminalProgress::Show(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (!enabled_ || percent == shown_) return;
  shown_ = percent;
  constexpr int kWidth = 40;
  char bar[kWidth + 1];
  const int filled = percent * kWidth / 100;
  for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kWidth] = '\0';
  const double elapsed = Seconds();
  const std::string left =
      percent > 0 ? ", about " + ClockText(elapsed * (100 - percent) / percent) + " left" : "";
  // The trailing blanks wipe a longer estimate drawn before.
  std::fprintf(stderr, "\rsimulating [%s] %3d%%  %s elapsed%s    ", bar, percent,
               ClockText(elapsed).c_str(), left.c_str());
  std::fflush(stderr);
}

void TerminalProgress::Done() {
  if (enabled_ && shown_ >= 0) std::fputc('\n', stderr);
  shown_ = -1;
}

void TerminalProgress::Summarise(const std::string& command, const RunSummary& summary) {
  Done();
  std::fprintf(stderr, "simhost %s: %s\n", command.c_str(),
               SummaryText(summary, Seconds()).c_str());
}

BarProgress::BarProgress(TerminalProgress& bar, simulation::TDrawing drawing)
    : bar_(bar),
      cutShare_(drawing == simulation::TDrawing::Draw ? simulation::kCutProgressShare : 1.0f) {}

void BarProgress::Start() { bar_.Show(0); }

// The chords of arcs add progress beyond the entity count.
void BarProgress::SetFraction(float fraction) {
  bar_.Show(static_cast<int>(std::min(fraction, 1.0f) * cutShare_ * 100));
}

void BarProgress::SetDrawn(float drawn) {
  bar_.Show(static_cast<int>((cutShare_ + (1.0f - cutShare_) * drawn) * 100));
}

void BarProgress::Finish() { bar_.Show(100); }

std::string ClockText(double seconds) {
  const auto whole = static_cast<int64_t>(std::max(0.0, std::round(seconds)));
  const int64_t secondsPart = whole % 60;
  return std::to_string(whole / 60) + ":" + (secondsPart < 10 ? "0" : "") +
         std::to_string(secondsPart);
}

std::string SummaryText(const RunSummary& summary, double seconds) {
  const int64_t samples = (int64_t(summary.cellsX) + 1) * (int64_t(summary.cellsY) + 1);
  return "done: " + std::to_string(samples) + " samples, " + std::to_string(summary.cellsX) +
         " x " + std::to_string(summary.cellsY) + " cells of " + NumberText(summary.cell) +
         " mm, " + std::to_string(summary.lines + summary.arcs) + " motions (" +
         std::to_string(summary.lines) + " lines, " + std::to_string(summary.arcs) + " arcs), " +
         FixedText(seconds, 1) + " s";
}

}  // namespace simhost
