#include <iostream>

#include "commands.h"

namespace prefhost {

namespace {

struct Subcommand {
  const char* name;
  int (*run)(const Arguments& args);
};

const Subcommand kSubcommands[] = {
    {"load", RunLoad},
    {"--auto", RunSetupAuto},
    {"--screenshot", RunSetupScreenshot},
    {"calc", RunCalc},
    {"get", RunGet},
    {"set", RunSet},
};

void PrintUsage() {
  std::cerr << "usage: prefhost [--auto ok|cancel | --screenshot DIR]\n"
               "       prefhost load\n"
               "       prefhost calc [--] EXPR\n"
               "       prefhost get SECTION KEY\n"
               "       prefhost set SECTION KEY VALUE\n";
}

}  // namespace

int Dispatch(const Arguments& args) {
  if (args.empty()) return RunSetupCommand(args);
  for (const Subcommand& subcommand : kSubcommands) {
    if (args[0] == subcommand.name) {
      return subcommand.run(Arguments(args.begin() + 1, args.end()));
    }
  }
  PrintUsage();
  return kExitBadArguments;
}

}  // namespace prefhost
