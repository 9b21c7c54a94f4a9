// The journal: what an edit costs on the edit path with the journal on, and recovering 100,000
// edits into a 1,000,000-entry dictionary.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary_generator.h"
#include "document/document.h"
#include "journal/journal.h"
#include "journal/journal_format.h"
#include "journal/recovery.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

namespace fs = std::filesystem;

struct Folder {
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "lexarion-journal-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
    ::setenv("XDG_STATE_HOME", (path / "state").c_str(), 1);
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  fs::path path;
};

Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// The generated dictionary, as the benchmark file holds it (with its repeated headwords) or, with
// `unique`, each headword once.
Dictionary Generated(std::size_t count, bool unique = true) {
  EntryList words = GenerateSortedWords(count);
  if (unique) {
    std::vector<bool> repeated(words.size());
    for (std::size_t i = 1; i < words.size(); ++i) repeated[i] = SameHeadword(words[i - 1].Word, words[i].Word);
    words.KeepOnly([&repeated](std::size_t i) { return !repeated[i]; });
  }
  return Dictionary({.Entries = std::move(words),
                     .FileName = (TheFolder().path / "bench.dic").string(),
                     .SortedSamples = KeySamples()});
}

// Typing into entries, one keystroke an edit, as the description editor gives them; the
// journal's thread writes a record every 256 edits, as the window's timer would have it.
void TypeInto(benchmark::State& state, bool journal) {
  Document doc(Generated(100000));
  std::unique_ptr<Journal> j;
  if (journal) j = std::make_unique<Journal>(doc, BaseOf(doc.Dic(), std::nullopt), Journal::Writer::Thread);
  std::size_t n = 0;
  std::string text;
  for (auto _ : state) {
    // Two entries in turn, so that no keystroke replaces the last one's record.
    const std::size_t at = (n % 2) * 5000 + (n / 64) % 4000;
    doc.SetDescription(at, std::string(doc.Dic().Entries()[at].Description) + "x");
    if (j && ++n % 256 == 0) j->Flush();
    if (!j) ++n;
  }
  if (j) {
    j->Flush();
    j->Sync();
    j->Discard();
  }
}

void BM_EditWithoutJournal(benchmark::State& state) { TypeInto(state, false); }
void BM_EditWithJournal(benchmark::State& state) { TypeInto(state, true); }

// Adding a word: the journal's part of it alone (the listener told of one new entry), since
// the insertion itself moves up to a million entries.
void BM_JournalAppendAdd(benchmark::State& state) {
  Document doc(Generated(1000));
  Journal journal(doc, BaseOf(doc.Dic(), std::nullopt), Journal::Writer::Thread);
  const DocumentChange change{DocumentChange::Kind::Inserted, {{500, 1}}, {}};
  std::size_t n = 0;
  for (auto _ : state) {
    journal.BeforeChange(change);
    journal.AfterChange(change);
    if (++n % 256 == 0) journal.Flush();
  }
  journal.Flush();
  journal.Sync();
  journal.Discard();
}

// Places in a list that changes: a Fenwick tree over every entry the list ever holds, in the
// list's order, counting those it holds now.
class Places {
 public:
  explicit Places(std::size_t n) : tree_(n + 1) {}
  void Add(std::size_t slot, int d) {
    for (std::size_t i = slot + 1; i < tree_.size(); i += i & (~i + 1)) tree_[i] += d;
  }
  std::size_t Before(std::size_t slot) const {
    long sum = 0;
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1)) sum += tree_[i];
    return static_cast<std::size_t>(sum);
  }

 private:
  std::vector<long> tree_;
};

void WriteFile(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    throw std::runtime_error("cannot write the journal");
  }
}

