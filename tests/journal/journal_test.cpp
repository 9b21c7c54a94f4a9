/*
 * Checks the edit journal. A Journal attached to a Document buffers each edit, writes records on
 * Flush and makes them durable on Sync. ReadJournal or ParseJournal turn the bytes back into
 * JournalContents, and ReplayJournal applies them to a freshly loaded Document as one undoable
 * Recovered step. The JournalReplay fixture runs the usual recovery order: find the pending
 * journal, read it, reload the base from disk, reset the document, replay. Other tests cover
 * replay onto a changed base, damaged and oversized journals, where journal files go and when they
 * count as pending, set aside or removed, and how a file's identity on disk is compared.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/recovery.h"
#include "journal_support.h"
#include "model/encoding.h"
#include "support/document_driver.h"
#include "support/random_edits.h"

namespace lexarion {
namespace {

using testing::LoadInto;

namespace fs = std::filesystem;
using testing::Snapshot;
using testing::Take;

class JournalReplay : public testing::JournalTest {
 protected:
  // Replays the pending journal of `file` onto the file as it is now.
  ReplayResult Recover(Document& doc, const std::string& file) {
    const std::optional<std::string> pending = FindPendingJournal(file);
    EXPECT_TRUE(pending.has_value());
    // With no pending journal the expectation above has failed already; doc is left untouched and
    // an empty result returned.
    if (!pending) return {};
    const JournalContents contents = ReadJournal(*pending);
    EXPECT_FALSE(contents.Incomplete()) << UnreadMessage(contents);
    Dictionary base;
    EXPECT_EQ(LoadInto(base, file).status, LoadStatus::Loaded);
    // The base is reloaded from disk and installed with Reset before replay, so the edits land on
    // the file as it is now, not on whatever doc held.
    doc.Reset(std::move(base));
    return ReplayJournal(doc, contents);
  }
};

// The heart of it: whatever commands ran, the journal gives back exactly their result.
TEST_F(JournalReplay, RandomCommandsReplayToTheSameState) {
  // One row per encoding and writer mode, each run for twelve seeds.
  const struct {
    const char* name;
    bool unicode;
    Journal::Writer writer;
  } rows[] = {
      {"windows-1250, written by the caller", false, Journal::Writer::Caller},
      {"unicode, written by the thread", true, Journal::Writer::Thread},
  };
  for (const auto& row : rows) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE(std::string(row.name) + ", seed " + std::to_string(seed));
      // A distinct file per seed and encoding keeps each run's journal apart from the others.
      const std::string file = "s" + std::to_string(seed) + (row.unicode ? "u" : "w") + ".dic";
      // Two alike b entries and a case twin B make replay tell repeated headwords apart.
      Document doc(Base(file, {{"b", "one"}, {"b", "again"}, {"B", "one"}, {"ch", "two"}, {"z", ""}}, row.unicode));
      Snapshot last;
      {
        Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path(file))), row.writer);
        std::mt19937 rng(seed);
        for (int i = 0; i < 150; ++i) {
          testing::ApplyRandomEdit(doc, rng);
          // Flushes at random, about one command in eight, so records hold varying numbers of
          // edits.
          if (rng() % 8 == 0) journal.Flush();
        }
        journal.Flush();
        ASSERT_TRUE(journal.Sync()) << journal.LastError();
        last = Take(doc.Dic());
      }
      // The Journal was destroyed at the close of the block above, which is what leaves its file
      // pending for Recover to find.
      Document recovered;
      const ReplayResult result = Recover(recovered, Path(file));
      EXPECT_TRUE(result.NotApplied.empty());
      EXPECT_TRUE(Take(recovered.Dic()) == last);
      testing::CheckIndex(recovered.Dic(), {"a", "ch", "\xE1"}, true);
      // All replayed edits form a single Recovered undo step whose count equals result.Applied;
      // undoing it must give back the file on disk.
      ASSERT_EQ(recovered.Steps(), 1u);
      EXPECT_EQ(recovered.UndoName()->kind, StepName::Kind::Recovered);
      EXPECT_EQ(recovered.UndoName()->Count, result.Applied);
      EXPECT_TRUE(recovered.Modified());
      recovered.Undo();
      Dictionary base;
      ASSERT_EQ(LoadInto(base, Path(file)).status, LoadStatus::Loaded);
      EXPECT_TRUE(Take(recovered.Dic()) == Take(base));
    }
  }
}

TEST_F(JournalReplay, TypingInOneEntryIsOneEdit) {
  Document doc(Base("t.dic", {{"cat", ""}, {"dog", ""}}));
  Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("t.dic"))), Journal::Writer::Caller);
  // Four SetDescription calls in a row on entry 0 merge into one buffered edit holding meow. The
  // edit to entry 1 breaks the run, so the later meow! on entry 0 is a third edit.
  for (const char* text : {"m", "me", "meo", "meow"}) doc.SetDescription(0, text);
  doc.SetDescription(1, "w");
  doc.SetDescription(0, "meow!");
  EXPECT_EQ(journal.Buffered(), 3u);
  journal.Flush();
  // Once flushed, the edits are readable from journal.Path() in order while the writer is still
  // alive.
  const JournalContents contents = ReadJournal(journal.Path());
  ASSERT_EQ(contents.Edits.size(), 3u);
  EXPECT_EQ(contents.Edits[0].Text, "meow");
  EXPECT_EQ(contents.Edits[2].Text, "meow!");
}

TEST_F(JournalReplay, EditsThatNoLongerApplyAreListedAndTheRestIsOneStep) {
  Document doc(Base("f.dic", {{"apple", "red"}, {"pear", "green"}, {"plum", "blue"}}));
  {
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("f.dic"))), Journal::Writer::Caller);
    doc.SetDescription(1, "yellow");                                             // pear
    doc.Apply({RemoveEntries{{{2, 1}}}}, {StepName::Kind::Delete, {}, 1});        // plum
    doc.Apply({InsertEntries{{{1, 1}}, {{"fig", "sweet"}}}}, {StepName::Kind::Add, "fig", 1});
    doc.Apply({InsertEntries{{{2, 1}}, {{"kiwi", "hairy"}}}}, {StepName::Kind::Add, "kiwi", 1});
    doc.SetDescription(0, "crisp");                                              // apple
    journal.Flush();
  }
  // Meanwhile another program changed the file: pear gone, a kiwi of its own.
  const Dictionary changed = Base("f.dic", {{"apple", "red"}, {"kiwi", "theirs"}, {"plum", "blue"}});
  const JournalContents contents = ReadJournal(*FindPendingJournal(Path("f.dic")));
  // The file's content no longer matches the base recorded in the header, so CompareBase says
  // Changed and the question mentions it.
  EXPECT_EQ(CompareBase(contents.Header, Path("f.dic")), BaseMatch::Changed);
  EXPECT_NE(RecoveryQuestion("f.dic", contents, BaseMatch::Changed).find("was changed since"), std::string::npos);
  Document recovered(changed);
  const ReplayResult result = ReplayJournal(recovered, contents);
  // Traced on the changed file: describe pear fails because pear is gone, remove plum and add fig
  // apply, add kiwi meets their kiwi, describe apple applies. That gives three applied, and two
  // refused listed in journal order.
  EXPECT_EQ(result.Applied, 3u);
  ASSERT_EQ(result.NotApplied.size(), 2u);
  EXPECT_EQ(EditText(result.NotApplied[0].kind, result.NotApplied[0].Headword, result.NotApplied[0].Encoding) + ": " +
                result.NotApplied[0].Reason,
            "describe \u201Cpear\u201D: no longer in the dictionary");
  EXPECT_EQ(result.NotApplied[1].Headword, "kiwi");
  EXPECT_EQ(result.NotApplied[1].Reason, "already in the dictionary");
  EXPECT_EQ(recovered.Dic().Entries(), (EntryList{{"apple", "crisp"}, {"fig", "sweet"}, {"kiwi", "theirs"}}));
  // The three applied edits are one step; undoing it gives back exactly the changed file, with the
  // document unmodified.
  EXPECT_EQ(recovered.UndoName()->Count, 3u);
  recovered.Undo();
  EXPECT_EQ(recovered.Dic().Entries(), changed.Entries());
  EXPECT_FALSE(recovered.Modified());
}

// On a file changed since, an entry is found by headword and old description; when that does
// not tell one entry apart, the edit is listed.
TEST_F(JournalReplay, OnAChangedFileRepeatedHeadwordsAreToldApartByTheirOldText) {
  Document doc(Base("t.dic", {{"apple", "first"}, {"apple", "second"}, {"Apple", "third"}, {"pear", "p"}}));
  {
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("t.dic"))), Journal::Writer::Caller);
    doc.SetDescription(1, "typed");                                          // the second apple
    doc.Apply({RemoveEntries{{{2, 1}}}}, {StepName::Kind::Delete, {}, 1});  // Apple
    journal.Flush();
  }
  // One journal of two edits, describe the second apple and remove Apple, is replayed onto each
  // changed file below.
  const JournalContents contents = ReadJournal(*FindPendingJournal(Path("t.dic")));
  const struct {
    const char* name;
    EntryList changed;
    EntryList expected;
    std::vector<std::string> refused;
  } rows[] = {
      {"an entry in front", {{"aardvark", "a"}, {"apple", "first"}, {"apple", "second"}, {"Apple", "third"}, {"pear", "p"}},
       {{"aardvark", "a"}, {"apple", "first"}, {"apple", "typed"}, {"pear", "p"}}, {}},
      {"two alike where it was", {{"apple", "second"}, {"apple", "x"}, {"apple", "second"}, {"Apple", "third"}},
       {{"apple", "second"}, {"apple", "x"}, {"apple", "second"}},
       {"describe \u201Capple\u201D: more than one entry has this headword"}},
      {"its old text gone", {{"apple", "first"}, {"apple", "other"}, {"Apple", "changed"}},
       {{"apple", "first"}, {"apple", "other"}, {"Apple", "changed"}},
       {"describe \u201Capple\u201D: no longer in the dictionary", "remove \u201CApple\u201D: no longer in the dictionary"}},
      // Among hundreds of entries of one headword the search stops, so that it takes bounded time.
      {"hundreds alike", EntryList(300, Entry{"apple", "x"}), EntryList(300, Entry{"apple", "x"}),
       {"describe \u201Capple\u201D: too many entries have this headword",
        "remove \u201CApple\u201D: too many entries have this headword"}},
  };
  // On two alike where it was, the describe finds two apples with the old text second and is
  // refused, while the remove finds its one Apple third and applies. On its old text gone, neither
  // old text is left, so both are refused.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Among the 300 alike apples, both edits are refused, the remove of Apple included.
    Document recovered(Base("t2.dic", row.changed));
    const ReplayResult result = ReplayJournal(recovered, contents);
    std::vector<std::string> refused;
    for (const NotAppliedEdit& e : result.NotApplied) refused.push_back(EditText(e.kind, e.Headword, e.Encoding) + ": " + e.Reason);
    EXPECT_EQ(refused, row.refused);
    // Each of the two edits either applies or is refused, so Applied is two minus the refused
    // count.
    EXPECT_EQ(result.Applied, 2 - row.refused.size());
    EXPECT_EQ(recovered.Dic().Entries(), row.expected);
  }
}

// A journal of the previous version names entries by headword alone, and still replays.
TEST_F(JournalReplay, AVersion1JournalStillReplaysByHeadword) {
  std::string items;
  // These items name an entry by headword alone; their parsed Position is empty, as checked below.
  AppendHeadwordItem(items, JournalEdit::Kind::Describe, "pear", "yellow");
  AppendHeadwordItem(items, JournalEdit::Kind::Remove, "plum", {});
  AppendHeadwordItem(items, JournalEdit::Kind::Add, "fig", "sweet");
  AppendHeadwordItem(items, JournalEdit::Kind::Add, "apple", "again");
  AppendHeadwordItem(items, JournalEdit::Kind::Describe, "apple", "crisp");
  JournalHeader header;
  header.Version = 1;
  header.BasePath = Path("v.dic");
  // A header marked version 1, followed by one record declaring five items, makes a whole journal
  // built in memory.
  const std::string bytes = EncodeHeader(header) + EncodeRecord(items, 5);
  const JournalContents contents = ParseJournal(std::vector<char>(bytes.begin(), bytes.end()));
  ASSERT_FALSE(contents.Incomplete()) << UnreadMessage(contents);
  ASSERT_EQ(contents.Edits.size(), 5u);
  EXPECT_FALSE(contents.Edits[0].Position);
  Document recovered(Base("v.dic", {{"apple", "red"}, {"pear", "green"}, {"plum", "blue"}}));
  const ReplayResult result = ReplayJournal(recovered, contents);
  // Replayed by headword: pear described, plum removed, fig added, the add of apple refused
  // because apple is present, apple described. That gives four applied.
  EXPECT_EQ(result.Applied, 4u);
  ASSERT_EQ(result.NotApplied.size(), 1u);
  EXPECT_EQ(result.NotApplied[0].Reason, "already in the dictionary");
  EXPECT_EQ(recovered.Dic().Entries(), (EntryList{{"apple", "crisp"}, {"fig", "sweet"}, {"pear", "yellow"}}));
}

TEST_F(JournalReplay, ConversionsAndTitlesReplayInTheirEncoding) {
  Document doc(Base("c.dic", {{"\xE8" "aj", "tea"}}));  // "čaj" in Windows-1250
  {
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("c.dic"))), Journal::Writer::Caller);
    doc.SetDescription(0, "hot tea");
    // The properties are UTF-8 in either encoding.
    doc.Apply({SetInfo{{"Licence: GPL\nčeský", "Ann", "https://example.org", ""}}}, {StepName::Kind::Properties, {}, 0});
    doc.Apply({Reorder{TextEncoding::Unicode, "cs", {}}}, {StepName::Kind::ConvertToUnicode, {}, 0});
    // FindWord's negative result for an absent word is turned into its insertion index as -r - 1,
    // so the new entry keeps the order set by the conversion.
    const auto at = static_cast<std::size_t>(-FindWord(doc.Dic(), "日本") - 1);
    doc.Apply({InsertEntries{{{at, 1}}, {{"日本", "Japan"}}}}, {StepName::Kind::Add, "日本", 1});
    doc.Apply({SetTitle{"Čaje"}}, {StepName::Kind::Title, {}, 0});
    journal.Flush();
  }
  const JournalContents contents = ReadJournal(*FindPendingJournal(Path("c.dic")));
  // The five edits in order: describe, properties, conversion, add and title.
  ASSERT_EQ(contents.Edits.size(), 5u);
  EXPECT_EQ(EditText(contents.Edits[1]), "properties");
  EXPECT_EQ(EditText(contents.Edits[2]), "order Unicode (cs)");
  Document recovered;
  const ReplayResult result = Recover(recovered, Path("c.dic"));
  EXPECT_TRUE(result.NotApplied.empty());
  EXPECT_EQ(recovered.Dic().Entries(), doc.Dic().Entries());
  EXPECT_EQ(recovered.Dic().Title(), doc.Dic().Title());
  EXPECT_EQ(recovered.Dic().Info(), doc.Dic().Info());
  // The cs language given to the conversion comes back with replay.
  EXPECT_EQ(DictionaryLanguage(recovered.Dic()), "cs");
  // On a base that is Unicode already, the Windows-1250 text before the conversion does not apply.
  Document other(Base("c.dic", {{"čaj", "tea"}}, true));
  const ReplayResult mismatch = ReplayJournal(other, contents);
  EXPECT_EQ(mismatch.Applied, 4u);  // the properties, the conversion and what follows it
  ASSERT_EQ(mismatch.NotApplied.size(), 1u);
  EXPECT_EQ(mismatch.NotApplied[0].Reason, "the dictionary is no longer in the encoding of this change");
}

// A journal is a valid prefix of whole records, whatever happened to its bytes.
TEST_F(JournalReplay, DamagedJournalsGiveWholeRecordsOnlyAndSaySo) {
  Document doc(Base("d.dic", {{"a", ""}}));
  std::vector<std::size_t> boundaries{0};  // edits after each whole record
  std::vector<std::size_t> ends;           // the file's size after each
  std::string path;
  {
    Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("d.dic"))), Journal::Writer::Caller);
    for (const char* w : {"b", "c", "d"}) {
      doc.Apply({InsertEntries{{{doc.Dic().Entries().size(), 1}}, {{w, "x"}}}}, {StepName::Kind::Add, w, 1});
      doc.SetDescription(0, std::string("y") + w);
      journal.Flush();
      // Each flush writes one record of two edits, an add and a describe, so whole prefixes hold
      // 0, 2, 4 or 6 edits.
      boundaries.push_back(boundaries.back() + 2);
      ends.push_back(fs::file_size(journal.Path()));
    }
    path = journal.Path();
  }
  const std::string bytes = Get(path);
  const auto parse = [](std::string b) { return ParseJournal(std::vector<char>(b.begin(), b.end())); };
  const JournalContents whole = parse(bytes);
  ASSERT_FALSE(whole.Incomplete());
  ASSERT_EQ(whole.Edits.size(), 6u);
  // Accepts only an edit count at a record boundary whose edits equal the whole journal's first
  // ones, by headword and text.
  const auto isPrefix = [&](const JournalContents& c) {
    if (std::find(boundaries.begin(), boundaries.end(), c.Edits.size()) == boundaries.end()) return false;
    for (std::size_t i = 0; i < c.Edits.size(); ++i) {
      if (c.Edits[i].Headword != whole.Edits[i].Headword || c.Edits[i].Text != whole.Edits[i].Text) return false;
    }
    return true;
  };
  // Every cut length is tried. A cut right after the header or at a recorded record end reads as
  // complete with no message; any other cut is Incomplete with a message. Every cut still yields a
  // whole-record prefix.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    // Cut where a record ends, it is whole: a crash after a record was written.
    const bool clean = cut == EncodeHeader(whole.Header).size() || std::count(ends.begin(), ends.end(), cut) > 0;
    const JournalContents c = parse(bytes.substr(0, cut));
    EXPECT_TRUE(c.Incomplete() != clean && isPrefix(c)) << "cut at " << cut;
    EXPECT_EQ(UnreadMessage(c).empty(), clean) << "cut at " << cut;
  }
  // Flipping bit 0x20 of any single byte, header included, must be noticed as Incomplete while
  // still yielding a whole-record prefix.
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    std::string flipped = bytes;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
    const JournalContents c = parse(flipped);
    EXPECT_TRUE(c.Incomplete() && isPrefix(c)) << "byte " << at << " flipped";
  }
  // The last record torn: its two edits are counted as unread.
  EXPECT_EQ(UnreadMessage(parse(bytes.substr(0, bytes.size() - 1))), "2 changes could not be read and were kept aside.");
  // A torn record that claims more edits than its bytes can hold is not believed.
  const std::string header = bytes.substr(0, EncodeHeader(whole.Header).size());
  // Twelve 0xFF bytes where a record starts, then a few item bytes. The claimed 0xFFFFFFFF edits
  // are reported in UnreadEdits, but the message gives no number.
  const JournalContents lying = parse(header + std::string(12, '\xFF') + "\x01\x01a\x00");
  ASSERT_EQ(lying.UnreadEdits, 0xFFFFFFFFu);
  EXPECT_EQ(UnreadMessage(lying), "Some changes could not be read and were kept aside.");

  // In the newer row, byte 8 is set to 3, which the parser reports as journal version 3. The
  // header row is cut to 30 bytes, short of a whole header.
  const struct {
    const char* name;
    std::string bytes;
    JournalProblem problem;
    const char* message;
  } rows[] = {
      {"garbage", "not a journal at all", JournalProblem::NotJournal, "could not be read"},
      {"empty", "", JournalProblem::NotJournal, "could not be read"},
      {"newer", bytes.substr(0, 8) + '\x03' + bytes.substr(9), JournalProblem::NewerVersion, "newer Lexarion (journal version 3)"},
      {"header cut", bytes.substr(0, 30), JournalProblem::Damaged, "could not be read"},
  };
  // Each unreadable journal yields no edits and a message naming its problem; replaying it applies
  // nothing and adds no undo step.
  for (const auto& row : rows) {
    const JournalContents c = parse(row.bytes);
    EXPECT_EQ(c.Problem, row.problem) << row.name;
    EXPECT_TRUE(c.Edits.empty()) << row.name;
    EXPECT_NE(UnreadMessage(c).find(row.message), std::string::npos) << row.name << ": " << UnreadMessage(c);
    Document untouched(doc.Dic());
    EXPECT_EQ(ReplayJournal(untouched, c).Applied, 0u);
    EXPECT_EQ(untouched.Steps(), 0u) << row.name;
  }
}

// Records of tiny edits cost more memory than their bytes: reading stops at the load's bound.
TEST_F(JournalReplay, AHugeJournalIsReadWithinItsMemoryBound) {
  JournalHeader header;
  std::string bytes = EncodeHeader(header);
  std::string items;
  // 4096 empty title items per record, with the record repeated until the journal passes 4 MiB.
  for (int i = 0; i < 4096; ++i) AppendTitleItem(items, "");
  const std::string record = EncodeRecord(items, 4096);
  while (bytes.size() < (std::size_t{4} << 20)) bytes += record;
  const std::size_t size = bytes.size();
  JournalContents c = ParseJournal(std::vector<char>(bytes.begin(), bytes.end()));
  EXPECT_GT(c.Edits.size(), 0u);
  EXPECT_GT(c.UnreadBytes, 0u);
  // The file's bytes plus the edit vector's allocation must stay within 16 times the file size
  // plus 1 MiB. So reading stops early, with the rest counted in UnreadBytes.
  EXPECT_LE(size + c.Edits.capacity() * sizeof(JournalEdit), 16 * size + (1u << 20));
  // A record announcing more bytes than there are is unread, not allocated.
  std::string lying = EncodeHeader(header) + std::string("\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00", 12);
  // After the header comes a record head with four 0xFF bytes and then 1, and nothing follows it.
  c = ParseJournal(std::vector<char>(lying.begin(), lying.end()));
  EXPECT_TRUE(c.Incomplete());
  EXPECT_EQ(c.UnreadEdits, 1u);  // as its head says
}

TEST_F(JournalReplay, AJournalIsPendingOnlyOnceItsWriterIsGone) {
  Document doc(Base("p.dic", {{"a", ""}}));
  auto journal = std::make_unique<Journal>(doc, BaseOf(doc.Dic(), IdentityOf(Path("p.dic"))));
  EXPECT_FALSE(FindPendingJournal(Path("p.dic")));
  journal->Flush();
  EXPECT_TRUE(journal->Path().empty());  // no edits, no file
  doc.SetDescription(0, "x");
  journal->Flush();
  ASSERT_TRUE(journal->Sync());
  EXPECT_EQ(journal->Path(), Path(".p.dic.journal"));
  EXPECT_FALSE(FindPendingJournal(Path("p.dic")));  // its writer runs
  journal.reset();
  // Once the Journal is destroyed, its file beside the dictionary is pending, and its header still
  // matches the unchanged file.
  ASSERT_EQ(FindPendingJournal(Path("p.dic")), Path(".p.dic.journal"));
  EXPECT_EQ(CompareBase(ReadJournal(Path(".p.dic.journal")).Header, Path("p.dic")), BaseMatch::Same);

  // A new journal never writes over one nobody took care of: that one goes aside.
  Journal next(doc, BaseOf(doc.Dic(), IdentityOf(Path("p.dic"))), Journal::Writer::Caller);
  doc.SetDescription(0, "y");
  next.Flush();
  // The unattended journal was moved into state/lexarion/aside under a name starting with the file
  // name and a dash; the journal in its place holds only the new edit.
  EXPECT_EQ(fs::directory_iterator(Path("state/lexarion/aside"))->path().filename().string().substr(0, 6), "p.dic-");
  EXPECT_EQ(ReadJournal(next.Path()).Edits.size(), 1u);
}

// Neither beside the file nor in the state folder: each place is named with its own reason.
TEST_F(JournalReplay, AJournalThatCannotBeMadeNamesEachPlaceTried) {
  Document doc(Base("d.dic", {{"a", ""}}));
  const std::string file = Path("gone/d.dic");
  fs::create_directories(StateJournalPathFor(file));  // a folder where the file would go
  Journal journal(doc, {file, std::nullopt, TextEncoding::Windows1250, {}, true}, Journal::Writer::Caller);
  doc.SetDescription(0, "x");
  journal.Flush();
  // The error names the place beside the file, which fails because the folder gone does not exist,
  // then the state path, which fails because a folder is there.
  EXPECT_EQ(journal.LastError(), "Cannot create the journal \"" + Path("gone/.d.dic.journal") +
                                     "\": No such file or directory; nor \"" + StateJournalPathFor(file) +
                                     "\": File exists");
  // The folder in the way is left as it was.
  EXPECT_TRUE(fs::is_directory(StateJournalPathFor(file)));
}

// A journal beside the file that others can write is never offered over the user's own nor
// moved: a new journal goes to the state folder, which is kept private.
TEST_F(JournalReplay, AJournalOthersCanWriteIsPassedOverAndLeftAlone) {
  fs::create_directories(Path("state/lexarion/aside"));
  // Both state folders are opened to everyone here, so the check at the end shows they are put
  // back to owner-only.
  fs::permissions(Path("state/lexarion"), fs::perms::all);
  fs::permissions(Path("state/lexarion/aside"), fs::perms::all);
  Document doc(Base("p.dic", {{"a", ""}}));
  const std::string planted = Path(".p.dic.journal");
  {
    Journal theirs(doc, BaseOf(doc.Dic(), IdentityOf(Path("p.dic"))), Journal::Writer::Caller);
    doc.SetDescription(0, "theirs");
    theirs.Flush();
  }
  // Mode 0666 makes the journal beside the file writable by others.
  ASSERT_EQ(::chmod(planted.c_str(), 0666), 0);
  const std::string bytes = Get(planted);
  EXPECT_EQ(FindPendingJournal(Path("p.dic")), planted);  // said, when there is nothing else
  // Reading it reports OthersCanWrite. Setting it aside then returns an empty string, and the file
  // stays where it is.
  EXPECT_EQ(ReadJournal(planted).Problem, JournalProblem::OthersCanWrite);
  EXPECT_EQ(SetJournalAside(planted), "");
  {
    Journal mine(doc, BaseOf(doc.Dic(), IdentityOf(Path("p.dic"))), Journal::Writer::Caller);
    doc.SetDescription(0, "mine");
    mine.Flush();
    // With the planted journal in the way, the new journal goes to the state folder path.
    EXPECT_EQ(mine.Path(), StateJournalPathFor(Path("p.dic")));
  }
  // The planted journal's bytes are unchanged after the new journal ran.
  EXPECT_EQ(Get(planted), bytes);
  // Now the user's own journal in the state folder is the one found, not the planted one.
  const std::optional<std::string> pending = FindPendingJournal(Path("p.dic"));
  ASSERT_TRUE(pending);
  EXPECT_EQ(*pending, StateJournalPathFor(Path("p.dic")));
  EXPECT_EQ(std::string(ReadJournal(*pending).Edits.at(0).Text), "mine");
  EXPECT_NE(SetJournalAside(*pending), "");
  for (const char* folder : {"state/lexarion", "state/lexarion/aside"}) {
    EXPECT_EQ(fs::status(Path(folder)).permissions(), fs::perms::owner_all) << folder;
  }
  EXPECT_EQ(UnreadMessage(ReadJournal(planted)),
            "Unsaved changes were found but not offered: their journal can be written by other users. It was left "
            "alone.");
}

TEST_F(JournalReplay, SaveDiscardAndResetRemoveTheFile) {
  Document doc(Base("r.dic", {{"a", ""}}));
  Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Path("r.dic"))), Journal::Writer::Caller);
  const auto edit = [&](const char* text) {
    doc.SetDescription(0, text);
    journal.Flush();
  };
  edit("1");
  ASSERT_TRUE(fs::exists(Path(".r.dic.journal")));
  // The journal starts over by itself, on the file as the save wrote it.
  ASSERT_TRUE(doc.Save(Path("r.dic"), "", true, TextEncoding::Windows1250).saved);
  EXPECT_FALSE(fs::exists(Path(".r.dic.journal")));
  edit("2");
  // After the save, edit 2 starts a new journal whose header matches the saved file.
  const JournalContents saved = ReadJournal(Path(".r.dic.journal"));
  EXPECT_EQ(saved.Edits.size(), 1u);
  EXPECT_EQ(CompareBase(saved.Header, Path("r.dic")), BaseMatch::Same);
  // Discard removes the file and leaves the journal off.
  journal.Discard();
  EXPECT_FALSE(fs::exists(Path(".r.dic.journal")));
  edit("3");  // nothing until a restart
  EXPECT_FALSE(fs::exists(Path(".r.dic.journal")));
  journal.Restart(BaseOf(doc.Dic(), IdentityOf(Path("r.dic"))));
  edit("4");
  doc.Reset(Dictionary());  // New, or Open of another file, with the user's consent
  EXPECT_FALSE(fs::exists(Path(".r.dic.journal")));
  // A load starts it over on the file as read.
  LoadResult loaded = LoadDictionary(Path("r.dic"));
  // Reset with the loaded file starts the journal against that file, so edit 5's header compares
  // Same.
  doc.Reset(std::move(loaded.dictionary), loaded.file);
  edit("5");
  EXPECT_EQ(CompareBase(ReadJournal(Path(".r.dic.journal")).Header, Path("r.dic")), BaseMatch::Same);
}

TEST_F(JournalReplay, AnUntitledDictionaryKeepsItsJournalInTheStateFolder) {
  Document doc;
  {
    // A nullopt identity marks the dictionary untitled. Its journal goes under state/lexarion with
    // an untitled- prefix and counts as pending only after the Journal is destroyed.
    Journal journal(doc, BaseOf(doc.Dic(), std::nullopt), Journal::Writer::Caller);
    doc.Apply({InsertEntries{{{0, 1}}, {{"new", "word"}}}}, {StepName::Kind::Add, "new", 1});
    journal.Flush();
    EXPECT_EQ(journal.Path().rfind(Path("state/lexarion/untitled-"), 0), 0u) << journal.Path();
    EXPECT_TRUE(FindPendingUntitledJournals().empty());
  }
  const std::vector<std::string> pending = FindPendingUntitledJournals();
  ASSERT_EQ(pending.size(), 1u);
  const JournalContents contents = ReadJournal(pending[0]);
  // An untitled header compares as Untitled against any path.
  EXPECT_EQ(CompareBase(contents.Header, "anything"), BaseMatch::Untitled);
  EXPECT_NE(RecoveryQuestion("", contents, BaseMatch::Untitled).find("an untitled dictionary"), std::string::npos);
  Document recovered;
  ReplayJournal(recovered, contents);
  EXPECT_EQ(recovered.Dic().Entries(), doc.Dic().Entries());
}

TEST_F(JournalReplay, TheLastTenJournalsSetAsideAreKept) {
  std::vector<std::string> aside;
  for (int i = 0; i < 12; ++i) {
    // Twelve journals are set aside in turn; each call moves the file away and returns its new
    // path.
    Put(Path(".x.dic.journal"), "journal " + std::to_string(i));
    aside.push_back(SetJournalAside(Path(".x.dic.journal")));
    ASSERT_FALSE(aside.back().empty());
    EXPECT_FALSE(fs::exists(Path(".x.dic.journal")));
    // Each aside file gets a modification time that grows with i, with its access time left alone.
    // So journals 0 and 1 are the oldest, and only 2 to 11 should remain.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000 + i, 0}};  // oldest first
    ::utimensat(AT_FDCWD, aside.back().c_str(), times, 0);
  }
  std::set<std::string> kept;
  for (const auto& e : fs::directory_iterator(Path("state/lexarion/aside"))) kept.insert(Get(e.path().string()));
  std::set<std::string> newest;
  for (int i = 2; i < 12; ++i) newest.insert("journal " + std::to_string(i));
  EXPECT_EQ(kept, newest);
}

TEST_F(JournalReplay, AFileIsTheSameWhileItHoldsTheSameBytes) {
  const std::string file = Path("i.dic");
  const struct {
    const char* name;
    std::function<void()> change;
    DiskState expected;
  } rows[] = {
      {"untouched", [] {}, DiskState::Same},
      {"rewritten alike", [&] { Put(file, "same bytes"); }, DiskState::Same},
      {"replaced alike by rename", [&] { Put(file + ".new", "same bytes"); fs::rename(file + ".new", file); }, DiskState::Same},
      {"other bytes, same size", [&] { Put(file, "SAME bytes"); }, DiskState::Changed},
      {"longer", [&] { Put(file, "same bytes!"); }, DiskState::Changed},
      {"removed", [&] { fs::remove(file); }, DiskState::Gone},
      {"a folder now", [&] { fs::remove(file); fs::create_directory(file); }, DiskState::Gone},
  };
  // Each row starts from a file holding same bytes, takes its identity, applies the change, then
  // compares. A rename of equal bytes stays Same, equal size with other bytes is Changed, and a
  // folder counts as Gone.
  for (const auto& row : rows) {
    fs::remove_all(file);
    Put(file, "same bytes");
    const FileIdentity known = *IdentityOf(file);
    row.change();
    EXPECT_EQ(CompareWithDisk(known, file), row.expected) << row.name;
  }
  // A path that does not exist has no identity.
  EXPECT_FALSE(IdentityOf(Path("nothing")));
}

} // namespace
} // namespace lexarion
