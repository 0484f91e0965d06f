/*
 * Runs one toolpath through the simulation, shows the stock it leaves, and plays the run back by
 * cutting it again up to a chosen moment. Simulate loads the toolpath, lets LoadPlayback rebuild
 * the timeline for a G-code program, then runs the cut and hands heights, colours and marks to the
 * view and the bar. Playback turns on moment_, in seconds: seeks, steps and clock ticks go through
 * SeekTo, which asks cut_ for the stock up to the last motion done, and Tick later takes the
 * finished rows into played_ and the view. playback_ is null for input without a timeline, and the
 * playback methods then have nothing to move.
 */
#include "viewer_window.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <vector>

#include "exit_status.h"
#include "geometry/objects/stream_loader.h"
#include "host_support.h"
#include "deviation_picture.h"
#include "motion_lines.h"
#include "overlay.h"
#include "part_comparison.h"
#include "playback_bar.h"
#include "playback_cut.h"
#include "playback_program.h"
#include "program_input.h"
#include "program_pane.h"
#include "report.h"
#include "simulation/cut_session.h"
#include "simulation/line_record.h"
#include "program_units.h"
#include "rapid_warnings.h"
#include "simulation/rapid_check.h"
#include "stock_view.h"
#include "verify/deviation.h"
#include "verify/deviation_colour.h"
#include "verify/part_check.h"
#include "view_findings.h"
#include "window_progress.h"

namespace simhost {

namespace {

// The range a cell may be given in the window, in drawing units.
constexpr double kSmallestCell = 0.001, kLargestCell = 1000;

// How often the playback clock moves the moment and takes new heights.
constexpr int kTickMilliseconds = 33;

// The steady clock is not set back by a change of the system time; just the difference between two
// readings means anything.
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Qt's C locale leaves out group separators unless its number options are reset, which is what
// makes 1234567 come out as 1,234,567.
QString Thousands(int64_t value) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  return c.toString(qlonglong(value));
}

}  // namespace

// The count is twice the y extent divided by the cell, rounded to a whole number: 100 mm with a
// cell of 0.5 gives 2 * 100 / 0.5 = 400. The result is held within 1 to 1e9, so the conversion to
// int32_t cannot overflow.
int32_t CountForCell(const simulation::TSimulationRequest& request, double cell) {
  const double extent = std::fabs(request.StockMax.y - request.StockMin.y);
  const double count = std::nearbyint(2 * extent / cell);
  // Written as a negation so that a NaN, from a zero extent over a zero cell, also ends up as 1.
  if (!(count >= 1)) return 1;
  return count > 1e9 ? int32_t(1e9) : int32_t(count);
}

// Compares the extent of the motions with the stock in x, in y and at the bottom; a motion exactly
// on a face counts as inside. The top is left out, since a tool travels above the stock as a
// matter of course. message is written only when the answer is true.
bool MotionsLeaveStock(const ToolpathSurvey& survey, const simulation::TSimulationRequest& request,
                       std::string& message) {
  const auto& lo = request.StockMin;
  const auto& hi = request.StockMax;
  if (!survey.hasExtent) return false;
  if (survey.min.x >= lo.x && survey.max.x <= hi.x && survey.min.y >= lo.y &&
      survey.max.y <= hi.y && survey.min.z >= lo.z)
    return false;
  message = "the program lies partly outside the stock: its motions span x " +
            NumberText(survey.min.x) + ".." + NumberText(survey.max.x) + ", y " +
            NumberText(survey.min.y) + ".." + NumberText(survey.max.y) + ", z " +
            NumberText(survey.min.z) + ".." + NumberText(survey.max.z) + ", the stock x " +
            NumberText(lo.x) + ".." + NumberText(hi.x) + ", y " + NumberText(lo.y) + ".." +
            NumberText(hi.y) + ", z " + NumberText(lo.z) + ".." + NumberText(hi.z);
  return true;
}

