#include "report.h"

#include <cstdio>

#include "shared/number_text.h"

namespace simhost {

int Fail(Command command, int status, const std::string& message) {
  std::fprintf(stderr, "simhost %s: %s\n", std::string(InfoOf(command).name).c_str(),
               message.c_str());
  return status;
}

void Warn(Command command, const std::string& message) {
  std::fprintf(stderr, "simhost %s: warning: %s\n", std::string(InfoOf(command).name).c_str(),
               message.c_str());
}

std::string NumberText(double value) { return shared::FormatReadable(value); }

}  // namespace simhost
