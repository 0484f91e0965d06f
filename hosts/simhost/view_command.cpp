// `simhost view`: the interactive viewer. The toolpath is simulated once by
// the library into the window's display list; --screenshot DIR saves the
// four standard views of the window and exits.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host_support.h"
#include "simulation_arguments.h"
#include "simulation_commands.h"
#include "viewer_window.h"

namespace simhost {

int RunView(int argc, char** argv) {
  SimulationArguments arguments;
  std::string error;
  if (!ParseSimulationArguments(argc, argv, 2, Command::View, arguments, error)) {
    std::fprintf(stderr, "simhost view: %s\n", error.c_str());
    return kExitBadArguments;
  }
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::fprintf(stderr, "simhost view: no display (without one, run it under xvfb-run)\n");
    return kExitBadArguments;
  }
  const ShowSimulationFunction showSimulation = LoadShowSimulation(error);
  if (showSimulation == nullptr) {
    std::fprintf(stderr, "simhost view: %s\n", error.c_str());
    return kExitBadArguments;
  }
  qInstallMessageHandler(QuietQtNotes);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  ViewerWindow window(showSimulation, arguments);
  window.show();
  int status = kExitDone;
  // Simulate once the window and its context exist.
  QTimer::singleShot(0, &window, [&] {
    status = window.Simulate(error);
    if (status != kExitDone) {
      std::fprintf(stderr, "simhost view: %s\n",
                   !error.empty() ? error.c_str()
                   : status == kExitNothingToSimulate ? "the file holds no group or no entity"
                                                      : "the stock and count give no grid");
      if (status == kExitBadArguments || status == kExitReadError) {
        application.exit(status);
        return;
      }
    }
    if (!arguments.screenshotDir.empty()) {
      if (!window.SaveScreenshots(arguments.screenshotDir, error)) {
        std::fprintf(stderr, "simhost view: %s\n", error.c_str());
        status = kExitBadArguments;
      }
      application.exit(status);
    }
  });
  const int result = application.exec();
  return result != 0 ? result : status;
}

}  // namespace simhost