// given_ keeps the arguments as they were passed in, for Open to start from with each new file,
// while arguments_ holds those of the current run. shownName_ and autoStock_ read given_ and not
// the parameter, which may already have been moved from.
ViewerWindow::ViewerWindow(SimulationArguments given, std::optional<SimulationArguments> prepared)
    : given_(given),
      arguments_(prepared ? std::move(*prepared) : std::move(given)),
      shownName_(given_.toolpath),
      autoStock_(given_.autoStock) {
  setObjectName(QStringLiteral("ViewerWindow"));
  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  stockWarning_ = new QFrame(central);
  stockWarning_->setObjectName(QStringLiteral("StockWarning"));
  stockWarning_->setFrameShape(QFrame::StyledPanel);
  stockWarning_->setAutoFillBackground(true);
  QPalette warningColours = stockWarning_->palette();
  warningColours.setColor(QPalette::Window, QColor(255, 243, 205));
  warningColours.setColor(QPalette::WindowText, QColor(90, 60, 0));
  stockWarning_->setPalette(warningColours);
  auto* warningRow = new QHBoxLayout(stockWarning_);
  warningRow->setContentsMargins(8, 4, 8, 4);
  stockWarningText_ = new QLabel(stockWarning_);
  stockWarningText_->setWordWrap(true);
  warningRow->addWidget(stockWarningText_, 1);
  autoStockButton_ = new QPushButton(QStringLiteral("Use --stock auto"), stockWarning_);
  autoStockButton_->setObjectName(QStringLiteral("AutoStockButton"));
  autoStockButton_->setToolTip(
      QStringLiteral("Size the stock to the program's cuts and run again"));
  connect(autoStockButton_, &QPushButton::clicked, this, &ViewerWindow::UseAutomaticStock);
  warningRow->addWidget(autoStockButton_);
  stockWarning_->hide();
  column->addWidget(stockWarning_);
  auto* split = new QSplitter(Qt::Horizontal, central);
  split->setObjectName(QStringLiteral("ViewSplit"));
  view_ = new StockView(split);
  view_->setObjectName(QStringLiteral("StockView"));
  view_->sampleClicked = [this](int32_t column, int32_t row) { SelectLineThatCut(column, row); };
  pane_ = new ProgramPane(split);
  pane_->lineClicked = [this](int32_t line) { SeekToLine(line); };
  pane_->hide();
  split->addWidget(view_);
  split->addWidget(pane_);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 1);
  column->addWidget(split, 1);
  bar_ = new PlaybackBar(central);
  // lastTick_ is set anew so that the time spent paused is not counted as played by the first
  // tick. Playing from the end starts over at 0. Pausing does not stop the clock here: Tick does
  // so once the stock has caught up with the moment.
  bar_->playToggled = [this](bool playing) {
    lastTick_ = SteadySeconds();
    if (playing && playback_ && moment_ >= playback_->Seconds()) SeekTo(0);
    if (playing) clock_->start();
  };
  bar_->stepped = [this](PlaybackBar::Step step) { Step(int(step)); };
  bar_->sought = [this](double seconds) { SeekTo(seconds); };
  bar_->markChosen = [this](const PlaybackBar::Mark& mark) { ChooseFinding(mark); };
  bar_->hide();
  column->addWidget(bar_);
  setCentralWidget(central);
  clock_ = new QTimer(this);
  clock_->setInterval(kTickMilliseconds);
  connect(clock_, &QTimer::timeout, this, &ViewerWindow::Tick);
  resize(arguments_.width, arguments_.height);

  QToolBar* bar = addToolBar(QStringLiteral("View"));
  bar->setObjectName(QStringLiteral("ViewToolBar"));
  bar->setMovable(false);
  const struct {
    const char* text;
    const char* key;
    View view;
  } views[] = {{"Top", "T", View::Top},
               {"Front", "F", View::Front},
               {"Right", "R", View::Right},
               {"Iso", "I", View::Iso}};
  for (const auto& v : views) {
    QAction* action = bar->addAction(QString::fromLatin1(v.text));
    action->setShortcut(QKeySequence(QString::fromLatin1(v.key)));
    action->setToolTip(QStringLiteral("%1 view (%2)").arg(v.text, v.key));
    // The lambda needs its own copy of the value, because views is gone by the time the action is
    // triggered.
    const View view = v.view;
    connect(action, &QAction::triggered, this, [this, view] { ShowView(view); });
  }
  QAction* fit = bar->addAction(QStringLiteral("Fit all"));
  fit->setShortcut(QKeySequence(QStringLiteral("A")));
  fit->setToolTip(QStringLiteral("Fit all (A)"));
  connect(fit, &QAction::triggered, view_, &StockView::FitAll);
  perspective_ = bar->addAction(QStringLiteral("Perspective"));
  perspective_->setCheckable(true);
  perspective_->setChecked(true);
  perspective_->setShortcut(QKeySequence(QStringLiteral("P")));
  perspective_->setToolTip(QStringLiteral("Perspective or orthographic (P)"));
  // Connected to triggered, which setChecked does not emit, so ShowView can correct the check mark
  // without switching the projection. The comparison with the camera keeps a toggle from turning
  // button and view apart.
  connect(perspective_, &QAction::triggered, this, [this](bool checked) {
    if ((view_->ViewCamera().CurrentProjection() == Projection::Perspective) != checked)
      view_->ToggleProjection();
  });
  bar->addSeparator();
  QAction* path = bar->addAction(QStringLiteral("Path"));
  path->setObjectName(QStringLiteral("PathAction"));
  path->setCheckable(true);
  path->setChecked(true);
  path->setShortcut(QKeySequence(QStringLiteral("L")));
  path->setToolTip(QStringLiteral(
      "Show the toolpath: feeds in their tool's colour, rapids dashed, what is done dimmed (L)"));
  connect(path, &QAction::toggled, view_, &StockView::ShowPath);
  toolPathOnly_ = bar->addAction(QStringLiteral("This tool only"));
  toolPathOnly_->setObjectName(QStringLiteral("ToolPathOnlyAction"));
  toolPathOnly_->setCheckable(true);
  toolPathOnly_->setToolTip(
      QStringLiteral("Show only the path of the tool in the spindle at this moment"));
  // ShowMoment reads the check mark and sets the limit on the path, so a redraw of the current
  // moment is enough; nothing is sought or cut.
  connect(toolPathOnly_, &QAction::toggled, this, [this] { ShowMoment(); });
  operationPathOnly_ = bar->addAction(QStringLiteral("This operation only"));
  operationPathOnly_->setObjectName(QStringLiteral("OperationPathOnlyAction"));
  operationPathOnly_->setCheckable(true);
  operationPathOnly_->setToolTip(QStringLiteral(
      "Show only the path of the operation under way: from an operation's comment, such as "
      "(Operation: Pocket 1), or a tool change, to the next"));
  connect(operationPathOnly_, &QAction::toggled, this, [this] { ShowMoment(); });
  bar->addSeparator();
  QAction* open = bar->addAction(QStringLiteral("Open..."));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &ViewerWindow::OpenFile);
  bar->addWidget(new QLabel(QStringLiteral("  Cell ")));
  cellEdit_ = new QDoubleSpinBox(bar);
  cellEdit_->setObjectName(QStringLiteral("CellEdit"));
  // Keeps the decimal point a point, whatever the locale of the system.
  cellEdit_->setLocale(QLocale::c());
  cellEdit_->setDecimals(3);
  cellEdit_->setRange(kSmallestCell, kLargestCell);
  cellEdit_->setSuffix(QStringLiteral(" mm"));
  bar->addWidget(cellEdit_);
  QAction* again = bar->addAction(QStringLiteral("Run again"));
  again->setShortcut(QKeySequence(Qt::Key_F5));
  again->setToolTip(QStringLiteral("Run again with this cell size (F5)"));
  connect(again, &QAction::triggered, this, &ViewerWindow::RunAgain);
}

