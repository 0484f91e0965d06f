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
    {"calc", RunCalc},
};

void PrintUsage() {
  std::cerr << "usage: prefhost load\n"
               "       prefhost calc [--] EXPR\n";
}

}  // namespace

int Dispatch(const Arguments& args) {
  if (!args.empty()) {
    for (const Subcommand& subcommand : kSubcommands) {
      if (args[0] == subcommand.name) {
        return subcommand.run(Arguments(args.begin() + 1, args.end()));
      }
    }
  }
  PrintUsage();
  return kExitBadArguments;
}

}  // namespace prefhost
