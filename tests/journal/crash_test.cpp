// A writer killed outright at random moments: recovery gives exactly the state after some
// command at or after the last one the writer had synced, never a state between commands.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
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

using testing::LoadInto;

using testing::Snapshot;
using testing::Take;

// Commands per run. The child reports kCommands + 1 once it has finished and synced them all, so
// any report above kCommands is the end marker.
constexpr int kCommands = 300;
// Parent and child seed std::mt19937 alike, so the child runs the very commands whose states the
// parent records in advance.
constexpr unsigned kSeed = 7;

class CrashTest : public testing::JournalTest {};

// The child: the commands of kSeed with the journal on, flushed every few commands as the
// window's timer would; after each sync it tells the parent how many commands are on disk.
[[noreturn]] void Work(const std::string& file, int tell) {
  Dictionary base;
  // Exiting here, before the ready word is written, makes the parent's first read come up short
  // and fail the round.
  if (LoadInto(base, file).status != LoadStatus::Loaded) ::_exit(2);
  Document doc(std::move(base));
  Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(file)), Journal::Writer::Thread);
  std::mt19937 rng(kSeed);
  // The zero word tells the parent the journal exists and the commands are about to start; the
  // parent times its kill from it.
  const int ready = 0;
  (void)!::write(tell, &ready, sizeof ready);
  for (int i = 1; i <= kCommands; ++i) {
    testing::ApplyRandomEdit(doc, rng);
    // Flush every third command and sync every twelfth. Only a successful sync reports i, so the
    // parent's lower bound counts durable commands only.
    if (i % 3 == 0) journal.Flush();
    if (i % 12 == 0 && journal.Sync()) (void)!::write(tell, &i, sizeof i);
  }
  journal.Flush();
  journal.Sync();
  // After the end marker the child waits in pause, so every child, even one that finished, dies by
  // SIGKILL.
  const int done = kCommands + 1;
  (void)!::write(tell, &done, sizeof done);
  for (;;) ::pause();
}

TEST_F(CrashTest, AWriterKilledAtRandomMomentsLosesOnlyWhatWasNotSynced) {
  const std::string file = Path("k.dic");
  EntryList words;
  // Repeated headwords as a file may hold them: twins alike and a case twin.
  for (const char* w : {"a", "b", "b", "B", "c", "ch", "z", "\xE1", "ab", "bc", "cab", "zz"}) words.push_back({w, "x"});
  const Dictionary loaded = Base("k.dic", words);
  std::vector<Snapshot> states;  // after each number of commands
  {
    Document doc(loaded);
    std::mt19937 rng(kSeed);
    // states[j] is the snapshot after j commands, with index 0 the loaded base, computed without
    // any journal.
    states.push_back(Take(doc.Dic()));
    for (int i = 1; i <= kCommands; ++i) {
      testing::ApplyRandomEdit(doc, rng);
      states.push_back(Take(doc.Dic()));
    }
  }
  std::mt19937 moments(12345);
  // Replaced in round 0 by the measured time of a full uninterrupted run, so later kills land
  // anywhere within it.
  std::chrono::microseconds whole(20000);  // a whole run, measured by the first
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // A journal left by the previous round is removed, so each round recovers only its own child's
    // writing.
    if (const std::optional<std::string> left = FindPendingJournal(file)) RemoveJournal(*left);
    int pipe[2];
    ASSERT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    // The child closes the read end and never returns from Work.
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
    // Round 0 reads reports until the end marker or end of file, so its kill comes only after
    // every command is synced.
    if (round == 0) {
      while (::read(pipe[0], &said, sizeof said) == sizeof said && said <= kCommands) synced = said;
      whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    } else {
      // Later rounds kill after a random delay of 0 to whole microseconds.
      std::this_thread::sleep_for(std::chrono::microseconds(moments() % (whole.count() + 1)));
    }
    ::kill(child, SIGKILL);
    // Reports still in the pipe are drained after reaping. They arrive in increasing order, so the
    // last one is the largest synced count, and min folds the end marker into kCommands.
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(pipe[0], &said, sizeof said) == sizeof said) synced = std::min(said, kCommands);
    ::close(pipe[0]);

    Dictionary base;
    ASSERT_EQ(LoadInto(base, file).status, LoadStatus::Loaded);
    Document recovered(std::move(base));
    if (const std::optional<std::string> pending = FindPendingJournal(file)) {
      const JournalContents contents = ReadJournal(*pending);
      // A journal that does not read whole is tolerated only while nothing was reported synced.
      ASSERT_TRUE(contents.Problem == JournalProblem::None || synced == 0) << UnreadMessage(contents);
      const ReplayResult result = ReplayJournal(recovered, contents);
      ASSERT_TRUE(result.NotApplied.empty());
    }
    const Snapshot got = Take(recovered.Dic());
    testing::CheckIndex(recovered.Dic(), {"a", "ch", "\xE1"}, true);
    int match = -1;
    // The search runs from the last state down to synced only, so a recovery that lost synced
    // commands leaves match at -1 and fails below.
    for (int j = kCommands; j >= synced && match < 0; --j) {
      if (states[static_cast<std::size_t>(j)] == got) match = j;
    }
    ASSERT_GE(match, synced) << "recovered a state of no command at or after " << synced;
  }
}

