// A large settings file's worth of other modules' keys, for the benchmarks
// that measure the settings on a large file: one [History] section of
// `lines` entries of about 65 bytes each.
#pragma once

#include <cstdio>
#include <string>

inline std::string BulkSettingsSection(int lines) {
  std::string text = "[History]\n";
  char line[80];
  for (int i = 0; i < lines; ++i) {
    const int n = std::snprintf(line, sizeof line,
                                "Entry%06d=C:\\Jobs\\Customer%06d\\Part%06d\\toolpath-rev2.sim\n",
                                i, i / 100, i);
    text.append(line, static_cast<std::size_t>(n));
  }
  return text;
}
