#include "files/atomic_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "temp_dir.h"

namespace lexarion {
namespace {

class AtomicFile : public testing::TempDirTest {
 protected:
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
  WriteText(path, "");
  EXPECT_EQ(Get(path), "");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, NameAtTheLengthLimit) {
  const std::string path = Path(std::string(251, 'n') + ".dic");
  WriteText(path, "long");
  EXPECT_EQ(Get(path), "long");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, WriterFailureKeepsOldFileAndLeavesNoTemporary) {
  const std::string path = Path("a.dic");
  Put(path, "old");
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
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    WriteText(path, std::string(1 << 20, 'x'));
  } catch (const FileError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(message, "Cannot write file \"" + path + "\". " + std::strerror(EFBIG));
  EXPECT_EQ(Get(path), "old");
  EXPECT_EQ(FileCount(), 1u);
}

TEST_F(AtomicFile, MissingOrUnwritableFolder) {
  const std::string missing = Path("no/such/dir/a.dic");
  try {
    WriteText(missing, "x");
    ADD_FAILURE();
  } catch (const FileError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + missing + "\". No such file or directory");
  }
  const std::string locked = Path("locked");
  ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  const std::string inside = locked + "/a.dic";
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
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  const std::string link = Path("link.dic");
  ASSERT_EQ(::symlink("real.dic", link.c_str()), 0);

  WriteText(link, "new");
  struct stat st {};
  ASSERT_EQ(::lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(Get(real), "new");
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(FileCount(), 2u);

  // A dangling link: the file it names is created.
  const std::string dangling = Path("dangling.dic");
  ASSERT_EQ(::symlink("made.dic", dangling.c_str()), 0);
  WriteText(dangling, "made");
  EXPECT_EQ(Get(Path("made.dic")), "made");
}

TEST_F(AtomicFile, DirectoryTargetIsRefused) {
  EXPECT_THROW(WriteText(dir_.string(), "x"), FileError);
}

} // namespace
} // namespace lexarion
