// `simhost render`, `simhost heights` and `simhost stl`. Both return the process exit status:
// 0 done, 2 bad arguments, 3 no group or no entity, 4 a stream read error,
// 5 an undefined grid, 6 an error in a G-code program.
#pragma once

namespace simhost {

inline constexpr int kExitDone = 0;
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitNothingToSimulate = 3;
inline constexpr int kExitReadError = 4;
inline constexpr int kExitNoGrid = 5;

// argv[0] is the program, argv[1] the subcommand.
int RunRender(int argc, char** argv);
int RunHeights(int argc, char** argv);
int RunStl(int argc, char** argv);
// `simhost gcode`: a G-code program to a toolpath stream; 6 on a program error.
int RunGcode(int argc, char** argv);

}  // namespace simhost
