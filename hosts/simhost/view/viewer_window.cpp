#include "viewer_window.h"

#include <QAction>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "host_support.h"
#include "mail_box.h"
#include "overlay.h"
#include "exit_status.h"
#include "stock_view.h"

namespace simhost {

namespace {

// The range a cell may be given in the window, in drawing units.
constexpr double kSmallestCell = 0.001, kLargestCell = 1000;

QString Thousands(int64_t value) {
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::DefaultNumberOptions);
  return c.toString(qlonglong(value));
}

}  // namespace

int32_t CountForCell(const simulation::TSimulationRequest& request, double cell) {
  const double extent = std::fabs(request.StockMax.y - request.StockMin.y);
  const double count = std::nearbyint(2 * extent / cell);
  if (!(count >= 1)) return 1;
  return count > 1e9 ? int32_t(1e9) : int32_t(count);
}

ViewerWindow::ViewerWindow(ShowSimulationFunction showSimulation, SimulationArguments given,
                           std::optional<SimulationArguments> prepared)
    : showSimulation_(showSimulation),
      given_(given),
      arguments_(prepared ? std::move(*prepared) : std::move(given)),
      shownName_(given_.toolpath) {
  setObjectName(QStringLiteral("ViewerWindow"));
  view_ = new StockView(this);
  view_->setObjectName(QStringLiteral("StockView"));
  setCentralWidget(view_);
  resize(arguments_.width, arguments_.height);

  QToolBar* bar = addToolBar(QStringLiteral("View"));
  bar->setObjectName(QStringLiteral("ViewToolBar"));
  bar->setMovable(false);
  const struct {
    const char* text;
    const char* key;
    View view;
  } views[] = {{"Top", "T", View::Top}, {"Front", "F", View::Front},
               {"Right", "R", View::Right}, {"Iso", "I", View::Iso}};
  for (const auto& v : views) {
    QAction* action = bar->addAction(QString::fromLatin1(v.text));
    action->setShortcut(QKeySequence(QString::fromLatin1(v.key)));
    action->setToolTip(QStringLiteral("%1 view (%2)").arg(v.text, v.key));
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
  connect(perspective_, &QAction::triggered, this, [this](bool checked) {
    if ((view_->ViewCamera().CurrentProjection() == Projection::Perspective) != checked)
      view_->ToggleProjection();
  });
  bar->addSeparator();
  QAction* open = bar->addAction(QStringLiteral("Open..."));
  open->setShortcut(QKeySequence::Open);
  connect(open, &QAction::triggered, this, &ViewerWindow::OpenFile);
  bar->addWidget(new QLabel(QStringLiteral("  Cell ")));
  cellEdit_ = new QDoubleSpinBox(bar);
  cellEdit_->setObjectName(QStringLiteral("CellEdit"));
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

int ViewerWindow::Simulate(std::string& error) {
  const simulation::TSimulationRequest& request = arguments_.request;
  simulation::TGrid grid;
  const bool gridDefined =
      simulation::ComputeGrid(request, grid) == simulation::TGridRefusal::None;
  std::vector<std::string> tools;
  const int probe = ProbeToolpath(arguments_.toolpath, &tools);
  if (!PostToolpath(arguments_.toolpath, error)) return kExitBadArguments;
  const QString shownFile = QFileInfo(QString::fromStdString(shownName_)).fileName();
  setWindowTitle(shownFile + QStringLiteral(" - simhost view"));
  const StockBox box{{request.StockMin.x, request.StockMin.y, request.StockMin.z},
                     {request.StockMax.x, request.StockMax.y, request.StockMax.z}};
  int status = kExitDone;
  QElapsedTimer clock;
  clock.start();
  // The library shows its progress window meanwhile, over this one.
  const int64_t samples =
      gridDefined ? (int64_t(grid.CellsX) + 1) * (int64_t(grid.CellsY) + 1) : 0;
  const bool loaded = view_->Load(box, [&] {
    try {
      showSimulation_(request.CountX, request.CountY, box.min[0], box.min[1], box.min[2],
                      box.max[0], box.max[1], box.max[2]);
    } catch (const std::exception& failure) {
      error = failure.what();
      status = kExitReadError;
    }
  }, samples);
  const qint64 milliseconds = clock.elapsed();
  if (!loaded) {
    error = "no OpenGL context for the view";
    return kExitBadArguments;
  }
  if (gridDefined) cellEdit_->setValue(grid.Cell);

  QStringList info;
  info << shownFile;
  QStringList toolNames;
  for (const std::string& tool : tools) toolNames << QString::fromStdString(tool);
  info << QStringLiteral("tools: ") +
              (toolNames.isEmpty() ? QStringLiteral("none") : toolNames.join(QStringLiteral(", ")));
  if (gridDefined) {
    info << QStringLiteral("cell %1 mm, %2 × %3 cells, %4 samples")
                .arg(FormatLength(grid.Cell), Thousands(grid.CellsX), Thousands(grid.CellsY),
                     Thousands(samples));
  } else {
    info << QStringLiteral("no grid for this stock and count");
  }
  info << QStringLiteral("simulated in %1 ms").arg(milliseconds);
  view_->SetInfo(info);
  if (status != kExitDone) return status;
  if (probe != kExitDone) return probe;
  return gridDefined ? kExitDone : kExitNoGrid;
}

void ViewerWindow::ShowView(View view) {
  view_->SetView(view);
  perspective_->setChecked(view_->ViewCamera().CurrentProjection() == Projection::Perspective);
}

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
  if (name.isEmpty()) return;
  std::string error;
  const int status = Open(name.toStdString(), error);
  Report(status, error);
}

int ViewerWindow::Open(const std::string& file, std::string& error) {
  // A program is converted with the tool and stock options of the command
  // line, as if it had been named there; its diagnostics go to stderr.
  SimulationArguments next = given_;
  next.toolpath = file;
  auto converted = std::make_unique<TemporaryToolpath>();
  if (const int status = PrepareToolpath(Command::View, next, *converted); status != kExitDone) {
    error = file + (status == kExitProgramError
                        ? ": the G-code program has an error (its line is printed on the terminal)"
                        : ": cannot be simulated with these options (see the terminal)");
    return status;
  }
  arguments_ = std::move(next);
  shownName_ = file;
  converted_ = std::move(converted);
  return Simulate(error);
}

void ViewerWindow::RunAgain() {
  const int32_t count = CountForCell(arguments_.request, cellEdit_->value());
  arguments_.request.CountX = count;
  arguments_.request.CountY = count;
  std::string error;
  const int status = Simulate(error);
  Report(status, error);
}

bool ViewerWindow::SaveScreenshots(const std::string& dir, std::string& error) {
  const struct {
    View view;
    const char* file;
  } shots[] = {{View::Top, "top.png"}, {View::Front, "front.png"}, {View::Right, "right.png"},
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