// A journal of 100,000 edits on the 1,000,000-entry dictionary: descriptions of old entries,
// new entries, removals, and descriptions of the new ones, in records of 500, each naming its
// entry's place as the window's journal would (the places found without moving a million
// entries per edit).
std::string WriteJournal(const Dictionary& base, std::size_t edits) {
  const std::string path = (TheFolder().path / "recover.journal").string();
  const std::size_t n = base.Entries().size();
  const std::size_t even = n & ~std::size_t{1};
  const auto old = [&](std::size_t i) { return (i * 7919 * 2) % even; };
  // The new words, and every entry's slot in the order of the list that holds them all.
  std::vector<std::string> words;
  for (std::size_t i = 0; i < edits; ++i) {
    if (i % 10 >= 4 && i % 10 <= 6) words.push_back(std::string(base.Entries()[old(i)].Word) + "q" + std::to_string(i));
  }
  std::vector<std::size_t> added(words.size());
  for (std::size_t k = 0; k < added.size(); ++k) added[k] = k;
  std::stable_sort(added.begin(), added.end(),
                   [&](std::size_t a, std::size_t b) { return CompareWordOrder(words[a], words[b]) < 0; });
  std::vector<std::size_t> slot(n + words.size());
  for (std::size_t b = 0, a = 0, s = 0; b < n || a < added.size(); ++s) {
    if (a == added.size() || (b < n && CompareWordOrder(base.Entries()[b].Word, words[added[a]]) <= 0)) {
      slot[b++] = s;
    } else {
      slot[n + added[a++]] = s;
    }
  }
  Places places(slot.size());
  for (std::size_t b = 0; b < n; ++b) places.Add(slot[b], 1);
  std::vector<std::string> descriptions(slot.size());
  for (std::size_t b = 0; b < n; ++b) descriptions[b] = base.Entries()[b].Description;

  JournalHeader header;
  header.BasePath = base.FileName();
  std::string bytes = EncodeHeader(header);
  std::string items;
  std::uint32_t count = 0;
  std::size_t newest = 0;  // the last new entry
  std::size_t made = 0;
  std::size_t removed = 0;
  const auto describe = [&](std::size_t id, std::string text) {
    AppendDescribeItem(items, places.Before(slot[id]), DescriptionHash(descriptions[id]),
                       id < n ? base.Entries()[id].Word : words[id - n], text);
    descriptions[id] = std::move(text);
  };
  for (std::size_t i = 0; i < edits; ++i) {
    // Described entries at even places, removed ones at odd places: each edit applies.
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        describe(old(i), "edited " + std::to_string(i));
        break;
      case 4:
      case 5:
      case 6:
        newest = n + made++;
        places.Add(slot[newest], 1);
        descriptions[newest] = "new entry";
        AppendAddItem(items, places.Before(slot[newest]), 0, words[newest - n], "new entry");
        break;
      case 7:
      case 8: {
        const std::size_t gone = (removed++ * 30 + 1) % even;
        AppendRemoveItem(items, places.Before(slot[gone]), DescriptionHash(descriptions[gone]), base.Entries()[gone].Word);
        places.Add(slot[gone], -1);
        break;
      }
      default:
        describe(newest, "described again");
    }
    if (++count == 500) {
      bytes += EncodeRecord(items, count);
      items.clear();
      count = 0;
    }
  }
  if (count > 0) bytes += EncodeRecord(items, count);
  WriteFile(path, bytes);
  return path;
}

// Replays the journal at `path` onto `base` as often as asked; the counters tell what applied.
void Recover(benchmark::State& state, const Dictionary& base, const std::string& path, const EntryList* expected) {
  std::size_t applied = 0;
  std::size_t refused = 0;
  bool exact = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(base);
    state.ResumeTiming();
    const JournalContents contents = ReadJournal(path);
    const ReplayResult result = ReplayJournal(*doc, contents);
    applied = result.Applied;
    refused = result.NotApplied.size();
    state.PauseTiming();
    if (expected != nullptr) exact = exact && doc->Dic().Entries() == *expected;
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["applied"] = static_cast<double>(applied);
  state.counters["not applied"] = static_cast<double>(refused);
  if (expected != nullptr) state.counters["exact"] = exact ? 1 : 0;
}

void BM_RecoverJournal(benchmark::State& state) {
  const Dictionary base = Generated(static_cast<std::size_t>(state.range(0)), false);
  Recover(state, base, WriteJournal(base, static_cast<std::size_t>(state.range(1))), nullptr);
}

// Descriptions typed into the generated dictionary as it is, repeated headwords and all, a
// quarter of them into the later entries of repeated headwords; the journal written by the
// window's own journal. Every edit must land on its entry.
void BM_RecoverDescriptions(benchmark::State& state) {
  const Dictionary base = Generated(static_cast<std::size_t>(state.range(0)), false);
  const auto edits = static_cast<std::size_t>(state.range(1));
  std::vector<std::size_t> repeats;  // entries whose headword the entry before has too
  for (std::size_t i = 1; i < base.Entries().size(); ++i) {
    if (SameHeadword(base.Entries()[i - 1].Word, base.Entries()[i].Word)) repeats.push_back(i);
  }
  Document doc(base);
  std::string path;
  {
    Journal journal(doc, BaseOf(doc.Dic(), std::nullopt), Journal::Writer::Caller);
    for (std::size_t i = 0; i < edits; ++i) {
      const std::size_t at = i % 4 == 0 && !repeats.empty() ? repeats[(i / 4 * 7919) % repeats.size()]
                                                            : (i * 104729) % base.Entries().size();
      doc.SetDescription(at, "typed " + std::to_string(i));
      if (i % 500 == 499) journal.Flush();
    }
    journal.Flush();
    if (!journal.Sync()) throw std::runtime_error(journal.LastError());
    path = journal.Path();
  }
  state.counters["repeated headwords"] = static_cast<double>(repeats.size());
  Recover(state, base, path, &doc.Dic().Entries());
}

BENCHMARK(BM_EditWithoutJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditWithJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalAppendAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecoverJournal)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RecoverDescriptions)->Args({1000000, 100000})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lexarion