// Runs arguments_ from loading the toolpath to the filled view, and returns an exit status. It is
// called again for the same window by Open and RunAgain, so state left by the previous run has to
// be cleared on the way. error stays empty when there is no grid or the probe refuses the file;
// Report then picks a text by the status.
int ViewerWindow::Simulate(std::string& error) {
  const simulation::TSimulationRequest& request = arguments_.request;
  simulation::TGrid grid;
  const bool gridDefined = simulation::ComputeGrid(request, grid) == simulation::TGridRefusal::None;
  std::vector<std::string> tools;
  const int probe = ProbeToolpath(arguments_.toolpath, &tools);
  const QString shownFile = QFileInfo(QString::fromStdString(shownName_)).fileName();
  setWindowTitle(shownFile + QStringLiteral(" - simhost view"));
  std::unique_ptr<objects::TCommonGalaxy> galaxy;
  try {
    if (objects::LoadToolpath(arguments_.toolpath, galaxy, true) != objects::kLoadSucceeded)
      galaxy.reset();
  } catch (const std::exception& failure) {
    error = std::string(failure.what()) + " in " + shownName_;
    return kExitReadError;
  }
  if (!galaxy) {
    error = shownName_ + " holds nothing to cut";
    return kExitNothingToSimulate;
  }
  // The survey must be made here, while the galaxy is still ours: RunSimulation takes it over
  // below.
  CheckStockCovers(SurveyToolpath(*galaxy));
  const VerifyArguments& checks = arguments_.verify;
  // The part is read for the cell of the grid, so without a grid there is no comparison.
  const bool comparing = !checks.part.empty() && gridDefined;
  if (comparing) {
    if (const int status = ReadPartFor(grid.Cell, error); status != kExitDone) return status;
  }
  QElapsedTimer clock;
  clock.start();
  // This has to come before the run, which takes its rapids from playback_ and the facts for the
  // watch from facts_. The clock is already running, so reading the program counts in the time
  // shown.
  LoadPlayback();
  // A program's collisions (the shank's, and the holder's and fixtures'
  // when given) are found on the same walk, as `simhost verify` finds them;
  // a stream has no timeline to mark them on.
  const bool watching = playback_ != nullptr;
  HeightGrid cut;
  std::vector<simulation::TRapidCut> rapidCuts;
  // Results of the previous run go first. colours_ must be empty when no part is compared, since
  // TakeHeights takes filled colours as the sign to recolour the rows it receives.
  findings_ = {};
  partSurface_ = {};
  colours_.clear();
  simulation::TSimulationOutcome outcome = simulation::TSimulationOutcome::NoGrid;
  {
    WindowProgress progress(this);
    // The record, the checks and the observers are handed on by address, so they have to outlive
    // the call of RunSimulation.
    simulation::TLineRecord record;
    simulation::TRapidCheck rapidCheck(request.StockMax.z);
    verify::TCutWatch watch(facts_, checks.setup);
    simulation::TCutObservers observers;
    simulation::TRunOptions options;
    options.Drawing = simulation::TDrawing::Skip;
    if (playback_) {
      // The record tells which motion cut each sample last; copied to lastCut_, it lets
      // SelectLineThatCut answer a click on the stock.
      options.LineRecord = &record;
      observers.Add(&rapidCheck);
      options.Rapids = playback_->Rapids();
    }
    if (watching) observers.Add(&watch);
    if (comparing) options.LineRecord = &record;
    if (!observers.Empty()) options.Observer = &observers;
    // The run's stock is in reach only inside this callback, so whatever is needed later is taken
    // out here: the heights into cut, the last motions into lastCut_ and, with a part, the
    // deviations into findings_.
    options.Finished = [&](const simulation::TStock& stock) {
      cut = GridOf(stock);
      const auto motions = record.Motions();
      lastCut_.assign(motions.begin(), motions.end());
      if (!comparing) return;
      const verify::TSampleGrid samples = verify::GridOfStock(stock);
      tolerance_ = ToleranceFor(checks, samples.Cell);
      partSurface_ = verify::RasterisePart(part_, checks.partOffset, samples,
                                           verify::ProbeReach(samples.Cell, tolerance_),
                                           simulation::CutThreadsFromEnvironment());
      std::vector<int32_t> lines;
      // One program line for each sample, with 0 where nothing cut it or its motion is not in the
      // playback. For a stream the list stays empty, as there are no program lines to name.
      if (playback_) {
        lines.reserve(lastCut_.size());
        for (const uint32_t motion : lastCut_)
          lines.push_back(motion == simulation::TLineRecord::kUncut ||
                                  int64_t(motion) >= playback_->Count()
                              ? 0
                              : playback_->Motions()[motion].line);
      }
      findings_.Cell = samples.Cell;
      findings_.Tolerance = tolerance_;
      findings_.HasPart = true;
      verify::MeasureDeviations(stock.GetHeights(), partSurface_, lines, samples, tolerance_,
                                findings_);
      // The scale of the colours stays that of the whole run's cut while
      // it plays.
      deviationRange_ =
          verify::DeviationColours(stock.GetHeights(), partSurface_, tolerance_).Range;
    };
    outcome = simulation::RunSimulation(std::move(galaxy), request, progress, options);
    rapidCuts = rapidCheck.Cuts();
    // The watch has seen the whole cut only now. It reports into the same findings_ that the
    // callback above has filled when a part is compared.
    if (watching) watch.Report(findings_);
    // The rapids are checked on this walk, the view's only one; the first
    // run prints their warnings as the other commands do.
    if (playback_ && !rapidsPrinted_) {
      PrintRapidWarnings(shownName_, origins_, rapidCuts, units_, arguments_.warnings);
      rapidsPrinted_ = true;
    }
  }
  const qint64 milliseconds = clock.elapsed();
  if (outcome == simulation::TSimulationOutcome::Simulated && !view_->Load(cut)) {
    error = "no OpenGL context for the view";
    return kExitBadArguments;
  }
  if (outcome == simulation::TSimulationOutcome::Simulated) {
    // From here played_ is the grid that TakeHeights updates during playback and ColourByDeviation
    // reads. The move empties cut, so the view had to load it first.
    played_ = std::move(cut);
    if (comparing) {
      colours_.resize(played_.heights.size());
      ColourByDeviation(0, played_.Rows() - 1);
      const double tolerance = tolerance_, range = deviationRange_;
      // The view keeps this painter after Simulate has returned, so it holds copies of both
      // numbers and no references.
      view_->SetSampleColours(colours_, [tolerance, range](QPainter& painter, int w, int h) {
        PaintDeviationLegend(painter, tolerance, range, w, h);
      });
    }
    MarkFindings(rapidCuts);
  } else {
    // Without a stock there is nothing to play, and CanPlay answers false from here on.
    playback_.reset();
  }
  // Shows the cell the grid came out with, which can differ from the one typed because
  // CountForCell rounds to a whole count. Open and RunAgain read this field back.
  if (gridDefined) cellEdit_->setValue(grid.Cell);

  QStringList info;
  info << shownFile;
  QStringList toolNames;
  for (const std::string& tool : tools) toolNames << QString::fromStdString(tool);
  info << QStringLiteral("tools: ") +
              (toolNames.isEmpty() ? QStringLiteral("none") : toolNames.join(QStringLiteral(", ")));
  if (gridDefined) {
    // Samples sit at the corners of the cells, one more each way than there are cells: 400 × 200
    // cells have 401 × 201 = 80,601 samples. Widening before the sum and the product keeps them
    // from overflowing 32 bits.
    const int64_t samples = (int64_t(grid.CellsX) + 1) * (int64_t(grid.CellsY) + 1);
    info << QStringLiteral("cell %1 mm, %2 × %3 cells, %4 samples")
                .arg(FormatLength(grid.Cell), Thousands(grid.CellsX), Thousands(grid.CellsY),
                     Thousands(samples));
  } else {
    info << QStringLiteral("no grid for this stock and count");
  }
  info << QStringLiteral("simulated in %1 ms").arg(milliseconds);
  view_->SetInfo(info);
  // A refusal by the probe outranks the outcome of the run, but is returned only after the view
  // and its info lines have been filled.
  if (probe != kExitDone) return probe;
  return outcome == simulation::TSimulationOutcome::Simulated ? kExitDone : kExitNoGrid;
}

