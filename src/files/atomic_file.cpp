#include "files/atomic_file.h"

#include "files/display_text.h"
#include "files/file_descriptor.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>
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

// The temporary files being written, for the signal handler: fixed buffers, since a handler
// may not allocate, each with a state telling whether it holds a complete name. A set of files
// keeps several at once.
constexpr int kTempSlots = 8;
constexpr int kSlotFree = 0, kSlotFilling = 1, kSlotNamed = 2;
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads these");
char gTempNames[kTempSlots][PATH_MAX];
std::atomic<int> gTempSlots[kTempSlots];

// While a set is being committed a signal only is noted; the commit raises it when it is over.
std::atomic<int> gCommitting{0};
std::atomic<int> gDeferredSignal{0};

// The slot now holding `name`, or -1 when none is free or the name is too long.
int RememberTempName(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kTempSlots; ++i) {
    int expected = kSlotFree;
    if (!gTempSlots[i].compare_exchange_strong(expected, kSlotFilling)) continue;
    std::memcpy(gTempNames[i], name.c_str(), name.size() + 1);
    gTempSlots[i].store(kSlotNamed);
    return i;
  }
  return -1;
}

void ForgetTempName(int slot) {
  if (slot >= 0) gTempSlots[slot].store(kSlotFree);
}

void EndBySignal(int signo) {
  RemoveTempFileOfInterruptedSave();
  ::signal(signo, SIG_DFL);
  ::raise(signo);
}

extern "C" void RemoveTempAndResignal(int signo) {
  if (gCommitting.load() != 0) {
    gDeferredSignal.store(signo);
    return;
  }
  EndBySignal(signo);
}

// Holds signals off for the commit of a set, then ends the process by one that came meanwhile.
class CommitInProgress {
 public:
  CommitInProgress() { gCommitting.fetch_add(1); }
  CommitInProgress(const CommitInProgress&) = delete;
  CommitInProgress& operator=(const CommitInProgress&) = delete;
  ~CommitInProgress() {
    if (gCommitting.fetch_sub(1) != 1) return;
    if (const int signo = gDeferredSignal.exchange(0); signo != 0) EndBySignal(signo);
  }
};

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

// A temporary file: closed and removed unless committed. Its descriptor holds a lock on it
// while it exists, which tells other saves that it is in use.
class TempFile {
 public:
  TempFile(int fd, std::string path, int slot) : fd_(fd), path_(std::move(path)), slot_(slot) {}
  TempFile(TempFile&& other) noexcept
      : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), slot_(std::exchange(other.slot_, -1)) {
    other.path_.clear();
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
    if (fd_ >= 0) ::close(fd_);
    ForgetTempName(slot_);
  }
  int fd() const { return fd_; }
  // Forgets a file that another save removed: its name may be anyone's now.
  void Abandon() {
    path_.clear();
    ForgetTempName(std::exchange(slot_, -1));
  }

  // Renames the file over `target`; closes it only then, so that its lock lasts till it is in place.
  void Commit(const std::string& target, const std::string& shownPath) {
    if (::rename(path_.c_str(), target.c_str()) != 0) Fail("Cannot create file", shownPath, errno);
    path_.clear();
    ForgetTempName(std::exchange(slot_, -1));
    if (::close(std::exchange(fd_, -1)) != 0) Fail("Cannot write file", shownPath, errno);
  }

 private:
  int fd_;
  std::string path_;
  int slot_;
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

bool SameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the temporary file `name` in `dirFd` was left by a save that no longer runs: a
// regular file of ours whose lock nobody holds. A process id is no proof on its own, since a
// save in another PID namespace sharing the folder has an id that means nothing here.
bool IsStaleTemp(int dirFd, const char* name) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) return false;
  // Opened for writing, as locks on network file systems need; nothing is written.
  const FileDescriptor fd(::openat(dirFd, name, O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat opened {};
  if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !SameInode(st, opened)) return false;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  // Unlinking while the lock is held: a save that meets its file gone makes a new one.
  return ::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(st, opened) &&
         ::unlinkat(dirFd, name, 0) == 0;
}

// Removes what interrupted saves to the same target left behind: temporary files of this
// target whose process does not run here and that no running save holds.
void RemoveStaleTemps(const std::string& dir, const std::string& prefix) {
  DIR* folder = ::opendir(dir.c_str());
  if (folder == nullptr) return;
  const int dirFd = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    const pid_t owner = TempNameOwner(entry->d_name, prefix);
    if (owner <= 0 || owner == ::getpid()) continue;
    if (::kill(owner, 0) == 0 || errno != ESRCH) continue;
    (void)IsStaleTemp(dirFd, entry->d_name);
  }
  ::closedir(folder);
}

