/*
 * Tests WriteFileAtomically, which saves a file by having a writer callback fill a FileSink and
 * then putting the result in place of the target. Each test works in a fresh temporary folder from
 * TempDirTest and checks both the target's content and FileCount, so a leftover temporary file
 * shows up as an extra entry. The cases cover replacement, writer and system errors, missing or
 * unwritable folders, symbolic links, kept permission bits and the refusal of anything but regular
 * files. They also cover temporary files left by interrupted saves, which the handlers or a later
 * save to the same target must remove.
 */
#include "files/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "temp_dir.h"

namespace lexarion {
namespace {

class AtomicFile : public testing::TempDirTest {
 protected:
  // Writes the whole of `text` through the sink in one call; an empty text still creates or
  // empties the target.
  static void WriteText(const std::string& path, const std::string& text) {
    WriteFileAtomically(path, [&](FileSink& sink) { sink.write(text.data(), text.size()); });
  }
};

TEST_F(AtomicFile, CreatesAndReplaces) {
  const std::string path = Path("a.dic");
  WriteText(path, "first");
  EXPECT_EQ(Get(path), "first");
  WriteText(path, "second, longer");
  EXPECT_EQ(Get(path), "second, longer");
  // Going from a longer content to none must leave no old bytes behind.
  WriteText(path, "");
  EXPECT_EQ(Get(path), "");
  // One entry: no temporary file is left after any of the three saves.
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, NameAtTheLengthLimit) {
  // 251 'n' characters plus ".dic" make a 255-character name, the usual NAME_MAX on Linux file
  // systems, so no longer name can sit beside it in the folder; the save must still work.
  const std::string path = Path(std::string(251, 'n') + ".dic");
  WriteText(path, "long");
  EXPECT_EQ(Get(path), "long");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, WriterFailureKeepsOldFileAndLeavesNoTemporary) {
  const std::string path = Path("a.dic");
  Put(path, "old");
  // The writer has already put bytes into the sink when it throws; the error must reach the caller
  // as a FileError, the target must keep "old" and the partial temporary file must go.
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](FileSink& sink) {
                                     sink.write("new", 3);
                                     throw FileError("broken");
                                   }),
               FileError);
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, SystemWriteErrorIsReportedWithReason) {
  // A file size limit makes write() fail as a full disk would.
  const std::string path = Path("a.dic");
  Put(path, "old");
  // The current limit is kept so it can be restored whatever the save does.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // A write past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; ignoring it
  // makes write() fail with EFBIG instead.
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // 4096 bytes against a 1 MiB text (1 << 20) makes sure the limit is crossed.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // Stays empty if no FileError is thrown, which then fails the comparison below.
  std::string message;
  try {
    WriteText(path, std::string(1 << 20, 'x'));
  } catch (const FileError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  // The limit and the handler are back in force before any check; the expected message joins the
  // quoted path with the strerror text of EFBIG.
  EXPECT_EQ(message, "Cannot write file \"" + path + "\". " + std::strerror(EFBIG));
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, MissingOrUnwritableFolder) {
  // Three missing folder levels: the file cannot be created and the reason is the standard ENOENT
  // text.
  const std::string missing = Path("no/such/dir/a.dic");
  try {
    WriteText(missing, "x");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + missing + "\". No such file or directory");
  }
  const std::string locked = Path("locked");
  // 0555 leaves the folder readable and searchable but not writable, so nothing can be created
  // inside it.
  ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  // Opens the fixture's folder to search by everyone, so the only refusal left is the one `locked`
  // makes.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  const std::string inside = locked + "/a.dic";
  // The lambda turns the outcome into a string, "saved" on success, so the one comparison below
  // catches both a save that succeeds and a wrong message.
  const std::string message = Unprivileged([&] {
    try {
      WriteText(inside, "x");
      return std::string("saved");
    } catch (const FileError& e) {
      return std::string(e.what());
    }
  });
  EXPECT_EQ(message, "Cannot create file \"" + inside + "\". Permission denied");
}

