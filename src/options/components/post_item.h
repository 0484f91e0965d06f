// The identifying keys of one post-processor description ("*.ppc").
#pragma once

#include <string>

namespace components {

struct TPostItem {
  std::string FileName;
  std::string MachineName;  // upper case
  float TimeFactor = 1.0f;
  std::string OutputExtension;
  std::string OutputDirectory;
  double XYFeed = 100.0;
  double ZFeed = 50.0;
  double Speed = 20000.0;
  double Retract = 1.0;
};

// Reads the keys of the description fileName; a file that cannot be read
// gives the defaults with an empty machine name. FileName is set to fileName.
TPostItem ReadPostItem(const std::string& fileName);

}  // namespace components
