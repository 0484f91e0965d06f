// `simhost render`: the host's side of a simulation call. The toolpath goes
// to the mail directory, an offscreen multisampled context is made current,
// the library draws the stock into a display list, and the picture of it,
// coloured by depth with its legend, is saved as PNG. With --part the
// colours are the cut's deviation from the design part instead.
#include <GL/gl.h>

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "deviation_picture.h"
#include "exit_status.h"
#include "host_support.h"
#include "mail_box.h"
#include "offscreen_gl.h"
#include "output_file.h"
#include "overlay.h"
#include "part_comparison.h"
#include "program_input.h"
#include "rapid_warnings.h"
#include "report.h"
#include "scene.h"
#include "simulation/driver.h"
#include "simulation_check.h"
#include "simulation_commands.h"
#include "simulator.h"
#include "terminal_progress.h"

namespace simhost {

namespace {

// Follows the library's progress gauge: it repaints synchronously whenever
// its whole percentage changes, and its paint events pass through here.
class GaugeWatcher : public QObject {
 public:
  explicit GaugeWatcher(TerminalProgress& bar) : bar_(bar) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("Gauge1")) {
      const QVariant percent = watched->property("PercentDone");
      if (percent.isValid()) bar_.Show(percent.toInt());
    }
    return false;
  }

 private:
  TerminalProgress& bar_;
};

}  // namespace

int RunRender(const SimulationArguments& given) {
  constexpr Command kCommand = Command::Render;
  SimulationArguments arguments = given;
  OutputFile output(arguments.output);
  if (!output.Ready()) return Fail(kCommand, kExitBadArguments, output.Failure());
  TemporaryToolpath converted;
  CheckedSimulation checked;
  if (const int status = PrepareSimulation(kCommand, arguments, converted, checked);
      status != kExitDone)
    return status;
  // With --part the stock is coloured by its deviation from the part, for
  // which the cut is first made here, for its heights.
  const bool byDeviation = !arguments.verify.part.empty();
  verify::TSampleGrid grid;
  verify::TDeviationColours deviation;
  if (byDeviation) {
    verify::TPartMesh part;
    if (const int status = ReadPart(kCommand, arguments, checked.grid.Cell, part);
        status != kExitDone)
      return status;
    if (const int status = CutDeviationColours(kCommand, arguments, checked, part, grid, deviation);
        status != kExitDone)
      return status;
  }
  const double tolerance = ToleranceFor(arguments.verify, checked.grid.Cell);
  const simulation::TSimulationRequest& request = arguments.request;
  std::string error;
  if (!PostToolpath(arguments.toolpath, error)) return Fail(kCommand, kExitBadArguments, error);
  // Without a display the host's windows, and the library's progress window,
  // live on Qt's offscreen platform.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietQtNotes);
  int qtArgc = 1;
  char programName[] = "simhost";
  char* qtArgv[] = {programName, nullptr};
  QApplication application(qtArgc, qtArgv);
  TerminalProgress bar;
  GaugeWatcher watcher(bar);
  application.installEventFilter(&watcher);

  // A converted program's rapids are checked on the library's own walk.
  const bool checkRapids = !checked.origins.empty();
  const ShowSimulationFunction showSimulation = checkRapids ? nullptr : LoadShowSimulation(error);
  const ShowSimulationWithRapidsFunction showWithRapids =
      checkRapids ? LoadShowSimulationWithRapids(error) : nullptr;
  if (showSimulation == nullptr && showWithRapids == nullptr)
    return Fail(kCommand, kExitBadArguments, error);
  const std::unique_ptr<OffscreenGl> gl =
      OffscreenGl::Create(arguments.width, arguments.height, &error);
  if (!gl) return Fail(kCommand, kExitBadArguments, error);
  const StockBox box{{request.StockMin.x, request.StockMin.y, request.StockMin.z},
                     {request.StockMax.x, request.StockMax.y, request.StockMax.z}};
  StockShading shading;
  if (!shading.Create(error)) return Fail(kCommand, kExitBadArguments, error);
  DeviationShading deviationShading;
  if (byDeviation && !deviationShading.Create(grid, deviation, error))
    return Fail(kCommand, kExitBadArguments, error);
  // The library's drawing goes into a display list: measured once for the
  // depth scale, then drawn with the camera.
  const GLuint stockList = glGenLists(1);
  glNewList(stockList, GL_COMPILE);
  std::vector<simulation::TRapidCut> rapidCuts;
  try {
    if (showWithRapids != nullptr) {
      const std::vector<bool> record = RapidRecord(checked.origins);
      const std::vector<uint8_t> rapids(record.begin(), record.end());
      showWithRapids(
          request.CountX, request.CountY, box.min[0], box.min[1], box.min[2], box.max[0],
          box.max[1], box.max[2], rapids.data(), int64_t(rapids.size()),
          [](void* context, int64_t motion, double depth) {
            static_cast<std::vector<simulation::TRapidCut>*>(context)->push_back({motion, depth});
          },
          &rapidCuts);
    } else {
      showSimulation(request.CountX, request.CountY, box.min[0], box.min[1], box.min[2],
                     box.max[0], box.max[1], box.max[2]);
    }
  } catch (const std::exception& failure) {
    glEndList();
    bar.Done();
    return Fail(kCommand, kExitReadError,
                std::string(failure.what()) + " in " + arguments.toolpath);
  }
  glEndList();
  bar.Done();
  PrintRapidWarnings(checked.programPath, checked.origins, rapidCuts, checked.units,
                     arguments.warnings);
  const DepthScale scale = MeasureDepthScale(box, [&] { glCallList(stockList); });
  Camera camera;
  camera.SetView(arguments.view);
  camera.Fit(box, FitWidth(gl->Width(), gl->Height()), gl->Height());
  ClearScene();
  LoadCamera(camera, gl->Width(), gl->Height());
  if (byDeviation) {
    deviationShading.Begin();
    glCallList(stockList);
    deviationShading.End();
  } else {
    shading.Begin(scale, box);
    glCallList(stockList);
    shading.End();
  }
  DrawStockOutline(box);
  if (arguments.axes) DrawAxes(box);
  glDeleteLists(stockList, 1);
  QImage picture = gl->ReadPixels();
  {
    QPainter painter(&picture);
    OverlayContent content;
    content.scale = scale;
    content.axes = arguments.axes;
    if (byDeviation) {
      content.legend = [&](QPainter& legendPainter, int width, int height) {
        PaintDeviationLegend(legendPainter, tolerance, deviation.Range, width, height);
      };
    }
    PaintOverlay(painter, camera, box, picture.width(), picture.height(), content);
  }
  errno = 0;
  if (!picture.save(QString::fromStdString(output.WritePath()), "PNG"))
    return Fail(kCommand, kExitBadArguments, WriteFailure(arguments.output));
  if (!output.Commit(error)) return Fail(kCommand, kExitBadArguments, error);
  bar.Summarise("render", {checked.grid.CellsX, checked.grid.CellsY, checked.grid.Cell,
                           checked.survey.cutLines, checked.survey.cutArcs});
  return kExitDone;
}

}  // namespace simhost
