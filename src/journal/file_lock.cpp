#include "journal/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "files/atomic_file.h"
#include "files/display_text.h"

namespace lexarion {
namespace {

constexpr off_t kOwnerByte = 0;
constexpr off_t kWriterByte = 1;

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  if (::realpath(path.c_str(), buffer) != nullptr) return buffer;
  return path;
}

int OpenLockFile(const std::string& lockPath) {
  return AboveStandardStreams(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666));
}

// Whether `fd` is still the file the lock path names (an owner may have removed it).
bool StillThere(int fd, const std::string& lockPath) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && opened.st_nlink > 0 && ::lstat(lockPath.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::optional<LockOwner> ReadOwner(int fd) {
  char buffer[4096];
  const ssize_t n = ::pread(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return std::nullopt;
  const std::string_view text(buffer, static_cast<std::size_t>(n));
  if (!text.starts_with("lexarion-lock 1\n")) return std::nullopt;
  LockOwner owner;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    const std::string value(line.substr(eq + 1));
    if (key == "pid") owner.Process.Pid = std::strtoll(value.c_str(), nullptr, 10);
    if (key == "host") owner.Process.Host = value;
    if (key == "boot") owner.Process.Boot = value;
    if (key == "program") owner.Program = value;
  }
  return owner;
}

bool WriteOwner(int fd, std::string_view program) {
  const ProcessName self = ThisProcess();
  const std::string text = "lexarion-lock 1\npid=" + std::to_string(self.Pid) + "\nhost=" + self.Host +
                           "\nboot=" + self.Boot + "\nprogram=" + std::string(program) + "\n";
  return ::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

// A lock file whose byte locks do not work: its owner is judged by its process.
bool HeldWithoutLocks(int fd) {
  const std::optional<LockOwner> owner = ReadOwner(fd);
  return owner && !ProcessGone(owner->Process);
}

LockOwner Unknown() { return LockOwner{{}, std::string(kWindowProgram)}; }

// Why a write must not go ahead when the lock file cannot be opened (`err`): something is in its
// place (a folder, a link, another's file), which would let writers skip their turns. Empty when
// nothing is there and none can be made (a read-only folder): nothing to take turns on there.
std::string UnusableLock(const std::string& path, const std::string& lockPath, int err) {
  struct stat st {};
  if (::lstat(lockPath.c_str(), &st) != 0 && errno == ENOENT) return {};
  return "\u201C" + DisplayText(path) + "\u201D cannot be written in turn with other writers: its lock file \u201C" +
         DisplayText(lockPath) + "\u201D cannot be used (" + std::strerror(err) + ").";
}

} // namespace

std::string LockPathFor(const std::string& path) {
  const std::string real = Resolved(path);
  const std::size_t slash = real.find_last_of('/');
  const std::string dir = slash == std::string::npos ? std::string() : real.substr(0, slash + 1);
  return dir + "." + real.substr(slash == std::string::npos ? 0 : slash + 1) + ".lock";
}

FileLock::~FileLock() {
  KeepOnSignal(signalHandle_);
  // The owner removes the file, but not under a tool that is writing the dictionary (whose
  // second byte it would take away); a lock file left behind is stale once closed.
  if (owner_ && (writer_ || LockByte(fd_, kWriterByte) == ByteLock::Taken) && StillThere(fd_, path_)) {
    ::unlink(path_.c_str());
  }
  ::close(fd_);
}

LockClaim ClaimFile(const std::string& path) {
  const std::string lockPath = LockPathFor(path);
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = OpenLockFile(lockPath);
    if (fd < 0) return {};
    std::unique_ptr<FileLock> lock(new FileLock(fd, lockPath));
    const ByteLock byte = LockByte(fd, kOwnerByte);
    if (byte == ByteLock::Busy || (byte == ByteLock::Unsupported && HeldWithoutLocks(fd))) {
      return {nullptr, ReadOwner(fd).value_or(Unknown()), {}};
    }
    if (!StillThere(fd, lockPath)) continue;  // removed by its owner meanwhile
    if (!WriteOwner(fd, kWindowProgram)) return {};
    lock->owner_ = true;
    return {std::move(lock), std::nullopt, {}};
  }
  return {};
}

LockClaim ClaimForWrite(const std::string& path, std::chrono::milliseconds wait) {
  const std::string lockPath = LockPathFor(path);
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const int fd = OpenLockFile(lockPath);
    if (fd < 0) return {nullptr, std::nullopt, UnusableLock(path, lockPath, errno)};
    std::unique_ptr<FileLock> lock(new FileLock(fd, lockPath));
    const ByteLock writer = LockByte(fd, kWriterByte);
    if (writer == ByteLock::Busy) {
      if (std::chrono::steady_clock::now() >= deadline) {
        const LockOwner owner = ReadOwner(fd).value_or(LockOwner{{}, std::string(kToolProgram)});
        return {nullptr, std::nullopt, HeldByMessage(DisplayText(path), LockOwner{owner.Process, std::string(kToolProgram)})};
      }
      lock.reset();
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    if (writer == ByteLock::Taken && !StillThere(fd, lockPath)) continue;
    lock->writer_ = writer == ByteLock::Taken;
    const ByteLock byte = LockByte(fd, kOwnerByte);
    if (byte == ByteLock::Busy || (byte == ByteLock::Unsupported && HeldWithoutLocks(fd))) {
      return {std::move(lock), ReadOwner(fd).value_or(Unknown()), {}};
    }
    lock->owner_ = WriteOwner(fd, kToolProgram);
    // Both bytes are this tool's: a signal ending it mid-save leaves no lock file behind.
    if (lock->owner_ && lock->writer_) lock->signalHandle_ = RemoveOnSignal(lockPath);
    return {std::move(lock), std::nullopt, {}};
  }
}

std::optional<LockOwner> LockHolder(const std::string& path) {
  const std::string lockPath = LockPathFor(path);
  const int fd = ::open(lockPath.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return std::nullopt;
  std::optional<LockOwner> owner;
  const ByteLock byte = LockByte(fd, kOwnerByte);
  if (byte == ByteLock::Busy || (byte == ByteLock::Unsupported && HeldWithoutLocks(fd))) {
    owner = ReadOwner(fd).value_or(Unknown());
  }
  ::close(fd);
  return owner;
}

std::string HeldByMessage(const std::string& nameUtf8, const LockOwner& owner) {
  const std::string who = "(process " + std::to_string(owner.Process.Pid) + " on " +
                          (owner.Process.Host.empty() ? std::string("an unknown host") : DisplayText(owner.Process.Host)) + ")";
  if (owner.Program == kToolProgram) return "\u201C" + nameUtf8 + "\u201D is being written by lexarion-tool " + who + ".";
  return "\u201C" + nameUtf8 + "\u201D is open in another Lexarion window " + who + ".";
}

} // namespace lexarion
