// The exit statuses of simhost. Every status but kExitDone comes with one
// line on standard error that says what was wrong and what to do.
#pragma once

namespace simhost {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitNothingToSimulate = 3;  // the file holds no group or no entity
inline constexpr int kExitReadError = 4;          // "Stream read error"
inline constexpr int kExitNoGrid = 5;             // the counts and the stock give no grid
inline constexpr int kExitProgramError = 6;   // a G-code program has an error (FILE:LINE: message)
inline constexpr int kExitNoFile = 7;         // the file is missing or cannot be read
inline constexpr int kExitFindings = 8;       // verify --fail-on found a finding of a kind it names
inline constexpr int kExitInterrupted = 130;  // Ctrl-C, as a shell reports SIGINT

}  // namespace simhost