TEST_F(AtomicFile, ReadOnlyTargetIsNotReplaced) {
  const std::string path = Path("ro.dic");
  Put(path, "old");
  // The target is read-only while the folder is writable by everyone; the save must still be
  // refused with the same message as an unwritable folder, and the old content must stay.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  const std::string message = Unprivileged([&] {
    try {
      WriteText(path, "new");
      return std::string("saved");
    } catch (const FileError& e) {
      return std::string(e.what());
    }
  });
  EXPECT_EQ(message, "Cannot create file \"" + path + "\". Permission denied");
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, KeepsPermissionsAndWritesThroughSymbolicLinks) {
  const std::string real = Path("real.dic");
  Put(real, "old");
  // An uncommon mode, so the check below shows it was carried over to the new file.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  const std::string link = Path("link.dic");
  // A relative link target, resolved against the link's own folder.
  ASSERT_EQ(::symlink("real.dic", link.c_str()), 0);

  // Saving through the link must fill real.dic and leave link.dic a symbolic link rather than
  // turning it into a regular file.
  WriteText(link, "new");
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Get(real), "new");
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // Two entries, real.dic and link.dic: no temporary file is left.
  EXPECT_EQ(FileCount(), 2u);

  // A dangling link: the file it names is created.
  const std::string dangling = Path("dangling.dic");
  ASSERT_EQ(::symlink("made.dic", dangling.c_str()), 0);
  WriteText(dangling, "made");
  // The new file appears under the name the link holds, beside the link.
  EXPECT_EQ(Get(Path("made.dic")), "made");
}

TEST_F(AtomicFile, DirectoryTargetIsRefused) {
  // The fixture's folder itself as target must be refused.
  EXPECT_THROW(WriteText(dir_.string(), "x"), FileError);
}

TEST_F(AtomicFile, OnlyRegularFilesAreReplaced) {
  // Each row makes one kind of non-regular file and gives the words the error message uses for it.
  struct Row {
    const char* name;
    std::function<bool(const std::string&)> make;  // false: cannot be made here (skipped)
    const char* kind;
  };
  const Row rows[] = {
      {"fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }, "a pipe"},
      {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0; }, "a folder"},
      {"socket",
       [](const std::string& p) {
         sockaddr_un addr{};
         addr.sun_family = AF_UNIX;
         // sun_path is a fixed-size array that also needs the terminating NUL, so a longer path
         // skips the socket row.
         if (p.size() >= sizeof addr.sun_path) return false;
         std::strcpy(addr.sun_path, p.c_str());
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // A successful bind creates the socket file at the path; closing the descriptor leaves
         // that file in place.
         const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
         ::close(fd);
         return bound;
       },
       "a socket"},
      // Device nodes need the superuser; made here, never taken from /dev.
      {"character device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
       "a device"},
      {"block device", [](const std::string& p) { return ::mknod(p.c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0; },
       "a device"},
  };
  for (const Row& row : rows) {
    const std::string node = Path(std::string("node-") + row.name);
    if (!row.make(node)) {
      // A node that cannot be made is skipped, but under the superuser the failure itself is
      // reported.
      EXPECT_NE(::geteuid(), 0u) << row.name << " could not be made by the superuser";
      continue;
    }
    const std::string link = Path(std::string("link-") + row.name);
    // An absolute link to the node, so each refusal is checked both on the node and through a link
    // to it.
    ASSERT_EQ(::symlink(node.c_str(), link.c_str()), 0);
    struct stat before {};
    ASSERT_EQ(::lstat(node.c_str(), &before), 0);
    for (const std::string& target : {node, link}) {
      try {
        WriteText(target, "x");
        ADD_FAILURE() << row.name << " was replaced through " << target;
      } catch (const FileError& e) {
        // The message quotes the path as the caller gave it, even when that is the link.
        EXPECT_EQ(std::string(e.what()),
                  "Cannot save to \"" + target + "\": it is " + row.kind + ", not a regular file.");
      }
      struct stat after {};
      ASSERT_EQ(::lstat(node.c_str(), &after), 0);
      // Same mode and inode number: the node was neither replaced nor changed into another file.
      EXPECT_EQ(after.st_mode, before.st_mode) << row.name;
      EXPECT_EQ(after.st_ino, before.st_ino) << row.name;
    }
  }
  // Nothing but the nodes and their links: no temporary file was made.
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.starts_with("node-") || name.starts_with("link-")) << name;
  }
}

