// What simhost's window-showing commands (render, view) share: the loaded
// library's export, a look at the toolpath before the library deletes it,
// and quiet Qt notes.
#pragma once

#include <QtGlobal>
#include <string>
#include <vector>

#include "simulator.h"

namespace simhost {

// ShowSimulation of the libSimulator.so beside the program; null and a
// reason when it cannot be loaded.
ShowSimulationFunction LoadShowSimulation(std::string& error);
// The same for ShowSimulationWithRapids.
ShowSimulationWithRapidsFunction LoadShowSimulationWithRapids(std::string& error);

// What the loader makes of the file, as an exit status (0, 3 or 4). When
// tools is given, it receives one line per group's tool.
int ProbeToolpath(const std::string& path, std::vector<std::string>* tools);

// Qt's notes about the platform (no raise(), no runtime directory) are
// noise for a host; real errors still show.
void QuietQtNotes(QtMsgType type, const QMessageLogContext& context, const QString& message);

}  // namespace simhost
