// `simhost view`: the interactive viewer. The toolpath is simulated once by
// the library into the window's display list; --screenshot DIR saves the
// four standard views of the window and exits.
#include <QApplication>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "exit_status.h"
#include "host_support.h"
#include "program_input.h"
#include "report.h"
#include "simulation_check.h"
#include "simulation_commands.h"
#include "viewer_window.h"

namespace simhost {

int RunView(const SimulationArguments& given) {
  constexpr Command kCommand = Command::View;
  SimulationArguments arguments = given;
  TemporaryToolpath converted;
  CheckedSimulation checked;
  if (const int status = PrepareSimulation(kCommand, arguments, converted, checked); status != kExitDone)
    return status;
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    return Fail(kCommand, kExitBadArguments, "no display (without one, run it under xvfb-run)");
  std::string error;
  const ShowSimulationFunction showSimulation = LoadShowSimulation(error);
  if (showSimulation == nullptr) return Fail(kCommand, kExitBadArguments, error);
  qInstallMessageHandler(QuietQtNotes);
  int qtArgc = 1;
  char programName[] = "simhost";
  char* qtArgv[] = {programName, nullptr};
  QApplication application(qtArgc, qtArgv);
  ViewerWindow window(showSimulation, given, arguments);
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
    if (arguments.screenshotDir.empty()) return;
    if (!window.SaveScreenshots(arguments.screenshotDir, error))
      status = Fail(kCommand, kExitBadArguments, error);
    application.exit(status);
  });
  const int result = application.exec();
  return result != 0 ? result : status;
}

}  // namespace simhost
