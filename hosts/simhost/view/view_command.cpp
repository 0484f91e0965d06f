// `simhost view`: the interactive viewer. The window cuts the toolpath and
// draws the stock; --screenshot DIR saves the four standard views of the
// window and exits, --at opens at a moment of the run (or a finding's), --benchmark SECONDS orbits the view that
// long and prints its frame rate.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "exit_status.h"
#include "host_support.h"
#include "part_comparison.h"
#include "program_input.h"
#include "report.h"
#include "shared/number_text.h"
#include "simulation_check.h"
#include "simulation_commands.h"
#include "viewer_window.h"

namespace simhost {

int RunView(const SimulationArguments& given) {
  constexpr Command kCommand = Command::View;
  SimulationArguments arguments = given;
  TemporaryToolpath converted;
  CheckedSimulation checked;
  if (const int status = PrepareSimulation(kCommand, arguments, converted, checked);
      status != kExitDone)
    return status;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    return Fail(kCommand, kExitBadArguments, "no display (without one, run it under xvfb-run)");
  std::string error;
  qInstallMessageHandler(QuietQtNotes);
  int qtArgc = 1;
  char programName[] = "simhost";
  char* qtArgv[] = {programName, nullptr};
  QApplication application(qtArgc, qtArgv);
  // A part that cannot be read is an error before any window opens.
  verify::TPartMesh part;
  if (!arguments.verify.part.empty()) {
    if (const int status = ReadPart(kCommand, arguments, checked.grid.Cell, part);
        status != kExitDone)
      return status;
  }
  ViewerWindow window(given, arguments);
  if (!part.Empty()) window.UsePart(std::move(part), checked.grid.Cell);
  window.show();
  int status = kExitDone;
  // Simulate once the window and its context exist.
  QTimer::singleShot(0, &window, [&] {
    status = window.Simulate(error);
    if (status != kExitDone) {
      Fail(kCommand, status, error.empty() ? "nothing was simulated" : error);
      application.exit(status);
      return;
    }
    if (arguments.atFraction >= 0 || arguments.atLine > 0 || arguments.atFinding > 0) {
      if (!window.CanPlay()) {
        status = Fail(kCommand, kExitBadArguments,
                      "--at needs a G-code program; " + given.toolpath + " has no lines to play");
        application.exit(status);
        return;
      }
      if (arguments.atFinding > 0) {
        if (!window.ChooseFinding(arguments.atFinding, error)) {
          status = Fail(kCommand, kExitBadArguments, error);
          application.exit(status);
          return;
        }
      } else if (arguments.atLine > 0) {
        window.SeekToLine(arguments.atLine);
      } else {
        window.SeekToFraction(arguments.atFraction);
      }
      // As long as the whole run took, at most: the cut up to a moment is part of it.
      constexpr int kLongestWaitMilliseconds = 3600 * 1000;
      window.WaitForStock(kLongestWaitMilliseconds);
    }
    if (arguments.benchmarkSeconds > 0) {
      const ViewerWindow::FrameRate rate = window.Benchmark(arguments.benchmarkSeconds);
      std::printf("frames: %lld, seconds: %s, fps: %s\n", static_cast<long long>(rate.frames),
                  shared::FormatFixed(rate.seconds, 2).c_str(),
                  shared::FormatFixed(rate.seconds > 0 ? double(rate.frames) / rate.seconds : 0, 1)
                      .c_str());
      std::fflush(stdout);
    }
    if (!arguments.screenshotDir.empty() && !window.SaveScreenshots(arguments.screenshotDir, error))
      status = Fail(kCommand, kExitBadArguments, error);
    if (!arguments.screenshotDir.empty() || arguments.benchmarkSeconds > 0)
      application.exit(status);
  });
  const int result = application.exec();
  return result != 0 ? result : status;
}

}  // namespace simhost