// Shows the warning strip or hides it again, so a strip left by an earlier run goes away once the
// motions fit. It does not stop the run.
void ViewerWindow::CheckStockCovers(const ToolpathSurvey& survey) {
  // A stock sized to the program holds its cuts; its rapids may pass
  // beside it.
  std::string message;
  if (arguments_.autoStock || !MotionsLeaveStock(survey, arguments_.request, message)) {
    stockWarning_->hide();
    return;
  }
  const std::string file = QFileInfo(QString::fromStdString(shownName_)).fileName().toStdString();
  const bool program = DetectInput(shownName_) == InputKind::Program;
  Warn(Command::View,
       file + ": " + message + (program ? "; --stock auto sizes the stock to the program" : ""));
  stockWarningText_->setText(QString::fromStdString(file + ": " + message + "."));
  // The button is offered for a program alone, because Open turns the automatic stock on for no
  // other input.
  autoStockButton_->setVisible(program && !arguments_.autoStock);
  stockWarning_->show();
}

// Opens the shown file again with the automatic stock. autoStock_ stays set, so programs opened
// later in this window are sized the same way.
void ViewerWindow::UseAutomaticStock() {
  autoStock_ = true;
  std::string error;
  const int status = Open(shownName_, error);
  Report(status, error);
}

// The check mark is read back from the camera after the change, so it agrees with whatever
// projection the view has taken.
void ViewerWindow::ShowView(View view) {
  view_->SetView(view);
  perspective_->setChecked(view_->ViewCamera().CurrentProjection() == Projection::Perspective);
}

