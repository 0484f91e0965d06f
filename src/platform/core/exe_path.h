// The directory of the running program, which holds the language files.
#pragma once

#include <string>

namespace platform {

// Directory of the running program with a trailing "/"; "./" when it cannot
// be found.
std::string ExePath();

// text with every "%EXEPath%" replaced by ExePath().
std::string ExpandExePath(const std::string& text);

// Directory of the shared library (or program) that holds this code, with a
// trailing "/"; "./" when it cannot be found.
std::string ModulePath();

// A file name that starts with "%EXEPath%", looked up beside the running
// program first and then beside the library that holds this code, so that a
// library installed away from its host still finds the files installed with
// it. The name beside the program when neither exists; any other name as
// ExpandExePath gives it.
std::string FindBesideProgramOrLibrary(const std::string& fileName);

}  // namespace platform
