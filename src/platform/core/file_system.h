// File-system helpers on system-style names (see file_names.h). None of them
// throws; failures are reported through the result.
#pragma once

#include <string>

namespace platform {

// An ordinary file (or a link to one) of that name exists.
bool FileExists(const std::string& name);
bool DirectoryExists(const std::string& name);
// Creates one directory whose parent exists; true when it exists afterwards.
bool CreateDirectory(const std::string& name);
// Creates the directory and every missing parent; true when it exists afterwards.
bool CreateDirectories(const std::string& name);
// Deletes an ordinary file; true when it was deleted.
bool DeleteFile(const std::string& name);
// The process's current directory, native spelling; empty when unknown.
std::string GetCurrentDirectory();
bool SetCurrentDirectory(const std::string& name);

}  // namespace platform
