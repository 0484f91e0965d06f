#include "platform/core/profile_cache.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/core/profile_file.h"

namespace platform {

namespace {

constexpr long kNanosecondsPerSecond = 1000000000L;
// Far above the tick of the kernel's clock, which file time stamps follow
// (at most 10 ms), and short enough that a file written at start-up is
// trusted again by the time a window has opened.
constexpr long kFineStampMargin = 50000000L;
// File systems with whole-second stamps; FAT even counts in two seconds.
constexpr long kCoarseStampMargin = 2 * kNanosecondsPerSecond;

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// Nanoseconds from a to b, saturated to a range that no clock will reach.
long long Nanoseconds(const timespec& a, const timespec& b) {
  constexpr long long kSecondsCap = 1LL << 32;
  const long long seconds =
      std::clamp<long long>(static_cast<long long>(b.tv_sec) - a.tv_sec, -kSecondsCap, kSecondsCap);
  return seconds * kNanosecondsPerSecond + (b.tv_nsec - a.tv_nsec);
}

enum class ReadResult { kDone, kError, kTooLarge };

// Reads the rest of fd into text, up to kProfileFileMax bytes.
ReadResult ReadBounded(int fd, std::string& text) {
  constexpr std::size_t kChunk = 64 * 1024;
  std::string chunk(kChunk, '\0');
  for (;;) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ReadResult::kError;
    if (n == 0) return ReadResult::kDone;
    if (text.size() + static_cast<std::size_t>(n) > kProfileFileMax) return ReadResult::kTooLarge;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
}

// Counts lines as ProfileText splits them: LF, CRLF and a bare CR end one.
bool WithinLineLimit(const std::string& text) {
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // Most files hold no CR but in CRLF pairs; only those with one look closer.
  if (text.find('\r') != std::string::npos) {
    for (std::size_t i = 0; i < text.size(); ++i)
      if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) ++lines;
  }
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') ++lines;
  return lines <= kProfileLinesMax;
}

bool HoldsText(const ProfileParse* parse, const std::string& text) {
  return parse != nullptr && parse->state == ProfileFileState::kRead && parse->text &&
         parse->text->Bytes() == text.size() && parse->text->Text() == text;
}

}  // namespace

bool SameSignature(const ProfileFileSignature& a, const ProfileFileSignature& b) {
  return a.device == b.device && a.inode == b.inode && a.size == b.size &&
         SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

ProfileFileSignature SignatureOf(const struct stat& status) {
  ProfileFileSignature signature;
  signature.device = status.st_dev;
  signature.inode = status.st_ino;
  signature.size = status.st_size;
  signature.modified = status.st_mtim;
  signature.changed = status.st_ctim;
  return signature;
}

bool ParseIsSettled(const ProfileFileSignature& signature, const timespec& readTime) {
  const bool wholeSeconds = signature.modified.tv_nsec == 0 && signature.changed.tv_nsec == 0;
  const long long margin = wholeSeconds ? kCoarseStampMargin : kFineStampMargin;
  return Nanoseconds(signature.modified, readTime) > margin &&
         Nanoseconds(signature.changed, readTime) > margin;
}

ProfileParse LoadProfile(const std::string& path, ProfileParse* reusable) {
  ProfileParse parse;
  // The clock before the file is opened: whatever is written after this
  // moment gets a stamp of this moment or later, give or take a tick.
  timespec readTime{};
  ::clock_gettime(CLOCK_REALTIME, &readTime);
  // Not blocking, so that a named pipe in the file's place cannot stall the
  // open; an ordinary file reads the same either way.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    const int error = errno;
    parse.state = (error == ENOENT || error == ENOTDIR) ? ProfileFileState::kMissing
                                                        : ProfileFileState::kUnreadable;
    parse.failure = std::generic_category().message(error);
    return parse;
  }
  parse.state = ProfileFileState::kUnreadable;
  parse.failure = kNotAProfileFile;
  struct stat status;
  std::string text;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
      static_cast<std::uintmax_t>(status.st_size) <= kProfileFileMax) {
    text.reserve(static_cast<std::size_t>(status.st_size));
    const ReadResult read = ReadBounded(fd, text);
    if (read == ReadResult::kError) parse.failure = std::generic_category().message(errno);
    if (read == ReadResult::kDone && WithinLineLimit(text)) {
      parse.state = ProfileFileState::kRead;
      parse.failure.clear();
      parse.signature = SignatureOf(status);
      parse.settled = ParseIsSettled(parse.signature, readTime);
      parse.text = HoldsText(reusable, text) ? std::move(reusable->text)
                                             : std::make_unique<ProfileText>(text);
    }
  }
  ::close(fd);
  return parse;
}

bool ProfileParseCache::StillValid(const std::string& path) const {
  if (path != path_ || parse_.state != ProfileFileState::kRead || !parse_.settled) return false;
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) return false;
  return SameSignature(SignatureOf(status), parse_.signature);
}

const ProfileParse& ProfileParseCache::Current(const std::string& path) {
  if (!StillValid(path)) {
    ProfileParse fresh = LoadProfile(path, path == path_ ? &parse_ : nullptr);
    path_ = path;
    parse_ = std::move(fresh);
  }
  return parse_;
}

ProfileParse ProfileParseCache::Take(const std::string& path) {
  ProfileParse parse =
      StillValid(path) ? std::move(parse_) : LoadProfile(path, path == path_ ? &parse_ : nullptr);
  path_.clear();
  parse_ = ProfileParse();
  return parse;
}

void ProfileParseCache::Keep(const std::string& path, ProfileParse parse) {
  path_ = path;
  parse_ = std::move(parse);
}

}  // namespace platform
