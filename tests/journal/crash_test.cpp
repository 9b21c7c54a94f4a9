// A writer killed outright at random moments: recovery gives exactly the state after some
// command at or after the last one the writer had synced, never a state between commands.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal.h"
#include "journal/recovery.h"
#include "journal_support.h"
#include "support/document_driver.h"
#include "support/random_edits.h"

namespace lexarion {
namespace {

using testing::Snapshot;
using testing::Take;

constexpr int kCommands = 300;
constexpr unsigned kSeed = 7;

class CrashTest : public testing::JournalTest {};

// The child: the commands of kSeed with the journal on, flushed every few commands as the
// window's timer would; after each sync it tells the parent how many commands are on disk.
[[noreturn]] void Work(const std::string& file, int tell) {
  Dictionary base;
  if (LoadDictionary(base, file).status != LoadStatus::Loaded) ::_exit(2);
  Document doc(std::move(base));
  Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(file)), Journal::Writer::Thread);
  std::mt19937 rng(kSeed);
  const int ready = 0;
  (void)!::write(tell, &ready, sizeof ready);
  for (int i = 1; i <= kCommands; ++i) {
    testing::ApplyRandomEdit(doc, rng);
    if (i % 3 == 0) journal.Flush();
    if (i % 12 == 0 && journal.Sync()) (void)!::write(tell, &i, sizeof i);
  }
  journal.Flush();
  journal.Sync();
  const int done = kCommands + 1;
  (void)!::write(tell, &done, sizeof done);
  for (;;) ::pause();
}

TEST_F(CrashTest, AWriterKilledAtRandomMomentsLosesOnlyWhatWasNotSynced) {
  const std::string file = Path("k.dic");
  TWordList words;
  for (const char* w : {"a", "b", "c", "ch", "z", "\xE1", "ab", "bc", "cab", "zz"}) words.push_back({w, "x"});
  const Dictionary loaded = Base("k.dic", words);
  std::vector<Snapshot> states;  // after each number of commands
  {
    Document doc(loaded);
    std::mt19937 rng(kSeed);
    states.push_back(Take(doc.Dic()));
    for (int i = 1; i <= kCommands; ++i) {
      testing::ApplyRandomEdit(doc, rng);
      states.push_back(Take(doc.Dic()));
    }
  }
  std::mt19937 moments(12345);
  std::chrono::microseconds whole(20000);  // a whole run, measured by the first
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    if (const std::optional<std::string> left = FindPendingJournal(file)) RemoveJournal(*left);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(pipe[0]);
      Work(file, pipe[1]);
    }
    ::close(pipe[1]);
    int synced = 0;
    int said = 0;
    // The moments are counted from the start of the commands.
    ASSERT_EQ(::read(pipe[0], &said, sizeof said), static_cast<ssize_t>(sizeof said));
    const auto start = std::chrono::steady_clock::now();
    if (round == 0) {
      while (::read(pipe[0], &said, sizeof said) == sizeof said && said <= kCommands) synced = said;
      whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(moments() % (whole.count() + 1)));
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipe[0], &said, sizeof said) == sizeof said) synced = std::min(said, kCommands);
    ::close(pipe[0]);

    Dictionary base;
    ASSERT_EQ(LoadDictionary(base, file).status, LoadStatus::Loaded);
    Document recovered(std::move(base));
    if (const std::optional<std::string> pending = FindPendingJournal(file)) {
      const JournalContents contents = ReadJournal(*pending);
      ASSERT_TRUE(contents.Problem == JournalProblem::None || synced == 0) << UnreadMessage(contents);
      const ReplayResult result = ReplayJournal(recovered, contents);
      ASSERT_TRUE(result.NotApplied.empty());
    }
    const Snapshot got = Take(recovered.Dic());
    testing::CheckIndex(recovered.Dic(), {"a", "ch", "\xE1"});
    int match = -1;
    for (int j = kCommands; j >= synced && match < 0; --j) {
      if (states[static_cast<std::size_t>(j)] == got) match = j;
    }
    ASSERT_GE(match, synced) << "recovered a state of no command at or after " << synced;
  }
}

} // namespace
} // namespace lexarion
