/*
 * Names the running process by its id, host name and boot id, tells whether a process so named has
 * certainly ended, and takes write locks on single bytes that belong to the open file. It also
 * keeps new descriptors off the standard streams and finds, and can create, the private folder for
 * state that outlives a process.
 */
#include "journal/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "files/file_descriptor.h"

namespace lexarion {

// The host and boot id are read once and cached; only the pid is read again on each call.
ProcessName ThisProcess() {
  static const ProcessName self = [] {
    ProcessName p;
    p.Pid = ::getpid();
    char host[256] = {};
    // The buffer starts zeroed and one byte is held back, so a truncated name still ends in a
    // zero.
    if (::gethostname(host, sizeof host - 1) == 0) p.Host = host;
    std::ifstream boot("/proc/sys/kernel/random/boot_id");
    // Where the file cannot be read, Boot stays empty and ProcessGone then skips comparing boots.
    std::getline(boot, p.Boot);
    return p;
  }();
  ProcessName p = self;
  p.Pid = ::getpid();  // a forked child is another process
  return p;
}

bool ProcessGone(const ProcessName& p) {
  const ProcessName self = ThisProcess();
  if (p.Host != self.Host) return false;
  if (!p.Boot.empty() && !self.Boot.empty() && p.Boot != self.Boot) return true;
  if (p.Pid <= 0 || p.Pid > 0x7FFFFFFF) return true;
  // Signal 0 only probes; EPERM means the process exists under another user, so only ESRCH counts
  // as gone.
  return ::kill(static_cast<pid_t>(p.Pid), 0) != 0 && errno == ESRCH;
}

ByteLock LockByte(int fd, off_t byte) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  int rc = 0;
  // F_OFD_SETLK does not wait: a held lock fails at once, and only an interrupted call is retried.
  while ((rc = ::fcntl(fd, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {}
  if (rc == 0) return ByteLock::Taken;
  if (errno == EAGAIN || errno == EACCES) return ByteLock::Busy;
  // Other errors, such as a file system without open-file-description locks, fall here.
  return ByteLock::Unsupported;
}

int AboveStandardStreams(int fd) {
  if (fd < 0 || fd > 2) return fd;
  // This takes the lowest free descriptor from 3 up; the original is closed either way, so a
  // failed dup gives -1.
  const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
  ::close(fd);
  return moved;
}

std::string StateFolder(bool create) {
  std::string base;
  if (const char* state = std::getenv("XDG_STATE_HOME"); state != nullptr && state[0] == '/') {
    base = state;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  const std::string folder = base + "/lexarion";
  if (create) {
    // Each level in turn; the folders may exist already.
    for (std::size_t at = 1; at != std::string::npos;) {
      // For "/h/u/.local/state/lexarion" this makes "/h", then "/h/u", and so on; when no slash is
      // left, at is npos and substr takes the whole path.
      at = folder.find('/', at + 1);
      (void)::mkdir(folder.substr(0, at).c_str(), 0700);
    }
    // What is kept there is read back as the user's own.
    if (!PrivateFolder(folder)) return {};
  }
  return folder;
}

bool PrivateFolder(const std::string& folder) {
  (void)::mkdir(folder.c_str(), 0700);
  const FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat st {};
  // With O_NOFOLLOW a symbolic link fails to open, and the owner must be the effective user.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || st.st_uid != ::geteuid()) return false;
  // The mode is changed only when group or other bits are set.
  return (st.st_mode & 077) == 0 || ::fchmod(fd.get(), 0700) == 0;
}

} // namespace lexarion
