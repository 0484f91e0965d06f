// The error raised while reading a file stream. It is the one exception of
// the libraries: it leaves the shared library through the export, so its type
// stays visible across the library boundary.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class __attribute__((visibility("default"))) EStreamError : public std::runtime_error {
 public:
  // what() is "Stream read error": the file ended before the reader did.
  EStreamError();
  // A stream error with its own text (a file that cannot be opened, a
  // stream that describes a structure the reader refuses to build).
  explicit EStreamError(const std::string& message);
  ~EStreamError() override;
};

}  // namespace platform