// Puts a failure in a message box and says nothing on success. An empty error is replaced by a
// text for the status: one for a file with nothing to simulate, the grid text for the others.
void ViewerWindow::Report(int status, const std::string& error) {
  if (status == kExitDone) return;
  const QString text = !error.empty() ? QString::fromStdString(error)
                       : status == kExitNothingToSimulate
                           ? QStringLiteral("The file holds no group or no entity.")
                           : QStringLiteral("This stock and cell give no grid.");
  QMessageBox::warning(this, QStringLiteral("simhost view"), text);
}

void ViewerWindow::OpenFile() {
  const QString name = QFileDialog::getOpenFileName(
      this, QStringLiteral("Open a toolpath"),
      QFileInfo(QString::fromStdString(shownName_)).absolutePath(),
      QStringLiteral("Toolpaths and G-code programs (*.sim *.SIM *.nc *.ngc *.gcode *.tap *.cnc);;"
                     "All files (*)"));
  // An empty name means the dialog was cancelled, and the current run stays as it is.
  if (name.isEmpty()) return;
  std::string error;
  const int status = Open(name.toStdString(), error);
  Report(status, error);
}

// Starts from given_ and not from arguments_, so that what was prepared for the previous file,
// such as a stock sized to it, does not carry over to the next.
int ViewerWindow::Open(const std::string& file, std::string& error) {
  // A program is converted with the tool and stock options of the command
  // line, as if it had been named there; its diagnostics go to stderr.
  SimulationArguments next = given_;
  next.toolpath = file;
  next.autoStock = autoStock_ && DetectInput(file) == InputKind::Program;
  // The cell shown in the window stays, in place of the command line's.
  if (cellEdit_->value() > 0) {
    next.cell = cellEdit_->value();
    next.cellInMillimetres = true;
  }
  auto converted = std::make_unique<TemporaryToolpath>();
  if (const int status = PrepareToolpath(Command::View, next, *converted); status != kExitDone) {
    error = file + (status == kExitProgramError
                        ? ": the G-code program has an error (its line is printed on the terminal)"
                        : ": cannot be simulated with these options (see the terminal)");
    return status;
  }
  // Up to here only local variables have changed, so a file that is refused leaves the shown run
  // in place and able to run again.
  arguments_ = std::move(next);
  shownName_ = file;
  converted_ = std::move(converted);
  // A program opened here has its rapids' warnings printed too.
  rapidsPrinted_ = false;
  return Simulate(error);
}

// Gives both axes the same count, worked out from the y extent, and simulates the current toolpath
// again without converting the program anew.
void ViewerWindow::RunAgain() {
  const int32_t count = CountForCell(arguments_.request, cellEdit_->value());
  arguments_.request.CountX = count;
  arguments_.request.CountY = count;
  std::string error;
  const int status = Simulate(error);
  Report(status, error);
}

// Defined here, where the playback types are complete, as a unique_ptr needs to destroy what it
// holds.
ViewerWindow::~ViewerWindow() = default;

// Drops the playback of the last run, then builds a new one if the shown file is a G-code program.
// The clock is stopped first and cut_ goes before playback_, from which it was made. On an early
// return playback_ is null and the pane and the bar stay hidden.
void ViewerWindow::LoadPlayback() {
  clock_->stop();
  bar_->SetPlaying(false);
  cut_.reset();
  playback_.reset();
  operations_ = {};
  facts_.clear();
  view_->HideTool();
  view_->SetPath({});
  pane_->hide();
  bar_->hide();
  if (DetectInput(shownName_) != InputKind::Program) return;
  SimulationArguments program = arguments_;
  // The text is read from the file the user named, because arguments_.toolpath may name the
  // toolpath converted from it.
  program.toolpath = shownName_;
  gcode::TGcodeProgram read;
  if (ReadProgram(Command::View, program, read, ProgramWarnings::Keep) != kExitDone || !read.Galaxy)
    return;
  playback_ = std::make_unique<PlaybackProgram>(read, arguments_.rapidRate);
  facts_ = MotionLines(read).Facts();
  origins_ = read.Origins;
  units_ = OptionUnits(program, read);
  if (playback_->Empty()) {
    playback_.reset();
    return;
  }
  QFile text(QString::fromStdString(shownName_));
  // If the text cannot be read again the run still plays, with an empty pane.
  const QByteArray programText = text.open(QIODevice::ReadOnly) ? text.readAll() : QByteArray();
  operations_ = FindOperations(std::string_view(programText.constData(), size_t(programText.size())),
                               playback_->Motions());
  std::vector<StockView::PathSegment> path;
  for (int64_t i = 0; i < playback_->Count(); ++i) {
    const PlaybackMotion& motion = playback_->Motions()[size_t(i)];
    const std::vector<gcode::TPoint3D> points = PathOf(motion);
    // Joins neighbouring points, so 4 points give 3 segments, each tagged with motion i. Written
    // as k + 1 < size(), the test also holds for an empty path, where size() - 1 would wrap round
    // to a huge number.
    for (size_t k = 0; k + 1 < points.size(); ++k) {
      path.push_back({{float(points[k].x), float(points[k].y), float(points[k].z)},
                      {float(points[k + 1].x), float(points[k + 1].y), float(points[k + 1].z)},
                      i,
                      motion.tool,
                      motion.rapid,
                      operations_.ofMotion[size_t(i)]});
    }
  }
  view_->SetPath(std::move(path));
  pane_->setPlainText(QString::fromUtf8(programText));
  pane_->show();
  bar_->SetRun(playback_->Seconds());
  bar_->show();
  // Playback opens at the end of the run, where the heights Simulate is about to load are the
  // right ones; no second cut is needed until the first seek.
  moment_ = playback_->Seconds();
  ShowMoment();
}