// Creates and locks a temporary file beside `target`. A lock that cannot be had at all (a
// file system without locks) leaves the file unlocked: it is then never taken for stale.
TempFile CreateTempBeside(const std::string& target, const std::string& shownPath) {
  static std::atomic<unsigned> counter{0};
  const std::string dir = DirectoryOf(target);
  const std::string prefix = TempNamePrefix(target);
  RemoveStaleTemps(dir, prefix);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = (dir == "/" ? std::string("/") : dir + "/") + prefix + std::to_string(::getpid()) +
                             "-" + std::to_string(counter++);
    // Named for the signal handler before it exists, so that no moment leaves it behind.
    const int slot = RememberTempName(name);
    // Mode 0666 lets the umask decide, as for any newly created file.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      const int err = errno;
      ForgetTempName(slot);
      if (err != EEXIST) Fail("Cannot create file", shownPath, err);
      continue;
    }
    TempFile temp(fd, name, slot);
    // Another save may have taken the new file for stale between its creation and this lock;
    // then it is gone, and another name is tried.
    int rc = 0;
    while ((rc = ::flock(fd, LOCK_EX)) != 0 && errno == EINTR) {}
    struct stat st {};
    if (rc == 0 && ::fstat(fd, &st) == 0 && st.st_nlink == 0) {
      temp.Abandon();
      continue;
    }
    return temp;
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

[[noreturn]] void RefuseNonRegular(const std::string& path, mode_t mode) {
  throw FileError("Cannot save to \"" + DisplayText(path) + "\": it is " + NonRegularKind(mode) + ", not a regular file.");
}

// A file of an older set to be removed: only a regular file or a link goes, and what else stands
// there (a folder, a device) stops the save before anything is removed.
void CheckStale(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) Fail("Cannot remove file", path, errno);
    return;
  }
  if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) RefuseNonRegular(path, st.st_mode);
}

// A file to be replaced: the path the user gave, for messages, and the file it names.
struct Target {
  std::string shown;
  std::string file;
  bool exists = false;
  struct stat old {};
};

Target CheckTarget(const std::string& path) {
  if (path.empty()) Fail("Cannot create file", path, ENOENT);
  Target t{path, ResolveTarget(path)};
  if (::stat(t.file.c_str(), &t.old) == 0) {
    // Only a regular file is replaced: a device, pipe or socket would lose its nature (and
    // /dev/null its use) under a rename, and a folder cannot take a file's place.
    if (!S_ISREG(t.old.st_mode)) RefuseNonRegular(path, t.old.st_mode);
    // A file the user may not write is not replaced behind its back. One removed meanwhile
    // (another set's commit removes its marker first) is a new file.
    t.exists = ::faccessat(AT_FDCWD, t.file.c_str(), W_OK, AT_EACCESS) == 0;
    if (!t.exists && errno != ENOENT) Fail("Cannot create file", path, errno);
  } else if (errno != ENOENT) {
    Fail("Cannot create file", path, errno);
  }
  return t;
}

// Writes the new content beside the target, with the target's owner and mode, flushed to disk.
TempFile WriteTemp(const Target& t, const std::function<void(FileSink&)>& writer) {
  TempFile temp = CreateTempBeside(t.file, t.shown);
  {
    TempFileSink sink(temp.fd(), t.shown);
    writer(sink);
    sink.flush();
  }
  if (t.exists) {
    // Keeping the owner needs privileges; without them the file belongs to the saver. The
    // owner goes first: changing it clears the set-user-ID and set-group-ID bits.
    if (::fchown(temp.fd(), t.old.st_uid, t.old.st_gid) != 0) {
      (void)::fchown(temp.fd(), static_cast<uid_t>(-1), t.old.st_gid);
    }
    if (::fchmod(temp.fd(), t.old.st_mode & 07777) != 0) {
      // Bits the saver may not set are dropped rather than failing the save.
      if (errno != EPERM || ::fchmod(temp.fd(), t.old.st_mode & 01777) != 0) Fail("Cannot write file", t.shown, errno);
    }
  }
  if (::fsync(temp.fd()) != 0) Fail("Cannot write file", t.shown, errno);
  return temp;
}

