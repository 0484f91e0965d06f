// Hands a toolpath to the library the way the host does: as mail.sim in the
// mail directory named by the shared settings.
#pragma once

#include <string>

namespace simhost {

// Reads the settings, creates the mail directory when missing and copies the
// toolpath there as mail.sim. False with a message when that fails.
bool PostToolpath(const std::string& toolpath, std::string& error);

}  // namespace simhost