// Tells in the status bar which line cut the clicked sample last, and shows that line in the pane.
// The result is 0, and the pane stays where it is, when there is no playback, the sample is
// outside the record, nothing cut it, or its last cut is still ahead of the moment.
int32_t ViewerWindow::SelectLineThatCut(int32_t column, int32_t row) {
  const HeightGrid& grid = view_->Grid();
  // Samples lie row by row: with 401 columns, column 5 of row 2 is sample 2 * 401 + 5 = 807.
  const size_t sample = size_t(row) * size_t(grid.Columns()) + size_t(column);
  if (!playback_ || sample >= lastCut_.size()) return 0;
  const QString where =
      QStringLiteral("x %1, y %2, z %3: ")
          .arg(FormatLength(grid.minX + column * grid.cell),
               FormatLength(grid.minY + row * grid.cell), FormatLength(grid.heights[sample]));
  const uint32_t motion = lastCut_[sample];
  if (motion == simulation::TLineRecord::kUncut || int64_t(motion) >= playback_->Count()) {
    statusBar()->showMessage(where + QStringLiteral("uncut"));
    return 0;
  }
  const int32_t line = playback_->Motions()[motion].line;
  // At an earlier moment the sample may not be at its final depth yet.
  if (int64_t(motion) > MomentMotion()) {
    statusBar()->showMessage(
        where + QStringLiteral("not yet at its final depth; line %1 takes it there").arg(line));
    return 0;
  }
  statusBar()->showMessage(where + QStringLiteral("cut last by line %1").arg(line));
  pane_->ShowLine(line);
  return line;
}

void ViewerWindow::MarkFindings(const std::vector<simulation::TRapidCut>& rapidCuts) {
  if (!playback_) return;
  bar_->SetMarks(FindingMarks(*playback_, findings_, rapidCuts));
}

void ViewerWindow::ChooseFinding(const PlaybackBar::Mark& mark) {
  if (mark.line > 0) {
    SeekToLine(mark.line);
  } else {
    SeekTo(mark.seconds);
  }
  if (mark.hasPlace) {
    view_->MarkPlace(mark.x, mark.y);
  } else {
    view_->ClearPlace();
  }
  // Needed although the seek has already moved the pane: ShowMoment shows the line of the motion
  // under way, which by then is the one after the finding's.
  if (mark.line > 0) pane_->ShowLine(mark.line);
  statusBar()->showMessage(mark.text);
}

// Takes a part already read for this cell, so that ReadPartFor need not read it a second time when
// the grid has the same cell.
void ViewerWindow::UsePart(verify::TPartMesh part, double cell) {
  part_ = std::move(part);
  partCell_ = cell;
}

// number counts from 1 in the order of the bar's marks, so 3 is marks[2]. A number out of range
// changes nothing but error.
bool ViewerWindow::ChooseFinding(int32_t number, std::string& error) {
  const std::vector<PlaybackBar::Mark>& marks = bar_->Marks();
  if (number < 1 || size_t(number) > marks.size()) {
    error = "--at finding:" + std::to_string(number) + ": the run has " +
            (marks.empty() ? std::string("no findings")
                           : std::to_string(marks.size()) +
                                 (marks.size() == 1 ? " finding" : " findings"));
    return false;
  }
  bar_->ShowChosen(number);
  ChooseFinding(marks[size_t(number - 1)]);
  return true;
}

// The part is kept as long as the cell is exactly the same and read again for another. partCell_
// is set back to 0 before reading and filled in after success, so a failed read is not mistaken
// later for a part in hand.
int ViewerWindow::ReadPartFor(double cell, std::string& error) {
  if (!part_.Empty() && partCell_ == cell) return kExitDone;
  part_ = {};
  partCell_ = 0;
  const int status = ReadPart(Command::View, arguments_, cell, part_);
  if (status != kExitDone) {
    error = "cannot read the part " + arguments_.verify.part + " (the reason is on the terminal)";
    return status;
  }
  partCell_ = cell;
  return kExitDone;
}

// Both rows are inclusive: rows 2 to 4 of a grid with 10 columns are the samples 20 to 49. Rows
// beyond the grid are cut off at its ends. Nothing is coloured unless the part's low surface and
// colours_ have the size of played_, which is how a run without a part passes through.
void ViewerWindow::ColourByDeviation(int32_t firstRow, int32_t lastRow) {
  if (partSurface_.Low.size() != played_.heights.size() || colours_.size() != played_.heights.size())
    return;
  const size_t columns = size_t(played_.Columns());
  const size_t end = std::min(played_.heights.size(), size_t(lastRow + 1) * columns);
  for (size_t i = size_t(std::max(firstRow, 0)) * columns; i < end; ++i) {
    const double deviation =
        verify::DeviationFrom(played_.heights[i], partSurface_.Low[i], partSurface_.High[i]);
    colours_[i] = verify::DeviationColour(deviation, tolerance_, deviationRange_);
  }
}