TEST_F(AtomicFile, KeepsSetIdBitsAfterTheOwner) {
  const std::string path = Path("suid.dic");
  Put(path, "old");
  // 04751 adds the set-user-ID bit to 0751; the check below compares all twelve mode bits, so that
  // bit must survive the save.
  ASSERT_EQ(::chmod(path.c_str(), 04751), 0);
  WriteText(path, "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 04751u);
  EXPECT_EQ(Get(path), "new");
}

// A child starts a save, reports that its temporary file exists and waits to be stopped by
// `signo`. Returns how the child ended.
int InterruptedSave(const std::string& path, int signo, bool handlers) {
  // The child writes one byte into this pipe once its temporary file holds data; the parent waits
  // on it before sending the signal.
  int ready[2];
  if (::pipe(ready) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(ready[0]);
    // The handlers are installed in the child only, leaving the test process's own signal handling
    // untouched.
    if (handlers) RemoveTempFileOnSignals();
    WriteFileAtomically(path, [&](FileSink& sink) {
      const std::string piece(1 << 17, 'x');  // past the sink's buffer: on disk now
      sink.write(piece.data(), piece.size());
      (void)!::write(ready[1], "r", 1);
      while (true) ::pause();
    });
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  // The parent has closed its write end, so if the child dies before writing, read() sees end of
  // file and returns 0 instead of blocking.
  const bool started = ::read(ready[0], &c, 1) == 1;
  ::close(ready[0]);
  // Only a child that reached its pause is signalled; one that ended earlier is simply waited for.
  if (started) ::kill(pid, signo);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // Raw waitpid status, to be read with WIFSIGNALED and WTERMSIG; -1 when the pipe cannot be made.
  return status;
}

TEST_F(AtomicFile, InterruptedSavesLeaveNoTemporaryFilesBehind) {
  const std::string path = Path("a.dic");
  Put(path, "old");
  // Killed outright, a save leaves its temporary file; the next save to the same target
  // removes it.
  const int killed = InterruptedSave(path, SIGKILL, true);
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL);
  // Two entries: the target and the killed child's temporary file.
  EXPECT_EQ(FileCount(), 2u);
  EXPECT_EQ(Get(path), "old");

  // Files that are not stale temporary files of this target stay: a running process's,
  // one locked by a save whose process id means nothing here (another PID namespace),
  // another target's, and names that only look alike.
  const std::string running = Path(".a.dic.tmp" + std::to_string(::getppid()) + "-0");
  const std::string locked = Path(".a.dic.tmp999999999-0");
  const std::string others = Path(".b.dic.tmp999999999-0");
  // "12x" is not all digits, so it cannot be read as a process id.
  const std::string alike = Path(".a.dic.tmp12x-0");
  for (const std::string& p : {running, locked, others, alike}) Put(p, "keep");
  // An exclusive flock held here marks the file as in use by a save, even though its process id
  // names no process here.
  const int lock = ::open(locked.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(lock, LOCK_EX), 0);
  WriteText(path, "new");
  ::close(lock);
  EXPECT_EQ(Get(path), "new");
  // Five entries, the target and the four decoys: only the killed child's temporary file went.
  EXPECT_EQ(FileCount(), 5u);
  for (const std::string& p : {running, locked, others, alike}) EXPECT_EQ(Get(p), "keep") << p;
  // The locked file stays, now unlocked, to show that the next save removes it.
  for (const std::string& p : {running, others, alike}) ::unlink(p.c_str());
  // Once nobody holds it, the same file goes.
  WriteText(path, "newer");
  EXPECT_EQ(FileCount(), 1u);

  // SIGTERM and SIGINT with the handlers: the temporary file goes at once, and the process
  // still ends by the signal.
  for (const int signo : {SIGTERM, SIGINT}) {
    const int status = InterruptedSave(path, signo, true);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo) << signo;
    // One entry after each signal: the handler removed the temporary file without another save.
    EXPECT_EQ(FileCount(), 1u) << signo;
    // The interrupted save leaves the earlier content in place.
    EXPECT_EQ(Get(path), "newer");
  }
}

} // namespace
} // namespace lexarion
