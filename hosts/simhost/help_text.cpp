#include "help_text.h"

#include "commands.h"
#include "simulation_arguments.h"
#include "text_table.h"

namespace simhost {

namespace {

std::string CommandsOf(const OptionInfo& option) {
  std::string names;
  for (const CommandInfo& info : Commands()) {
    if (!option.acceptedBy.Has(info.command)) continue;
    names += (names.empty() ? "" : ", ") + std::string(info.name);
  }
  return names;
}

}  // namespace

std::string HelpText() {
  std::string text =
      "usage: simhost COMMAND FILE [OPTIONS]\n"
      "Stands in for the host's simulation call: cuts the toolpath FILE out of a block of stock\n"
      "with libSimulator.so, the way the host hands it over as mail.sim. FILE is a toolpath "
      "stream\n"
      "or a G-code program, told apart by content (docs/gcode.md).\n\ncommands:\n";
  std::vector<TextRow> commands;
  for (const CommandInfo& info : Commands())
    commands.push_back({"  " + std::string(info.name), std::string(info.summary)});
  text += AlignedColumns(commands);
  for (const CommandInfo& info : Commands())
    text += (&info == &Commands().front() ? "\n" : "") + std::string("  simhost ") +
            std::string(info.name) + " " + std::string(info.synopsis) + "\n";
  text += "\noptions (values without regard to case; --name=VALUE works as well):\n";
  std::vector<TextRow> options;
  for (const OptionInfo& option : Options()) {
    std::string required;
    for (const CommandInfo& info : Commands())
      if (option.requiredBy.Has(info.command)) required = ", required";
    options.push_back({"  " + std::string(option.name) +
                           (option.valueName.empty() ? "" : " " + std::string(option.valueName)),
                       std::string(option.help) + " [" + CommandsOf(option) + required + "]"});
  }
  options.push_back({"  -h, --help", "print this help and exit"});
  options.push_back({"  --version", "print the version and exit"});
  text += AlignedColumns(options);
  text +=
      "\nexit status: 0 done (warnings may be printed), 2 bad arguments, 3 the file holds no "
      "group\n"
      "or no entity, 4 a read error, 5 the counts and the stock give no grid, 6 an error in a "
      "G-code\n"
      "program (FILE:LINE: message), 7 the file is missing or cannot be read, 8 verify --fail-on\n"
      "found a finding of a kind it names, 130 interrupted.\n"
      "Every failure prints one line on standard error.\n"
      "The settings (torvix5.ini, which names the mail directory) are read from $WINDIR,\n"
      "else $XDG_CONFIG_HOME, else ~/.config.\n";
  return text;
}

std::string VersionText() { return "simhost " SIMHOST_VERSION "\n"; }

}  // namespace simhost