bool ViewerWindow::CanPlay() const { return playback_ != nullptr; }

// The result is -1 without a playback or operations, the same value ShowMoment passes for a path
// without a limit.
int32_t ViewerWindow::MomentOperation() const {
  if (!playback_ || operations_.ofMotion.empty()) return -1;
  // The operation of the motion under way, or of the last one at the end.
  const int64_t next = std::min(MomentMotion() + 1, playback_->Count() - 1);
  return operations_.ofMotion[size_t(next)];
}

int64_t ViewerWindow::MomentMotion() const {
  return playback_ ? playback_->LastDoneAt(moment_) : -1;
}

int32_t ViewerWindow::MomentLine() const {
  if (!playback_) return 0;
  // The line of the motion under way, or of the last one at the end.
  const int64_t next = std::min(MomentMotion() + 1, playback_->Count() - 1);
  return playback_->Motions()[size_t(next)].line;
}

// Clamps the moment to the run, asks for the stock at that moment and redraws the rest at once.
// The heights follow when the cut has them, so the clock must run for Tick to collect them, even
// while paused.
void ViewerWindow::SeekTo(double seconds) {
  if (!playback_) return;
  moment_ = std::clamp(seconds, 0.0, playback_->Seconds());
  // Made on the first seek, so a run that is not played back is not cut twice. LoadPlayback drops
  // it for the next run.
  if (!cut_)
    cut_ =
        std::make_unique<PlaybackCut>(arguments_.toolpath, arguments_.request, playback_->Rapids());
  cut_->CutUpTo(MomentMotion());
  ShowMoment();
  if (!clock_->isActive()) clock_->start();
}

void ViewerWindow::SeekToLine(int32_t line) {
  if (!playback_) return;
  // A line that moves: when its last motion is done. A line that does not
  // (a comment, a modal code): just before the first motion of the next
  // line that moves, as the machine stands when it reaches that line.
  const int64_t last = playback_->LastOfLine(line);
  if (last >= 0) {
    SeekTo(playback_->Motions()[size_t(last)].end);
    return;
  }
  const auto& motions = playback_->Motions();
  int64_t next = -1;
  for (int64_t i = 0; i < playback_->Count(); ++i) {
    const int32_t at = motions[size_t(i)].line;
    if (at > line && (next < 0 || at < motions[size_t(next)].line)) next = i;
  }
  // The moment just before motion next is the end of the motion ahead of it, or 0 for the very
  // first. If no later line moves, the run is shown at its end.
  SeekTo(next > 0 ? motions[size_t(next - 1)].end : next == 0 ? 0 : playback_->Seconds());
}

void ViewerWindow::SeekToFraction(double fraction) {
  if (playback_) SeekTo(std::clamp(fraction, 0.0, 1.0) * playback_->Seconds());
}

// Waits until the cut has reached the moment or the time is up, and takes what heights there are
// in either case. Without a cut_ no seek is pending, so the answer is true at once.
bool ViewerWindow::WaitForStock(int milliseconds) {
  if (!cut_) return true;
  const bool reached = cut_->Wait(milliseconds);
  TakeHeights();
  return reached;
}

// Take reports the changed rows in first and last, so just those are sent to the view and
// recoloured. played_ has to hold the new heights before ColourByDeviation reads them.
void ViewerWindow::TakeHeights() {
  if (!cut_) return;
  int32_t first = 0, last = -1;
  if (!cut_->Take(played_, first, last)) return;
  view_->UpdateRows(played_, first, last);
  if (colours_.empty()) return;
  ColourByDeviation(first, last);
  view_->UpdateSampleColours(colours_, first, last);
}

// Brings the bar, the pane, the tool and the path to moment_; the stock is left to TakeHeights.
void ViewerWindow::ShowMoment() {
  if (!playback_) return;
  bar_->ShowMoment(moment_, MomentMotion(), playback_->Count());
  pane_->ShowLine(MomentLine());
  const gcode::TPoint3D tip = playback_->ToolAt(moment_);
  const PlaybackTool tool = playback_->ToolAtTime(moment_);
  ToolPicture shown;
  shown.tip[0] = tip.x;
  shown.tip[1] = tip.y;
  shown.tip[2] = tip.z;
  shown.diameter = tool.diameter;
  shown.corner = tool.corner;
  shown.angle = tool.angle;
  shown.cuttingHeight = tool.fluteHeight;
  shown.number = tool.number;
  // The same holder is drawn with whichever tool is in the spindle, as it comes from the arguments
  // and not from the playback.
  shown.holder = arguments_.verify.setup.Holder;
  view_->ShowTool(shown);
  view_->SetPathDone(MomentMotion());
  view_->LimitPathToTool(toolPathOnly_->isChecked() ? tool.number : -1);
  const int32_t operation = MomentOperation();
  view_->LimitPathToOperation(operationPathOnly_->isChecked() ? operation : -1);
  if (operation >= 0 && size_t(operation) < operations_.operations.size()) {
    const ProgramOperation& shown = operations_.operations[size_t(operation)];
    operationPathOnly_->setStatusTip(QStringLiteral("Operation %1 of %2: %3, lines %4 to %5")
                                         .arg(operation + 1)
                                         .arg(operations_.operations.size())
                                         .arg(QString::fromStdString(shown.name))
                                         .arg(shown.firstLine)
                                         .arg(shown.lastLine));
  }
}

