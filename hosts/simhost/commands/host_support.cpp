#include "host_support.h"

#include <dlfcn.h>

#include <QString>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "exit_status.h"
#include "geometry/objects/stream_loader.h"
#include "overlay.h"
#include "platform/core/exe_path.h"

namespace simhost {

namespace {

// "Flat 8 (D 8)", or the dimensions alone for a tool without a name.
std::string DescribeTool(const shared::TToolRecord& tool) {
  std::string dimensions = "D " + FormatLength(tool.D).toStdString();
  if (tool.C != 0) dimensions += " C " + FormatLength(tool.C).toStdString();
  if (tool.A != 0) dimensions += " A " + FormatLength(tool.A).toStdString();
  const std::string name(tool.Name, strnlen(tool.Name, sizeof tool.Name));
  const std::string label(tool.Label, strnlen(tool.Label, sizeof tool.Label));
  const std::string& title = !name.empty() ? name : label;
  return title.empty() ? dimensions : title + " (" + dimensions + ")";
}

}  // namespace

namespace {

// The named export of the libSimulator.so beside the program.
void* LoadSimulatorExport(const char* name, std::string& error) {
  const std::string library = platform::ExePath() + "libSimulator.so";
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    error = std::string(dlerror()) +
            "; libSimulator.so must lie beside simhost (build the Simulator target)";
    return nullptr;
  }
  void* function = dlsym(handle, name);
  if (function == nullptr) error = std::string("libSimulator.so has no ") + name;
  return function;
}

}  // namespace

ShowSimulationFunction LoadShowSimulation(std::string& error) {
  return reinterpret_cast<ShowSimulationFunction>(LoadSimulatorExport("ShowSimulation", error));
}

ShowSimulationWithRapidsFunction LoadShowSimulationWithRapids(std::string& error) {
  return reinterpret_cast<ShowSimulationWithRapidsFunction>(
      LoadSimulatorExport("ShowSimulationWithRapids", error));
}

int ProbeToolpath(const std::string& path, std::vector<std::string>* tools) {
  try {
    std::unique_ptr<objects::TCommonGalaxy> galaxy;
    if (objects::LoadToolpath(path, galaxy, true) != objects::kLoadSucceeded)
      return kExitNothingToSimulate;
    if (tools != nullptr) {
      tools->clear();
      for (int i = 0; i < galaxy->Groups.Count(); ++i) {
        if (const objects::TCommonGroup* group = galaxy->Group(i)) {
          tools->push_back(DescribeTool(group->Tool));
        }
      }
    }
  } catch (const std::exception&) {
    return kExitReadError;
  }
  return kExitDone;
}

void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

}  // namespace simhost
