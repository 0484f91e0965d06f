#include "report.h"

#include <charconv>
#include <cstdio>

namespace simhost {

int Fail(Command command, int status, const std::string& message) {
  std::fprintf(stderr, "simhost %s: %s\n", std::string(InfoOf(command).name).c_str(), message.c_str());
  return status;
}

void Warn(Command command, const std::string& message) {
  std::fprintf(stderr, "simhost %s: warning: %s\n", std::string(InfoOf(command).name).c_str(),
               message.c_str());
}

std::string NumberText(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace simhost
