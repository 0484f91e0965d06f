#include "commands.h"

#include "platform/core/ascii_case.h"

namespace simhost {

namespace {

constexpr CommandInfo kCommands[] = {
    {Command::Render, "render",
     "FILE --stock ... --count ... -o OUT.png [--size WxH] [--view top|front|right|iso] [--axes]",
     "simulate FILE through libSimulator.so and save the picture of the machined stock"},
    {Command::Heights, "heights", "FILE --stock ... --count ... -o OUT.bin [--lines OUT.bin]",
     "simulate FILE and save the final height grid (int32 CellsX, CellsY, float64 Cell, float32 "
     "heights)"},
    {Command::Stl, "stl", "FILE --stock ... --count ... -o OUT.stl [--ascii]",
     "simulate FILE and save the machined stock as a closed STL mesh"},
    {Command::View, "view",
     "FILE --stock ... --count ... [--size WxH] [--screenshot DIR] [--at P%|line:N|finding:N] "
     "[--part MODEL [--part-offset X,Y,Z]] [--tolerance MM] [--holder ..] [--fixture ..]...",
     "the interactive viewer of the machined stock (needs a display, e.g. xvfb-run)"},
    {Command::Describe, "describe", "FILE [--tool ..]... [--tools FILE] [--rapid-rate MM_PER_MIN]",
     "print FILE's extents, tools, counts by kind and its own text description; for a G-code "
     "program also its lengths, run time and warnings"},
    {Command::Gcode, "gcode", "PROGRAM -o OUT.sim [--tool ..]... [--tools FILE]",
     "convert a G-code program into a version 5 toolpath stream"},
    {Command::Verify, "verify",
     "FILE --stock ...|auto --cell .. [--part MODEL [--part-offset X,Y,Z]] [--tolerance MM] "
     "[--holder ..] [--fixture ..]... [--report OUT.json] [--fail-on gouge,excess,collision,rapid]",
     "simulate FILE and name every gouge, excess, collision and air cut with its line"},
};

}  // namespace

std::span<const CommandInfo> Commands() { return kCommands; }

const CommandInfo* FindCommand(std::string_view name) {
  for (const CommandInfo& info : kCommands) {
    if (platform::SameNameIgnoringCase(info.name, name)) return &info;
  }
  return nullptr;
}

const CommandInfo& InfoOf(Command command) {
  for (const CommandInfo& info : kCommands) {
    if (info.command == command) return info;
  }
  return kCommands[0];
}

}  // namespace simhost
