// `simhost render`: the host's side of a simulation call. The toolpath goes
// to the mail directory, an offscreen multisampled context is made current,
// the library draws the stock into a display list, and the picture of it,
// coloured by depth with its legend, is saved as PNG.
#include <dlfcn.h>

#include <GL/gl.h>

#include <QApplication>
#include <QPainter>
#include <QEvent>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "simulator.h"
#include "geometry/objects/stream_loader.h"
#include "mail_box.h"
#include "program_input.h"
#include "offscreen_gl.h"
#include "overlay.h"
#include "platform/core/exe_path.h"
#include "scene.h"
#include "simulation/driver.h"
#include "simulation_arguments.h"
#include "simulation_commands.h"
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

// Qt's notes about the offscreen platform (no raise(), no runtime
// directory) are noise for a command-line host; real errors still show.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

// What the loader makes of the file, learnt before the library deletes it.
int ProbeToolpath(const std::string& path) {
  try {
    std::unique_ptr<objects::TCommonGalaxy> galaxy;
    if (objects::LoadToolpath(path, galaxy, true) != objects::kLoadSucceeded)
      return kExitNothingToSimulate;
  } catch (const std::exception&) {
    return kExitReadError;
  }
  return kExitDone;
}

ShowSimulationFunction LoadShowSimulation(std::string& error) {
  const std::string library = platform::ExePath() + "libSimulator.so";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = dlerror();
    return nullptr;
  }
  auto function = reinterpret_cast<ShowSimulationFunction>(dlsym(handle, "ShowSimulation"));
  if (function == nullptr) error = "libSimulator.so has no ShowSimulation";
  return function;
}

}  // namespace

int RunRender(int argc, char** argv) {
  SimulationArguments arguments;
  std::string error;
  if (!ParseSimulationArguments(argc, argv, 2, Command::Render, arguments, error)) {
    std::fprintf(stderr, "simhost render: %s\n", error.c_str());
    return kExitBadArguments;
  }
  TemporaryToolpath converted;
  if (const int status = PrepareToolpath("render", arguments, converted); status != kExitDone) return status;
  const simulation::TSimulationRequest& request = arguments.request;
  simulation::TGrid grid;
  const bool gridDefined = simulation::ComputeGrid(request, grid) == simulation::TGridRefusal::None;
  const int probe = ProbeToolpath(arguments.toolpath);

  if (!PostToolpath(arguments.toolpath, error)) {
    std::fprintf(stderr, "simhost render: %s\n", error.c_str());
    return kExitBadArguments;
  }
  // Without a display the host's windows, and the library's progress window,
  // live on Qt's offscreen platform.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  qInstallMessageHandler(QuietQtNotes);
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  TerminalProgress bar;
  GaugeWatcher watcher(bar);
  application.installEventFilter(&watcher);

  const ShowSimulationFunction showSimulation = LoadShowSimulation(error);
  if (showSimulation == nullptr) {
    std::fprintf(stderr, "simhost render: %s\n", error.c_str());
    return kExitBadArguments;
  }
  const std::unique_ptr<OffscreenGl> gl =
      OffscreenGl::Create(arguments.width, arguments.height, &error);
  if (!gl) {
    std::fprintf(stderr, "simhost render: %s\n", error.c_str());
    return kExitBadArguments;
  }
  const StockBox box{{request.StockMin.x, request.StockMin.y, request.StockMin.z},
                     {request.StockMax.x, request.StockMax.y, request.StockMax.z}};
  StockShading shading;
  if (!shading.Create(error)) {
    std::fprintf(stderr, "simhost render: %s\n", error.c_str());
    return kExitBadArguments;
  }
  // The library's drawing goes into a display list: measured once for the
  // depth scale, then drawn with the camera.
  const GLuint stockList = glGenLists(1);
  glNewList(stockList, GL_COMPILE);
  int status = kExitDone;
  try {
    showSimulation(request.CountX, request.CountY, box.min[0], box.min[1], box.min[2],
                   box.max[0], box.max[1], box.max[2]);
  } catch (const std::exception& failure) {
    bar.Done();
    std::fprintf(stderr, "%s\n", failure.what());
    status = kExitReadError;
  }
  glEndList();
  bar.Done();
  const DepthScale scale = MeasureDepthScale(box, [&] { glCallList(stockList); });
  Camera camera;
  camera.SetView(arguments.view);
  camera.Fit(box, FitWidth(gl->Width()), gl->Height());
  ClearScene();
  LoadCamera(camera, gl->Width(), gl->Height());
  shading.Begin(scale);
  glCallList(stockList);
  shading.End();
  DrawStockOutline(box);
  if (arguments.axes) DrawAxes(box);
  glDeleteLists(stockList, 1);
  QImage picture = gl->ReadPixels();
  {
    QPainter painter(&picture);
    OverlayContent content;
    content.scale = scale;
    content.axes = arguments.axes;
    PaintOverlay(painter, camera, box, picture.width(), picture.height(), content);
  }
  if (!picture.save(QString::fromStdString(arguments.output), "PNG")) {
    std::fprintf(stderr, "simhost render: cannot write %s\n", arguments.output.c_str());
    return kExitBadArguments;
  }
  if (status != kExitDone) return status;
  if (probe != kExitDone) return probe;
  return gridDefined ? kExitDone : kExitNoGrid;
}

}  // namespace simhost