void ViewerWindow::Tick() {
  TakeHeights();
  if (!playback_ || !bar_->Playing()) {
    // While paused the clock keeps ticking as long as the cut lags behind the moment, because its
    // heights still have to reach the view.
    if (cut_ && cut_->Published() == MomentMotion()) clock_->stop();
    return;
  }
  const double now = SteadySeconds();
  // The time is measured and not taken as the timer's interval, so a late tick does not slow the
  // playback: 50 ms at speed 2 move the moment by 0.1 s. lastTick_ is updated at whatever speed,
  // so a change of speed causes no jump.
  const double elapsed = now - lastTick_;
  lastTick_ = now;
  const double speed = bar_->Speed();
  if (speed == PlaybackBar::kAsFastAsItCuts) {
    // Further as soon as the stock has caught up with the moment, by twice
    // as many motions each time it has (fewer when it lags), so that the
    // cut runs in batches and the picture still moves on every tick.
    constexpr int64_t kLargestLeap = int64_t(1) << 20;
    const int64_t done = MomentMotion();
    if (cut_ && cut_->Published() < done) {
      leap_ = std::max<int64_t>(1, leap_ / 2);
      return;
    }
    // A leap of 8 motions becomes 16 and 32 after two ticks on which the stock had caught up, and
    // 16 again after one on which it lagged. On a lagging tick the moment stays where it is.
    leap_ = std::min(kLargestLeap, leap_ * 2);
    const int64_t next = std::min(done + leap_, playback_->Count() - 1);
    SeekTo(playback_->Motions()[size_t(next)].end);
  } else {
    SeekTo(moment_ + elapsed * speed);
  }
  // Ends the playing but not the clock, since a later tick may still have to take the last
  // heights.
  if (moment_ >= playback_->Seconds()) bar_->SetPlaying(false);
}

void ViewerWindow::Step(int step) {
  if (!playback_) return;
  bar_->SetPlaying(false);
  const auto& motions = playback_->Motions();
  const int64_t done = MomentMotion(), count = playback_->Count();
  // Accepts an index off either end: a negative one gives 0, the start of the run, and one past
  // the last motion gives the end of the last.
  auto endOf = [&](int64_t i) { return i < 0 ? 0.0 : motions[size_t(std::min(i, count - 1))].end; };
  switch (PlaybackBar::Step(step)) {
    case PlaybackBar::Step::MotionForward:
      SeekTo(endOf(done + 1));
      break;
    case PlaybackBar::Step::MotionBack:
      SeekTo(endOf(done - 1));
      break;
    case PlaybackBar::Step::LineForward: {
      // Past every motion of the next line that moves.
      int64_t i = std::min(done + 1, count - 1);
      const int32_t line = motions[size_t(i)].line;
      while (i + 1 < count && motions[size_t(i + 1)].line == line) ++i;
      SeekTo(endOf(i));
      break;
    }
    case PlaybackBar::Step::LineBack: {
      // Back to before the motions of the line last done.
      int64_t i = done;
      if (i < 0) break;
      const int32_t line = motions[size_t(i)].line;
      while (i >= 0 && motions[size_t(i)].line == line) --i;
      SeekTo(endOf(i));
      break;
    }
  }
}

// Draws one frame after another until the time is up. The last frame can run past it, so the
// caller gets the time that really went by to work out the rate.
ViewerWindow::FrameRate ViewerWindow::Benchmark(double seconds) {
  FrameRate rate;
  QElapsedTimer clock;
  clock.start();
  const qint64 milliseconds = qint64(seconds * 1000);
  while (clock.elapsed() < milliseconds) {
    view_->OrbitFrame();
    ++rate.frames;
  }
  rate.seconds = double(clock.nsecsElapsed()) / 1e9;
  return rate;
}

// Saves the four views in turn and stops at the first file that cannot be written, leaving those
// before it on disk. The window's own view is changed on the way and is left at the last one
// shown.
bool ViewerWindow::SaveScreenshots(const std::string& dir, std::string& error) {
  const struct {
    View view;
    const char* file;
  } shots[] = {{View::Top, "top.png"},
               {View::Front, "front.png"},
               {View::Right, "right.png"},
               {View::Iso, "iso.png"}};
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    error = "cannot create " + dir;
    return false;
  }
  for (const auto& shot : shots) {
    ShowView(shot.view);
    // The window as shown, with the view drawn afresh into its place (a
    // grab of the window alone holds the last frame shown on screen).
    QPixmap picture = grab();
    {
      // The inner block ends the painter before the picture is saved, as a pixmap should not be
      // used elsewhere while a painter is active on it.
      QPainter painter(&picture);
      painter.drawImage(view_->mapTo(this, QPoint(0, 0)), view_->grabFramebuffer());
    }
    const QString path = QDir(QString::fromStdString(dir)).filePath(QString::fromLatin1(shot.file));
    if (!picture.save(path, "PNG")) {
      error = "cannot write " + path.toStdString();
      return false;
    }
  }
  return true;
}

}  // namespace simhost
