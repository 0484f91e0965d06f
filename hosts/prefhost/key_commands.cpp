// "get" and "set": one key of the settings file, read and written through the
// same profile routines as the libraries (so "set" holds the profile lock
// against concurrent writers), without loading the library: its start-up
// would write back every key it reads.
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "commands.h"
#include "platform/core/profile_file.h"
#include "shared/settings.h"

namespace prefhost {

namespace {

// The settings file as the libraries find it.
const std::string& SettingsFile() {
  shared::LocateSettingsFile();
  return shared::SettingsFileName;
}

std::string SettingsPath() { return platform::ResolveProfileFileName(shared::SettingsFileName); }

}  // namespace

int RunGet(const Arguments& args) {
  if (args.size() != 2) {
    std::cerr << "usage: prefhost get SECTION KEY\n";
    return kExitBadArguments;
  }
  const std::optional<std::string> value =
      platform::FindProfileString(args[0], args[1], SettingsFile());
  if (!value) {
    std::error_code error;
    if (!std::filesystem::exists(SettingsPath(), error)) {
      std::cerr << "prefhost: no settings file " << SettingsPath() << "\n";
    } else if (!platform::HasProfileSection(args[0], SettingsFile())) {
      std::cerr << "prefhost: no section [" << args[0] << "] in " << SettingsPath() << "\n";
    } else {
      std::cerr << "prefhost: no key " << args[1] << " in section [" << args[0] << "] of "
                << SettingsPath() << "\n";
    }
    return kExitFailed;
  }
  std::cout << *value << "\n";
  return kExitDone;
}

int RunSet(const Arguments& args) {
  if (args.size() != 3) {
    std::cerr << "usage: prefhost set SECTION KEY VALUE\n";
    return kExitBadArguments;
  }
  if (!platform::IsValidProfileEntry(args[0], args[1], args[2])) {
    std::cerr << "prefhost set: a section or key may not be blank or break a line, a section may "
                 "not hold \"]\", a key may not hold \"=\" or start with \";\" or \"[\", and a "
                 "value may not break a line\n";
    return kExitBadArguments;
  }
  std::string reason;
  if (!platform::WriteProfileString(args[0], args[1], args[2], SettingsFile(), &reason)) {
    std::cerr << "prefhost: cannot write " << SettingsPath() << ": " << reason << "\n";
    return kExitFailed;
  }
  return kExitDone;
}

}  // namespace prefhost
