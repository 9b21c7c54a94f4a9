#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "files/atomic_file.h"
#include "files/temp_dir.h"
#include "journal/file_lock.h"

namespace lexarion {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

class LockTest : public testing::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    file_ = Path("d.dic");
    Put(file_, "Xelm");
  }
  std::string file_;
};

TEST_F(LockTest, ASecondClaimNamesTheFirstUntilItEnds) {
  LockClaim first = ClaimFile(file_);
  ASSERT_TRUE(first.Lock);
  EXPECT_EQ(LockPathFor(file_), Path(".d.dic.lock"));
  const LockClaim second = ClaimFile(file_);  // another window, even of this process
  EXPECT_FALSE(second.Lock);
  ASSERT_TRUE(second.HeldBy);
  EXPECT_EQ(second.HeldBy->Process, ThisProcess());
  EXPECT_EQ(HeldByMessage("d.dic", *second.HeldBy),
            "\u201Cd.dic\u201D is open in another Lexarion window (process " + std::to_string(::getpid()) + " on " +
                ThisProcess().Host + ").");
  EXPECT_EQ(LockHolder(file_)->Program, "lexarion");
  first.Lock.reset();
  EXPECT_FALSE(fs::exists(Path(".d.dic.lock")));
  EXPECT_FALSE(LockHolder(file_));
  EXPECT_TRUE(ClaimFile(file_).Lock);
}

TEST_F(LockTest, TheLockOfAProcessThatIsGoneIsTakenOverSilently) {
  const pid_t child = ::fork();
  if (child == 0) {
    LockClaim claim = ClaimFile(file_);
    ::raise(SIGKILL);  // no clean-up at all
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(fs::exists(Path(".d.dic.lock")));
  EXPECT_NE(Get(Path(".d.dic.lock")).find("pid=" + std::to_string(child)), std::string::npos);
  EXPECT_FALSE(LockHolder(file_));
  const LockClaim claim = ClaimFile(file_);
  ASSERT_TRUE(claim.Lock);
  EXPECT_NE(Get(Path(".d.dic.lock")).find("pid=" + std::to_string(::getpid())), std::string::npos);
}

TEST_F(LockTest, ToolsWritingOneFileTakeTurnsAndAWindowIsNamed) {
  LockClaim tool = ClaimForWrite(file_, 0ms);
  ASSERT_TRUE(tool.Lock);
  EXPECT_FALSE(tool.HeldBy);
  // A window opening the file meanwhile is told the tool has it.
  const LockClaim window = ClaimFile(file_);
  ASSERT_TRUE(window.HeldBy);
  EXPECT_EQ(window.HeldBy->Program, "lexarion-tool");
  // A second tool waits, then gives up saying who writes.
  const auto start = std::chrono::steady_clock::now();
  const LockClaim second = ClaimForWrite(file_, 200ms);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 200ms);
  EXPECT_FALSE(second.Lock);
  EXPECT_NE(second.Error.find("is being written by lexarion-tool (process " + std::to_string(::getpid())),
            std::string::npos)
      << second.Error;
  tool.Lock.reset();
  EXPECT_FALSE(fs::exists(Path(".d.dic.lock")));

  // With a window holding the file, a tool may write after a warning, and still takes turns.
  LockClaim owner = ClaimFile(file_);
  ASSERT_TRUE(owner.Lock);
  LockClaim warned = ClaimForWrite(file_, 0ms);
  ASSERT_TRUE(warned.Lock);
  ASSERT_TRUE(warned.HeldBy);
  EXPECT_EQ(warned.HeldBy->Program, "lexarion");
  EXPECT_FALSE(ClaimForWrite(file_, 0ms).Lock);
  // The window ending meanwhile leaves the lock file to the writing tool.
  owner.Lock.reset();
  EXPECT_TRUE(fs::exists(Path(".d.dic.lock")));
  warned.Lock.reset();
  EXPECT_TRUE(ClaimForWrite(file_, 0ms).Lock);
}

// A tool stopped by SIGINT or SIGTERM while it writes removes its lock file with its
// temporary files; one killed outright cannot, and its lock is stale.
TEST_F(LockTest, ASignalEndingAWriteRemovesTheLockFile) {
  for (const int signo : {SIGINT, SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signo);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(ready[0]);
      RemoveTempFileOnSignals();
      LockClaim claim = ClaimForWrite(file_, 0ms);
      (void)!::write(ready[1], claim.Lock ? "r" : "-", 1);
      while (true) ::pause();
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(c, 'r');
    ASSERT_TRUE(fs::exists(Path(".d.dic.lock")));
    ::kill(child, signo);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signo);
    EXPECT_EQ(fs::exists(Path(".d.dic.lock")), signo == SIGKILL);
    EXPECT_TRUE(ClaimForWrite(file_, 0ms).Lock);
  }
}

TEST_F(LockTest, ALockThatCannotBeMadeProtectsNothing) {
  const LockClaim claim = ClaimFile(Path("no/such/folder/d.dic"));
  EXPECT_FALSE(claim.Lock);
  EXPECT_FALSE(claim.HeldBy);
  const LockClaim write = ClaimForWrite(Path("no/such/folder/d.dic"), 0ms);
  EXPECT_TRUE(write.Error.empty());
}

} // namespace
} // namespace lexarion
