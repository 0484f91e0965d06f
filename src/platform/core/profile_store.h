// Profile files as this process sees them: the parse cache and the open save
// groups, behind one mutex. The profile routines and ProfileSaveScope work
// through these functions; path is always a native path as resolved by
// StoredFileOf.
#pragma once

#include <optional>
#include <string>

namespace platform {

// Puts text into *reason when reason is given; returns false, for the
// failures of the profile routines.
bool TellFailure(std::string* reason, std::string text);

// The native path of the file that the profile routines read and replace
// for fileName: the file that a link points to rather than the link. Empty
// when a link cannot be followed, and *reason, when given, says why.
std::string StoredFileOf(const std::string& fileName, std::string* reason = nullptr);

// For a bare fileName, creates the Windows directory when it is missing, so
// that a first write can create the file (and its lock file) there.
void PrepareWindowsDirectory(const std::string& fileName, const std::string& path);

// The value of section/key, untrimmed and uncut, or nothing when the file,
// the section or the key is missing or the file is unreadable. Inside an
// open group the group's pending text answers.
std::optional<std::string> LookUpStoredValue(const std::string& path, const std::string& section,
                                             const std::string& key);

// True when the file has that section (inside an open group, its pending text).
bool StoredSectionExists(const std::string& path, const std::string& section);

// Sets section/key under the profile lock with one read, edit and rename;
// inside an open group, in the group's pending text. False when the write is
// refused: an unreadable file, a result beyond the size limits, a lock or
// temporary file that cannot be made, a failed rename; *reason, when given,
// then says why.
bool StoreValue(const std::string& path, const std::string& section, const std::string& key,
                const std::string& value, std::string* reason);

// Opens the save group of path, or joins the one open already (groups nest).
void OpenSaveGroup(const std::string& path);
// Leaves the group; the outermost close writes what changed with one rename
// and releases the lock. False when a write of the group was refused or the
// final write failed, so that the file does not hold every value written;
// *reason, when given, then says why (the first refusal's reason).
bool CloseSaveGroup(const std::string& path, std::string* reason);

}  // namespace platform
