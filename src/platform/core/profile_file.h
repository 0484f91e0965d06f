// Profile (".ini") files: the read-string, read-integer and write-string
// routines that the settings code and the options dialog use.
//
// Sections and keys match case-insensitively; blanks around keys and values
// are trimmed and a value's surrounding quotes are stripped. Lines the reader
// does not understand (comments, text outside a section, binary junk, a "["
// without "]") are ignored by reads and survive every write unchanged. A new
// key goes to the end of its section, a new section to the end of the file.
// Every write replaces the file atomically (temporary file, then rename),
// holding the file's profile lock from its read to the rename, so that
// writers in other processes lose nothing (profile_lock.h). Reads parse a
// file once and reuse the parse while the file is unchanged. A
// ProfileSaveScope groups the writes of one save into one rename.
//
// fileName is a system-style name ("\" or "/" separators); a bare name
// without any separator lies in the Windows directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Longest value a read returns; longer values are cut.
inline constexpr std::size_t kProfileValueMax = 255;
// Files of more bytes or more lines than these are not profile files: reads
// give the default and writes refuse, so such a file is never replaced, and
// no write makes a file that reads would refuse. Together the limits bound
// the memory that a read or write takes (a few times the file's size plus
// some hundred bytes a line).
inline constexpr std::uintmax_t kProfileFileMax = 16u * 1024u * 1024u;
inline constexpr std::size_t kProfileLinesMax = 256u * 1024u;

// Why a write refuses a file that is not a profile file by the limits above
// (or not an ordinary file at all).
inline constexpr char kNotAProfileFile[] =
    "not an ordinary file within the size and line limits of a settings file";

// The value of section/key, or defaultValue when the file, the section or the
// key is missing. The result holds at most kProfileValueMax characters and
// ends at the first zero byte.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, const std::string& fileName);

// The same value, or nothing when the file, the section or the key is missing.
std::optional<std::string> FindProfileString(const std::string& section, const std::string& key,
                                             const std::string& fileName);

// True when the file exists and has that section, whether or not it holds keys.
bool HasProfileSection(const std::string& section, const std::string& fileName);

// The value of section/key as a decimal integer (optional sign, then digits;
// reading stops at the first other character and gives 0 without digits;
// values beyond 32 bits saturate), or defaultValue when the key is missing.
int32_t GetProfileInt(const std::string& section, const std::string& key, int32_t defaultValue,
                      const std::string& fileName);

// Sets section/key to value, creating the file, section or key as needed.
// Returns false and leaves the file untouched when it cannot be read or
// written, or when an argument would break the line structure (an empty or
// line-breaking section or key, a "]" in the section, a "=" in the key, a
// line break in the value).
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName);
// The same; a failed write puts into *reason, when given, why it failed
// ("Permission denied", "Not a directory", ...).
bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName, std::string* reason);

// False when a write of these names and value would be refused for breaking
// the line structure (see WriteProfileString).
bool IsValidProfileEntry(const std::string& section, const std::string& key,
                         const std::string& value);

// The native path that a profile routine reads and writes for fileName.
std::string ResolveProfileFileName(const std::string& fileName);

}  // namespace platform
