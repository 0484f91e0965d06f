#include <iostream>
#include <string>

#include "commands.h"

namespace prefhost {

namespace {

// One row per command: the dispatch, the usage and the help are made from it.
struct Subcommand {
  const char* name;      // the first argument; empty: no argument at all
  const char* synopsis;  // what follows the name
  const char* summary;
  int (*run)(const Arguments& args);
};

const Subcommand kSubcommands[] = {
    {"", "", "show the System Options dialog and print \"modal result: N\"", RunSetupCommand},
    {"--auto", "ok|cancel", "the same, pressing OK or Cancel as soon as the dialog is shown",
     RunSetupAuto},
    {"--screenshot", "DIR", "save a picture of every page into DIR, then cancel",
     RunSetupScreenshot},
    {"load", "", "load libPrefdlg.so (its start-up reads and writes back the settings) and exit",
     RunLoad},
    {"calc", "[--] EXPR", "print \"value=V code=C\" from the calculator of the numeric fields",
     RunCalc},
    {"get", "SECTION KEY", "print one key of the settings file", RunGet},
    {"set", "SECTION KEY VALUE", "write one key of the settings file", RunSet},
};

std::string Usage(const Subcommand& subcommand) {
  std::string line = "prefhost";
  for (const char* part : {subcommand.name, subcommand.synopsis})
    if (*part != '\0') line += std::string(" ") + part;
  return line;
}

void PrintUsage(std::ostream& out) {
  const char* lead = "usage: ";
  for (const Subcommand& subcommand : kSubcommands) {
    out << lead << Usage(subcommand) << "\n";
    lead = "       ";
  }
}

void PrintHelp() {
  std::cout << "Stands in for the host's call of the options library libPrefdlg.so.\n\n";
  PrintUsage(std::cout);
  std::cout << "\ncommands:\n";
  for (const Subcommand& subcommand : kSubcommands)
    std::cout << "  " << Usage(subcommand) << "\n      " << subcommand.summary << "\n";
  std::cout
      << "  prefhost -h | --help | --version\n      print this help, or the version, and exit\n"
         "\nexit status: 0 done, 1 the library could not be loaded or the command failed,\n"
         "2 bad arguments. The settings (torvix5.ini) are read from $WINDIR, else\n"
         "$XDG_CONFIG_HOME, else ~/.config.\n";
}

}  // namespace

int Dispatch(const Arguments& args) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    PrintHelp();
    return kExitDone;
  }
  if (args.size() == 1 && args[0] == "--version") {
    std::cout << "prefhost " PREFHOST_VERSION "\n";
    return kExitDone;
  }
  for (const Subcommand& subcommand : kSubcommands) {
    // The row without a name is the call without arguments.
    if (args.empty() ? *subcommand.name == '\0' : args[0] == subcommand.name) {
      return subcommand.run(Arguments(args.begin() + (args.empty() ? 0 : 1), args.end()));
    }
  }
  PrintUsage(std::cerr);
  return kExitBadArguments;
}

}  // namespace prefhost
