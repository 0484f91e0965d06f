// The main window of `simhost view`: the stock view with a toolbar for the
// standard views, fit all, perspective or orthographic, opening another
// file and running again with another cell size. The window cuts the
// toolpath itself, with the library's driver, and draws the heights.
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>

#include "program_input.h"
#include "simulation_arguments.h"
#include "toolpath_survey.h"

class QDoubleSpinBox;
class QAction;
class QLabel;
class QPushButton;
class QFrame;

namespace simhost {

class StockView;

class ViewerWindow : public QMainWindow {
 public:
  // given are the arguments of the command line; prepared the same made
  // ready for the run (a program converted into a stream, an automatic
  // stock settled). Without prepared, the given ones are run as they are.
  explicit ViewerWindow(SimulationArguments given,
                        std::optional<SimulationArguments> prepared = std::nullopt);

  // Cuts the toolpath and shows the stock; the exit status that `simhost
  // render` would give for it, and a message.
  int Simulate(std::string& error);
  // Prepares file (a stream or a G-code program) with the tool and stock
  // options of the command line and the cell shown in the window, and
  // simulates it in place of the current one.
  int Open(const std::string& file, std::string& error);
  // Orbits the view for that long, drawing the exact surface frame after
  // frame; the frames drawn and the seconds they took.
  struct FrameRate {
    int64_t frames = 0;
    double seconds = 0;
  };
  FrameRate Benchmark(double seconds);
  // Saves top.png, front.png, right.png and iso.png of the window into dir.
  bool SaveScreenshots(const std::string& dir, std::string& error);

  StockView* StockViewWidget() const { return view_; }

 private:
  // A standard view, with the projection button showing its projection.
  void ShowView(View view);
  void OpenFile();
  void RunAgain();
  void Report(int status, const std::string& error);
  // Shows or hides the warning that the motions leave the stock.
  void CheckStockCovers(const ToolpathSurvey& survey);
  void UseAutomaticStock();

  // The command line as given, to prepare a file opened from the window.
  SimulationArguments given_;
  SimulationArguments arguments_;
  std::string shownName_;
  // The stream converted from a program opened from the window.
  std::unique_ptr<TemporaryToolpath> converted_;
  StockView* view_;
  QDoubleSpinBox* cellEdit_;
  QAction* perspective_;
  // The warning above the view, with its offer of --stock auto.
  QFrame* stockWarning_;
  QLabel* stockWarningText_;
  QPushButton* autoStockButton_;
  bool autoStock_;
};

// Whether the motions of the survey leave the stock of the request (in x or
// y, or below its floor); when they do, what the warning says.
bool MotionsLeaveStock(const ToolpathSurvey& survey, const simulation::TSimulationRequest& request,
                       std::string& message);

// The counts that give this cell size for the request's stock (both equal,
// so the y extent governs), at least 1.
int32_t CountForCell(const simulation::TSimulationRequest& request, double cell);

}  // namespace simhost
