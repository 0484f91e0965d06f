// `simhost describe FILE`: loads a toolpath file and prints what the loader
// made of it.
#pragma once

namespace simhost {

// argv[0] is the program, argv[1] the subcommand. Returns the exit status:
// 0 loaded, 2 bad arguments or no such file, 3 no group or no entity,
// 4 a stream error (its text on standard error).
int RunDescribe(int argc, char** argv);

}  // namespace simhost
