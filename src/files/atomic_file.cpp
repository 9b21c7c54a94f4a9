#include "files/atomic_file.h"

#include "files/display_text.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <string_view>
#include <vector>

namespace lexarion {
namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(std::string_view what, const std::string& path, int err) {
  throw FileError(std::string(what) + " \"" + DisplayText(path) + "\". " + Reason(err));
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names: symbolic links are followed (also a dangling last one, so
// saving through it creates the file it names) and the link itself stays in place.
std::string ResolveTarget(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    std::vector<char> buf(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    const ssize_t len = ::readlink(current.c_str(), buf.data(), buf.size());
    if (len < 0) Fail("Cannot create file", path, errno);
    if (static_cast<std::size_t>(len) >= buf.size()) Fail("Cannot create file", path, ENAMETOOLONG);
    std::string next(buf.data(), static_cast<std::size_t>(len));
    if (next.empty()) Fail("Cannot create file", path, ENOENT);
    if (next.front() != '/') {
      const std::size_t slash = current.find_last_of('/');
      if (slash != std::string::npos) next = current.substr(0, slash + 1) + next;
    }
    current = std::move(next);
  }
  Fail("Cannot create file", path, ELOOP);
}

// The temporary file being written, for the signal handler: a fixed buffer, since a handler
// may not allocate, and a flag set only while the buffer holds a complete name.
char gTempName[PATH_MAX];
volatile std::sig_atomic_t gTempNameSet = 0;

void RememberTempName(const std::string& name) {
  gTempNameSet = 0;
  if (name.size() >= sizeof gTempName) return;
  std::memcpy(gTempName, name.c_str(), name.size() + 1);
  gTempNameSet = 1;
}

void ForgetTempName() { gTempNameSet = 0; }

extern "C" void RemoveTempAndResignal(int signo) {
  RemoveTempFileOfInterruptedSave();
  ::signal(signo, SIG_DFL);
  ::raise(signo);
}

class TempFileSink final : public FileSink {
 public:
  TempFileSink(int fd, const std::string& shownPath) : fd_(fd), shownPath_(shownPath) {
    buffer_.reserve(kBufferSize);
  }

  void write(const void* data, std::size_t size) override {
    const char* p = static_cast<const char*>(data);
    if (buffer_.size() + size > kBufferSize) {
      flush();
      if (size >= kBufferSize) {
        WriteAll(p, size);
        return;
      }
    }
    buffer_.insert(buffer_.end(), p, p + size);
  }

  void flush() {
    WriteAll(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferSize = 1 << 16;

  void WriteAll(const char* p, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::write(fd_, p, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail("Cannot write file", shownPath_, errno);
      }
      if (n == 0) Fail("Cannot write file", shownPath_, ENOSPC);
      p += n;
      size -= static_cast<std::size_t>(n);
    }
  }

  int fd_;
  const std::string& shownPath_;
  std::vector<char> buffer_;
};

// Closes the descriptor and removes the temporary file unless released.
class TempFile {
 public:
  TempFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
    ForgetTempName();
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void release() {
    path_.clear();
    ForgetTempName();
  }

 private:
  int fd_;
  std::string path_;
};

// Temporary files are named "." + up to 64 bytes of the target's name + ".tmp" + the saving
// process's id + "-" + a counter. The short piece keeps the name within the file-name length
// limit even when the target's own name is close to it.
std::string TempNamePrefix(const std::string& target) {
  constexpr std::size_t kNamePiece = 64;
  const std::size_t slash = target.find_last_of('/');
  return "." + (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kNamePiece) + ".tmp";
}

// The process id in a temporary name "<prefix><pid>-<counter>", or 0 when `name` is not one.
pid_t TempNameOwner(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) return 0;
  name.remove_prefix(prefix.size());
  const std::size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == name.size()) return 0;
  const auto digits = [](std::string_view s) {
    return s.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// Removes what interrupted saves to the same target left behind: our own regular files named
// as this program names its temporary files, whose process no longer runs.
void RemoveStaleTemps(const std::string& dir, const std::string& prefix) {
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return;
  const int dirFd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = TempNameOwner(entry->d_name, prefix);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    struct stat st {};
    if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    (void)::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(folder);
}

TempFile CreateTempBeside(const std::string& target, const std::string& shownPath) {
  static std::atomic<unsigned> counter{0};
  const std::string dir = DirectoryOf(target);
  const std::string prefix = TempNamePrefix(target);
  RemoveStaleTemps(dir, prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = (dir == "/" ? std::string("/") : dir + "/") + prefix + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    RememberTempName(name);
    // Mode 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TempFile(fd, name);
    ForgetTempName();
    if (errno != EEXIST) Fail("Cannot create file", shownPath, errno);
  }
  Fail("Cannot create file", shownPath, EEXIST);
}

// What a path that is not a regular file names, for the refusal to replace it.
const char* NonRegularKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

} // namespace

void RemoveTempFileOfInterruptedSave() {
  if (gTempNameSet != 0) (void)::unlink(gTempName);
}

void RemoveTempFileOnSignals() {
  struct sigaction action {};
  action.sa_handler = RemoveTempAndResignal;
  sigemptyset(&action.sa_mask);
  for (const int signo : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    // A signal the caller chose to ignore stays ignored.
    if (::sigaction(signo, nullptr, &previous) == 0 && previous.sa_handler == SIG_IGN) continue;
    ::sigaction(signo, &action, nullptr);
  }
}

void WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer) {
  if (path.empty()) Fail("Cannot create file", path, ENOENT);
  const std::string target = ResolveTarget(path);

  struct stat old {};
  bool exists = false;
  if (::stat(target.c_str(), &old) == 0) {
    // Only a regular file is replaced: a device, pipe or socket would lose its nature (and
    // /dev/null its use) under a rename, and a folder cannot take a file's place.
    if (!S_ISREG(old.st_mode)) {
      throw FileError("Cannot save to \"" + DisplayText(path) + "\": it is " + NonRegularKind(old.st_mode) +
                      ", not a regular file.");
    }
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) Fail("Cannot create file", path, errno);
    exists = true;
  } else if (errno != ENOENT) {
    Fail("Cannot create file", path, errno);
  }

  TempFile temp = CreateTempBeside(target, path);
  {
    TempFileSink sink(temp.fd(), path);
    writer(sink);
    sink.flush();
  }
  if (exists) {
    // Keeping the owner needs privileges; without them the file belongs to the saver. The
    // owner goes first: changing it clears the set-user-ID and set-group-ID bits.
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
      (void)::fchown(temp.fd(), static_cast<uid_t>(-1), old.st_gid);
    }
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0) {
      // Bits the saver may not set are dropped rather than failing the save.
      if (errno != EPERM || ::fchmod(temp.fd(), old.st_mode & 01777) != 0) Fail("Cannot write file", path, errno);
    }
  }
  if (::fsync(temp.fd()) != 0) Fail("Cannot write file", path, errno);
  if (temp.close() != 0) Fail("Cannot write file", path, errno);
  if (::rename(temp.path().c_str(), target.c_str()) != 0) Fail("Cannot create file", path, errno);
  temp.release();

  const int dirFd = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    const int rc = ::fsync(dirFd);
    const int err = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder; the file itself is on disk by now.
    if (rc != 0 && err != EINVAL && err != ENOTSUP) Fail("Cannot write file", path, err);
  }
}

} // namespace lexarion
