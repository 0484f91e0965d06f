// `simhost --help` and `simhost --version`.
#pragma once

#include <string>

namespace simhost {

// Every command and every option, each with a one-line explanation, and the
// exit statuses; made from the tables of commands and options.
std::string HelpText();

std::string VersionText();

}  // namespace simhost
