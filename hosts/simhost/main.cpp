// simhost: stands in for the host's simulation call. One subcommand per file.
#include <cstdio>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "commands.h"
#include "exit_status.h"
#include "help_text.h"
#include "interrupt.h"
#include "report.h"
#include "simulation_arguments.h"
#include "simulation_commands.h"

namespace {

using namespace simhost;

int BadCommandLine(const std::string& message) {
  std::fprintf(stderr, "simhost: %s; see simhost --help\n", message.c_str());
  return kExitBadArguments;
}

int Run(Command command, const SimulationArguments& arguments) {
  switch (command) {
    case Command::Render:
      return RunRender(arguments);
    case Command::Heights:
      return RunHeights(arguments);
    case Command::Stl:
      return RunStl(arguments);
    case Command::View:
      return RunView(arguments);
    case Command::Describe:
      return RunDescribe(arguments);
    case Command::Gcode:
      return RunGcode(arguments);
    case Command::Verify:
      return RunVerify(arguments);
  }
  return kExitBadArguments;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2)
    return BadCommandLine(
        "missing COMMAND (render, heights, stl, view, describe, gcode or verify)");
  const std::string_view first = argv[1];
  if (first == "-h" || first == "--help") {
    std::fputs(HelpText().c_str(), stdout);
    return kExitDone;
  }
  if (first == "--version") {
    std::fputs(VersionText().c_str(), stdout);
    return kExitDone;
  }
  const CommandInfo* info = FindCommand(first);
  if (info == nullptr) return BadCommandLine("unknown command \"" + std::string(first) + "\"");
  SimulationArguments arguments;
  std::string error;
  const std::span<char* const> words(argv + 2, static_cast<size_t>(argc - 2));
  switch (ParseSimulationArguments(info->command, words, arguments, error)) {
    case ParseResult::Help:
      std::fputs(HelpText().c_str(), stdout);
      return kExitDone;
    case ParseResult::Failed:
      return Fail(info->command, kExitBadArguments, error);
    case ParseResult::Run:
      break;
  }
  HandleInterrupts(std::string(info->name));
  try {
    return Run(info->command, arguments);
  } catch (const std::bad_alloc&) {
    // A program or a grid beyond the memory there is: a clear error, not an abort.
    return Fail(info->command, kExitReadError,
                "not enough memory for " + arguments.toolpath +
                    "; free memory or use a smaller input or --count");
  }
}