void SyncFolderOf(const Target& t) {
  const FileDescriptor dir(::open(DirectoryOf(t.file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0 || ::fsync(dir.get()) == 0) return;
  // Some file systems cannot sync a folder; the file itself is on disk by now.
  if (errno != EINVAL && errno != ENOTSUP) Fail("Cannot write file", t.shown, errno);
}

// An exclusive lock on a folder for as long as it lives; none when the folder cannot be
// opened or locked (no read permission, a file system without locks on folders).
class FolderLock {
 public:
  explicit FolderLock(const std::string& dir) : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_.get() >= 0) {
      while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {}
    }
  }

 private:
  FileDescriptor fd_;  // closing it releases the lock
};

} // namespace

int RemoveOnSignal(const std::string& path) { return RememberTempName(path); }

void KeepOnSignal(int handle) { ForgetTempName(handle); }

void RemoveTempFileOfInterruptedSave() {
  for (int i = 0; i < kTempSlots; ++i) {
    if (gTempSlots[i].load() == kSlotNamed) (void)::unlink(gTempNames[i]);
  }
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

FileIdentity WriteFileAtomically(const std::string& path, const std::function<void(FileSink&)>& writer) {
  const Target target = CheckTarget(path);
  TempFile temp = WriteTemp(target, writer);
  // Taken before the rename, which keeps inode and times: a change after it is another program's.
  struct stat st {};
  if (::fstat(temp.fd(), &st) != 0) Fail("Cannot write file", path, errno);
  temp.Commit(target.file, path);
  SyncFolderOf(target);
  return IdentityFromStat(st);
}

struct AtomicFileSet::Impl {
  std::vector<Target> targets;
  std::vector<std::optional<TempFile>> staged;  // by target
  std::vector<std::string> stale;
};

AtomicFileSet::AtomicFileSet(const std::vector<std::string>& paths, const std::vector<std::string>& stale)
    : impl_(std::make_unique<Impl>()) {
  impl_->stale = stale;
  for (const std::string& path : stale) CheckStale(path);
  for (const std::string& path : paths) {
    Target t = CheckTarget(path);
    for (const Target& other : impl_->targets) {
      if (other.file == t.file || (other.exists && t.exists && SameInode(other.old, t.old))) {
        throw FileError("Cannot save to \"" + DisplayText(path) + "\": it is the same file as \"" +
                        DisplayText(other.shown) + "\".");
      }
    }
    impl_->targets.push_back(std::move(t));
  }
  impl_->staged.resize(impl_->targets.size());
}

AtomicFileSet::~AtomicFileSet() = default;

void AtomicFileSet::Write(const std::string& path, const std::function<void(FileSink&)>& writer) {
  for (std::size_t i = 0; i < impl_->targets.size(); ++i) {
    if (impl_->targets[i].shown != path) continue;
    impl_->staged[i].reset();
    impl_->staged[i].emplace(WriteTemp(impl_->targets[i], writer));
    return;
  }
  throw std::logic_error("not a file of this set: " + path);
}

void AtomicFileSet::Commit(const std::function<void()>& underLock) {
  std::vector<Target>& targets = impl_->targets;
  auto& staged = impl_->staged;
  if (targets.empty()) return;
  for (const auto& temp : staged) {
    if (!temp) throw std::logic_error("a file of the set was not written");
  }
  const Target& marker = targets.back();
  const FolderLock lock(DirectoryOf(marker.file));
  // Decided under the lock, with nothing removed yet: what another set's commit may change.
  if (underLock) underLock();
  for (const std::string& path : impl_->stale) CheckStale(path);
  for (const Target& t : targets) {
    struct stat now {};
    if (::stat(t.file.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) RefuseNonRegular(t.shown, now.st_mode);
  }
  const CommitInProgress holdingSignals;
  if (targets.size() > 1) {
    if (::unlink(marker.file.c_str()) != 0 && errno != ENOENT) Fail("Cannot create file", marker.shown, errno);
    for (const std::string& path : impl_->stale) {
      if (::unlink(path.c_str()) != 0 && errno != ENOENT) Fail("Cannot remove file", path, errno);
    }
    SyncFolderOf(marker);
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
      try {
        staged[i]->Commit(targets[i].file, targets[i].shown);
        SyncFolderOf(targets[i]);
      } catch (const FileError& e) {
        throw FileError(std::string(e.what()) + ". \"" + DisplayText(marker.shown) +
                        "\" was removed: the set is incomplete.");
      }
    }
  }
  staged.back()->Commit(marker.file, marker.shown);
  SyncFolderOf(marker);
  staged.clear();
  targets.clear();
}

} // namespace lexarion
