#include "platform/core/profile_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/core/file_names.h"
#include "platform/core/profile_text.h"
#include "platform/core/windows_dir.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

bool IsBareName(const std::string& fileName) {
  return fileName.find_first_of("/\\") == std::string::npos;
}

enum class FileState { kMissing, kRead, kUnreadable };

bool WithinLimits(const std::string& text) {
  if (text.size() > kProfileFileMax) return false;
  const std::size_t breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  const std::size_t lines = breaks + (!text.empty() && text.back() != '\n' ? 1 : 0);
  return lines <= kProfileLinesMax;
}

// Keeps why an operation failed; failing always returns false.
class TFailure {
 public:
  explicit TFailure(std::string* reason) : reason_(reason) {}
  bool Because(std::string text) const {
    if (reason_ != nullptr) *reason_ = std::move(text);
    return false;
  }
  bool BecauseOfErrno() const { return Because(std::generic_category().message(errno)); }

 private:
  std::string* reason_;
};

constexpr char kNotAProfileFile[] =
    "not an ordinary file within the size and line limits of a settings file";

// Reads the whole file when it is an ordinary file within the limits.
FileState ReadWholeFile(const std::string& path, std::string& text,
                        const TFailure& failure = TFailure(nullptr)) {
  const auto unreadable = [&failure](std::string reason) {
    failure.Because(std::move(reason));
    return FileState::kUnreadable;
  };
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found) return FileState::kMissing;
  if (ec) return unreadable(ec.message());
  if (!fs::is_regular_file(status)) return unreadable(kNotAProfileFile);
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return unreadable(ec.message());
  if (size > kProfileFileMax) return unreadable(kNotAProfileFile);
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable(std::generic_category().message(errno));
  text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return unreadable(std::generic_category().message(errno));
  if (!WithinLimits(text)) return unreadable(kNotAProfileFile);
  return FileState::kRead;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes text to a temporary file beside path and renames it over path, so
// that readers see either the old or the new file, never a partial one.
bool ReplaceFile(const std::string& path, const std::string& text, bool existed, const TFailure& failure) {
  // A short name, so that a file whose own name is near the length limit
  // can still be replaced.
  const std::size_t slash = path.rfind('/');
  std::string tempName =
      (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) +
      ".profile-XXXXXX";
  const int fd = ::mkstemp(tempName.data());
  if (fd < 0) return failure.BecauseOfErrno();
  mode_t mode = 0644;
  struct stat st;
  if (existed && ::stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  // A short write without an error code is a full disk.
  int error = ok ? 0 : (errno != 0 ? errno : ENOSPC);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(tempName.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  ::unlink(tempName.c_str());
  errno = error;
  return failure.BecauseOfErrno();
}

bool BreaksLines(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string CutValue(const std::string& value) {
  std::string cut = value.substr(0, value.find('\0'));
  if (cut.size() > kProfileValueMax) cut.resize(kProfileValueMax);
  return cut;
}

std::optional<std::string> LookUp(const std::string& section, const std::string& key,
                                  const std::string& fileName) {
  std::string text;
  if (ReadWholeFile(ResolveProfileFileName(fileName), text) != FileState::kRead) {
    return std::nullopt;
  }
  std::string value;
  if (!ProfileText(text).Find(section, key, value)) return std::nullopt;
  return value;
}

}  // namespace

std::string ResolveProfileFileName(const std::string& fileName) {
  if (IsBareName(fileName)) return NativePath(JoinFileName(WindowsDirectory(), fileName));
  return NativePath(fileName);
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue, const std::string& fileName) {
  return CutValue(LookUp(section, key, fileName).value_or(defaultValue));
}

int32_t GetProfileInt(const std::string& section, const std::string& key,
                      int32_t defaultValue, const std::string& fileName) {
  const std::optional<std::string> value = LookUp(section, key, fileName);
  if (!value) return defaultValue;
  const std::string text = CutValue(*value);
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = std::min<int64_t>(magnitude * 10 + (text[i] - '0'), kLimit);
  }
  const int64_t signedValue = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::clamp<int64_t>(signedValue,
                                                  std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName) {
  return WriteProfileString(section, key, value, fileName, nullptr);
}

bool WriteProfileString(const std::string& section, const std::string& key,
                        const std::string& value, const std::string& fileName,
                        std::string* reason) {
  const TFailure failure(reason);
  if (fileName.empty()) return failure.Because("no file name");
  const char kBadEntry[] = "the key or its value would break the lines of the file";
  if (BreaksLines(section) || BreaksLines(key) || BreaksLines(value)) return failure.Because(kBadEntry);
  if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) {
    return failure.Because(kBadEntry);
  }
  // Names are written without their surrounding blanks; a key line must not
  // read as a comment or a section header.
  const std::size_t sectionStart = section.find_first_not_of(" \t");
  const std::size_t keyStart = key.find_first_not_of(" \t");
  if (sectionStart == std::string::npos || keyStart == std::string::npos) return failure.Because(kBadEntry);
  if (key[keyStart] == ';' || key[keyStart] == '[') return failure.Because(kBadEntry);

  std::string path = ResolveProfileFileName(fileName);
  std::error_code ec;
  // Replace the file a link points to, not the link.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path target = fs::canonical(path, ec);
    if (ec) return failure.Because(ec.message());
    path = target.string();
  }
  std::string text;
  const FileState state = ReadWholeFile(path, text, failure);
  if (state == FileState::kUnreadable) return false;
  if (state == FileState::kMissing && IsBareName(fileName)) {
    fs::create_directories(fs::path(path).parent_path(), ec);
  }
  ProfileText profile(text);
  profile.Set(section, key, value);
  const std::string updated = profile.Text();
  if (state == FileState::kRead && updated == text) return true;
  if (!WithinLimits(updated)) return failure.Because(kNotAProfileFile);
  return ReplaceFile(path, updated, state == FileState::kRead, failure);
}

}  // namespace platform
