// The main window of `simhost view`: the stock view with a toolbar for the
// standard views, fit all, perspective or orthographic, opening another
// file and running again with another cell size. The window cuts the
// toolpath itself, with the library's driver, and draws the heights.
#pragma once

#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>

#include "height_grid.h"
#include "playback_bar.h"
#include "program_input.h"
#include "gcode/gcode_reader.h"
#include "program_operations.h"
#include "simulation/rapid_check.h"
#include "simulation_arguments.h"
#include "surface_drawing.h"
#include "toolpath_survey.h"
#include "verify/cut_watch.h"
#include "verify/findings.h"
#include "verify/part_mesh.h"
#include "verify/part_raster.h"

class QDoubleSpinBox;
class QAction;
class QLabel;
class QPushButton;
class QFrame;
class QTimer;

namespace simhost {

class StockView;
class PlaybackBar;
class PlaybackCut;
class PlaybackProgram;
class ProgramPane;

class ViewerWindow : public QMainWindow {
 public:
  // given are the arguments of the command line; prepared the same made
  // ready for the run (a program converted into a stream, an automatic
  // stock settled). Without prepared, the given ones are run as they are.
  explicit ViewerWindow(SimulationArguments given,
                        std::optional<SimulationArguments> prepared = std::nullopt);
  ~ViewerWindow() override;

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

  // Playback of a G-code program (a stream has no timeline). The moment is
  // a time into the run; the stock shows every motion done by then.
  bool CanPlay() const;
  void SeekTo(double seconds);
  // The moment the last motion of that line is done (none: nothing moves).
  void SeekToLine(int32_t line);
  // That share (0..1) of the run time.
  void SeekToFraction(double fraction);
  // Waits until the stock of the moment is cut and shown, at most that long.
  bool WaitForStock(int milliseconds);
  double Moment() const { return moment_; }
  // The last motion done at the moment (-1 none), and its line.
  int64_t MomentMotion() const;
  int32_t MomentLine() const;
  const PlaybackProgram* Playback() const { return playback_.get(); }
  // The program's operations (program_operations.h) and the one under way.
  const ProgramOperations& Operations() const { return operations_; }
  int32_t MomentOperation() const;
  // Selects the program line that last cut that sample (the earliest
  // motion that reached its final height) and scrolls to it; that line,
  // or 0 when the sample is uncut or not yet at that depth at the moment.
  int32_t SelectLineThatCut(int32_t column, int32_t row);
  // The --part model, read for a grid of that cell (else the window reads
  // it when it simulates).
  void UsePart(verify::TPartMesh part, double cell);
  // With --part: the findings against the part and of the machine
  // (collisions of the shank, holder and fixtures) of the whole run.
  const verify::TVerifyFindings& Findings() const { return findings_; }
  // Seeks to a finding's moment, selects its line and marks its place.
  void ChooseFinding(const PlaybackBar::Mark& mark);
  // The number-th finding of the list (from 1), as if chosen there; false
  // with a message when the list is shorter.
  bool ChooseFinding(int32_t number, std::string& error);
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
  // Reads the program again for its lines and times, after a run.
  void LoadPlayback();
  // Reads --part for the grid of this cell, unless it was read for it;
  // the exit status.
  int ReadPartFor(double cell, std::string& error);
  // The findings and the rapids that cut material, as marks on the timeline.
  void MarkFindings(const std::vector<simulation::TRapidCut>& rapidCuts);
  // Colours rows firstRow..lastRow of the heights shown by their deviation
  // from the part, when one is given.
  void ColourByDeviation(int32_t firstRow, int32_t lastRow);
  void ShowMoment();
  void TakeHeights();
  void Tick();
  void Step(int step);

  // The command line as given, to prepare a file opened from the window.
  SimulationArguments given_;
  SimulationArguments arguments_;
  std::string shownName_;
  // The stream converted from a program opened from the window.
  std::unique_ptr<TemporaryToolpath> converted_;
  StockView* view_;
  QDoubleSpinBox* cellEdit_;
  QAction* perspective_;
  QAction* toolPathOnly_;
  QAction* operationPathOnly_;
  // The warning above the view, with its offer of --stock auto.
  QFrame* stockWarning_;
  QLabel* stockWarningText_;
  QPushButton* autoStockButton_;
  bool autoStock_;
  ProgramPane* pane_;
  PlaybackBar* bar_;
  QTimer* clock_;
  std::unique_ptr<PlaybackProgram> playback_;
  ProgramOperations operations_;
  std::unique_ptr<PlaybackCut> cut_;
  // The heights the playback shows, the size of the stock's grid.
  HeightGrid played_;
  // Per sample of the whole run: the motion that left its final height
  // (simulation::TLineRecord::kUncut where none cut it).
  std::vector<uint32_t> lastCut_;
  // Each motion's line, tool and time, for the watch of the cut.
  std::vector<verify::TMotionFacts> facts_;
  // The program's entities and units, for the warnings of its rapids, which
  // the first run of each file shown prints.
  std::vector<gcode::TEntityOrigin> origins_;
  gcode::TLengthUnits units_ = gcode::TLengthUnits::Millimetre;
  bool rapidsPrinted_ = false;
  // --part: the model, the cell it was read for, its surface on the grid,
  // and the colours of the heights shown.
  verify::TPartMesh part_;
  double partCell_ = 0;
  verify::TPartSurface partSurface_;
  double tolerance_ = 0;
  double deviationRange_ = 0;
  std::vector<SurfaceDrawing::SampleColour> colours_;
  verify::TVerifyFindings findings_;
  double moment_ = 0;
  // When the clock last moved the moment, in seconds of a steady clock.
  double lastTick_ = 0;
  // Motions a tick moves on by when playing as fast as it cuts.
  int64_t leap_ = 1;
};

// Whether the motions of the survey leave the stock of the request (in x or
// y, or below its floor); when they do, what the warning says.
bool MotionsLeaveStock(const ToolpathSurvey& survey, const simulation::TSimulationRequest& request,
                       std::string& message);

// The counts that give this cell size for the request's stock (both equal,
// so the y extent governs), at least 1.
int32_t CountForCell(const simulation::TSimulationRequest& request, double cell);

}  // namespace simhost
