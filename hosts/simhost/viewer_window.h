// The main window of `simhost view`: the stock view with a toolbar for the
// standard views, fit all, perspective or orthographic, opening another
// file and running again with another cell size.
#pragma once

#include <QMainWindow>
#include <string>

#include "simulation_arguments.h"
#include "simulator.h"

class QDoubleSpinBox;
class QAction;

namespace simhost {

class StockView;

class ViewerWindow : public QMainWindow {
 public:
  ViewerWindow(ShowSimulationFunction showSimulation, SimulationArguments arguments);

  // Posts the toolpath and runs the simulation into the view; the exit
  // status that `simhost render` would give for it, and a message.
  int Simulate(std::string& error);
  // Saves top.png, front.png, right.png and iso.png of the window into dir.
  bool SaveScreenshots(const std::string& dir, std::string& error);

  StockView* StockViewWidget() const { return view_; }

 private:
  // A standard view, with the projection button showing its projection.
  void ShowView(View view);
  void OpenFile();
  void RunAgain();
  void Report(int status, const std::string& error);

  ShowSimulationFunction showSimulation_;
  SimulationArguments arguments_;
  StockView* view_;
  QDoubleSpinBox* cellEdit_;
  QAction* perspective_;
};

// The counts that give this cell size for the request's stock (both equal,
// so the y extent governs), at least 1.
int32_t CountForCell(const simulation::TSimulationRequest& request, double cell);

}  // namespace simhost
