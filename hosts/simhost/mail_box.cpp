#include "mail_box.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "interrupt.h"
#include "platform/core/file_names.h"
#include "platform/core/file_system.h"
#include "shared/settings.h"

namespace simhost {

bool PostToolpath(const std::string& toolpath, std::string& error) {
  {
    // The settings are read whether or not their write-back succeeds.
    const shared::TSettingsWriteCheck check;
    shared::InitSettings();
    if (check.Failed())
      std::fprintf(stderr, "simhost: warning: the settings were read but not written back: %s\n",
                   check.Reason().c_str());
  }
  if (!platform::CreateDirectories(shared::MailDir)) {
    error =
        "cannot create the mail directory " + shared::MailDir +
        "; check Mail under [Directories] in the settings, or run from a folder you may write to";
    return false;
  }
  const std::string target =
      platform::NativePath(platform::JoinFileName(shared::MailDir, "mail.sim"));
  // Registered before the copy, so that Ctrl-C at any moment leaves none.
  RemoveOnInterrupt(target);
  std::error_code failure;
  std::filesystem::copy_file(toolpath, target, std::filesystem::copy_options::overwrite_existing,
                             failure);
  if (failure) {
    error = "cannot copy " + toolpath + " to " + target + ": " + failure.message() +
            "; check the mail directory named under [Directories] in the settings";
    return false;
  }
  return true;
}

}  // namespace simhost
