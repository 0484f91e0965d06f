// The one line on standard error that every failure and warning of a
// command prints: "simhost COMMAND: message".
#pragma once

#include <cstddef>
#include <string>

#include "commands.h"

namespace simhost {

// Prints the message and returns status, so that a command can end with
// `return Fail(...)`.
int Fail(Command command, int status, const std::string& message);

void Warn(Command command, const std::string& message);

// Warnings of one kind that a run prints before it sums up the rest in one
// line; `--warnings all` prints every one.
inline constexpr size_t kShownWarnings = 20;
enum class WarningsShown { First, All };

// A number as a user reads it: at most 4 decimals, no float noise, locale-free.
std::string NumberText(double value);

}  // namespace simhost
