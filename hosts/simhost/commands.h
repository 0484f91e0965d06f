// The subcommands of simhost, each with its synopsis for the help text.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace simhost {

enum class Command { Render, Heights, Stl, View, Describe, Gcode, Verify };

struct CommandInfo {
  Command command;
  std::string_view name;
  std::string_view synopsis;  // the arguments after the name
  std::string_view summary;   // one line
};

std::span<const CommandInfo> Commands();

// The command of that name, without regard to case; null when there is none.
const CommandInfo* FindCommand(std::string_view name);

const CommandInfo& InfoOf(Command command);

// A set of commands, for the options that some commands take.
class CommandSet {
 public:
  constexpr CommandSet() = default;
  constexpr CommandSet(std::initializer_list<Command> commands) {
    for (const Command command : commands) bits_ |= Bit(command);
  }
  constexpr bool Has(Command command) const { return (bits_ & Bit(command)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }

 private:
  static constexpr unsigned Bit(Command command) { return 1u << static_cast<unsigned>(command); }
  unsigned bits_ = 0;
};

}  // namespace simhost
