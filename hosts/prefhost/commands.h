// The subcommands of prefhost. main dispatches on the first argument; each
// subcommand lives in a file of its own and returns the exit status.
#pragma once

#include <string>
#include <vector>

namespace prefhost {

inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadArguments = 2;

// The arguments after the subcommand's name.
using Arguments = std::vector<std::string>;

// "load": loads the library (its start-up runs) and unloads it.
int RunLoad(const Arguments& args);

// "calc [--] EXPR": prints "value=V code=C" from the expression calculator.
int RunCalc(const Arguments& args);

// "get SECTION KEY": prints the value of one key of the settings file;
// kExitFailed when the key is missing.
int RunGet(const Arguments& args);
// "set SECTION KEY VALUE": writes one key of the settings file.
int RunSet(const Arguments& args);

// No arguments: calls RunSetup and prints "modal result: N".
int RunSetupCommand(const Arguments& args);
// "--auto ok|cancel": the same, pressing that button as soon as the dialog
// has been shown.
int RunSetupAuto(const Arguments& args);
// "--screenshot DIR": saves a picture of every page into DIR, then cancels.
int RunSetupScreenshot(const Arguments& args);

// Chooses the subcommand; unknown ones print the usage and give kExitBadArguments.
int Dispatch(const Arguments& args);

}  // namespace prefhost
