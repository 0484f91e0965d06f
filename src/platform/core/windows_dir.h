// Where the settings live: the stand-in for the Windows directory.
#pragma once

#include <string>

namespace platform {

// $WINDIR when set and not empty, else $XDG_CONFIG_HOME when set and not
// empty, else $HOME/.config. Native path without a trailing separator (unless
// it is "/"). The directory need not exist.
std::string WindowsDirectory();

}  // namespace platform