// Edits of entries that share a headword, the writer killed once they are synced: each comes
// back into its own entry, in both encodings.
TEST_F(CrashTest, EditsOfRepeatedHeadwordsComeBackIntoTheirOwnEntries) {
  // Two alike apple entries and a case twin Apple; the rows below address entries by their
  // position in this order.
  const EntryList base = {{"apple", "first"}, {"apple", "second"}, {"Apple", "third"}, {"pear", "p"}};
  const struct {
    const char* name;
    std::function<void(Document&)> edits;
    EntryList expected;
  } rows[] = {
      {"describe the second", [](Document& d) { d.SetDescription(1, "typed"); },
       {{"apple", "first"}, {"apple", "typed"}, {"Apple", "third"}, {"pear", "p"}}},
      {"describe the case twin", [](Document& d) { d.SetDescription(2, "big"); },
       {{"apple", "first"}, {"apple", "second"}, {"Apple", "big"}, {"pear", "p"}}},
      {"remove the second", [](Document& d) { d.Apply({RemoveEntries{{{1, 1}}}}, {StepName::Kind::Delete, {}, 1}); },
       {{"apple", "first"}, {"Apple", "third"}, {"pear", "p"}}},
      {"remove the first, then describe the one left",
       [](Document& d) {
         d.Apply({RemoveEntries{{{0, 1}}}}, {StepName::Kind::Delete, {}, 1});
         d.SetDescription(0, "only");
       },
       {{"apple", "only"}, {"Apple", "third"}, {"pear", "p"}}},
      {"make two alike, remove the second and the case twin",
       [](Document& d) {
         d.SetDescription(0, "same");
         d.SetDescription(1, "same");
         d.Apply({RemoveEntries{{{1, 2}}}}, {StepName::Kind::Delete, {}, 2});
       },
       {{"apple", "same"}, {"pear", "p"}}},
      {"remove the second and undo: it comes back beside its twin",
       [](Document& d) {
         d.Apply({RemoveEntries{{{1, 1}}}}, {StepName::Kind::Delete, {}, 1});
         d.Undo();
         d.SetDescription(1, "back");
       },
       {{"apple", "first"}, {"apple", "back"}, {"Apple", "third"}, {"pear", "p"}}},
      {"add beside them, then describe the second",
       [](Document& d) {
         d.Apply({InsertEntries{{{3, 1}}, {{"apples", "many"}}}}, {StepName::Kind::Add, "apples", 1});
         d.SetDescription(1, "typed");
       },
       {{"apple", "first"}, {"apple", "typed"}, {"Apple", "third"}, {"apples", "many"}, {"pear", "p"}}},
  };
  // Each row runs on a base saved as Windows-1250 and on one saved as Unicode with the cs
  // collation.
  for (const bool unicode : {false, true}) {
    for (const auto& row : rows) {
      SCOPED_TRACE(std::string(row.name) + (unicode ? ", unicode" : ", windows-1250"));
      const std::string file = Path("twins.dic");
      const Dictionary loaded = Base("twins.dic", base, unicode);
      ASSERT_EQ(loaded.Entries(), base);
      const pid_t child = ::fork();
      if (child == 0) {
        // The child applies the edits with the journal on and syncs it, then kills itself, so the
        // parent always recovers from a durable journal.
        Document doc(loaded);
        Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(file)), Journal::Writer::Thread);
        row.edits(doc);
        journal.Flush();
        // Exit status 2 marks a failed sync or an unexpected state in the child; the WIFSIGNALED
        // check below then fails.
        if (!journal.Sync() || doc.Dic().Entries() != row.expected) ::_exit(2);
        ::kill(::getpid(), SIGKILL);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer did not get to its crash";
      const std::optional<std::string> pending = FindPendingJournal(file);
      ASSERT_TRUE(pending);
      Dictionary again;
      ASSERT_EQ(LoadInto(again, file).status, LoadStatus::Loaded);
      Document recovered(std::move(again));
      const ReplayResult result = ReplayJournal(recovered, ReadJournal(*pending));
      EXPECT_TRUE(result.NotApplied.empty());
      EXPECT_EQ(recovered.Dic().Entries(), row.expected);
      testing::CheckIndex(recovered.Dic(), {"apple", "pear"}, true);
      // Removing it keeps the next row from finding this row's journal pending.
      RemoveJournal(*pending);
    }
  }
}

} // namespace
} // namespace lexarion
