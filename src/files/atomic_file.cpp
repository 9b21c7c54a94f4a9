#include "files/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

namespace lexarion {
namespace {

std::string Reason(int err) { return std::strerror(err); }

[[noreturn]] void Fail(std::string_view what, const std::string& path, int err) {
  throw FileError(std::string(what) + " \"" + path + "\". " + Reason(err));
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
  }
  int fd() const { return fd_; }
  const std::string& path() const { return path_; }
  int close() {
    const int rc = ::close(fd_);
    fd_ = -1;
    return rc;
  }
  void release() { path_.clear(); }

 private:
  int fd_;
  std::string path_;
};

TempFile CreateTempBeside(const std::string& target, const std::string& shownPath) {
  static std::atomic<unsigned> counter{0};
  const std::string dir = DirectoryOf(target);
  const std::size_t slash = target.find_last_of('/');
  // A short piece of the name keeps the temporary name within the file-name length limit
  // even when the target's own name is close to it.
  constexpr std::size_t kNamePiece = 64;
  const std::string base = (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, kNamePiece);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = (dir == "/" ? std::string("/") : dir + "/") + "." + base + ".tmp" +
                             std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Mode 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return TempFile(fd, name);
    if (errno != EEXIST) Fail("Cannot create file", shownPath, errno);
  }
  Fail("Cannot create file", shownPath, EEXIST);
}

} // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer) {
  if (path.empty()) Fail("Cannot create file", path, ENOENT);
  const std::string target = ResolveTarget(path);

  struct stat old {};
  bool exists = false;
  if (::stat(target.c_str(), &old) == 0) {
    if (S_ISDIR(old.st_mode)) Fail("Cannot create file", path, EISDIR);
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
    if (::fchmod(temp.fd(), old.st_mode & 07777) != 0) Fail("Cannot write file", path, errno);
    // Keeping the owner needs privileges; without them the file belongs to the saver.
    if (::fchown(temp.fd(), old.st_uid, old.st_gid) != 0) {
      (void)::fchown(temp.fd(), static_cast<uid_t>(-1), old.st_gid);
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
