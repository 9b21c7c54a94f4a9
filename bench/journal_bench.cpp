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

Dictionary Generated(std::size_t count) {
  Dictionary dic;
  dic.Words = GenerateSortedWords(count);
  // The generated list repeats some headwords; a dictionary holds each once.
  dic.Words.erase(std::unique(dic.Words.begin(), dic.Words.end(),
                              [](const TWord& a, const TWord& b) { return SameHeadword(a.Word, b.Word); }),
                  dic.Words.end());
  RebuildIndex(dic);
  dic.DicFileName = (TheFolder().path / "bench.dic").string();
  return dic;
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
    doc.SetDescription(at, doc.Dic().Words[at].Description + "x");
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
  const DocumentChange change{DocumentChange::Kind::Inserted, {{500, 1}}};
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

// A journal of 100,000 edits on the 1,000,000-entry dictionary: descriptions of old entries,
// new entries, removals, and descriptions of the new ones, in records of 500.
std::string WriteJournal(const Dictionary& base, std::size_t edits) {
  const std::string path = (TheFolder().path / "recover.journal").string();
  JournalHeader header;
  header.BasePath = base.DicFileName;
  std::string bytes = EncodeHeader(header);
  std::string items;
  std::uint32_t count = 0;
  std::vector<std::string> added;
  std::size_t removed = 0;
  for (std::size_t i = 0; i < edits; ++i) {
    // Described entries at even places, removed ones at odd places: each edit applies.
    const std::size_t old = (i * 7919 * 2) % (base.Words.size() & ~std::size_t{1});
    switch (i % 10) {
      case 0:
      case 1:
      case 2:
      case 3:
        AppendEntryItem(items, JournalEdit::Kind::Describe, base.Words[old].Word, "edited " + std::to_string(i));
        break;
      case 4:
      case 5:
      case 6: {
        std::string word = base.Words[old].Word + "q" + std::to_string(i);
        AppendEntryItem(items, JournalEdit::Kind::Add, word, "new entry");
        added.push_back(std::move(word));
        break;
      }
      case 7:
      case 8: {
        const std::size_t gone = (removed++ * 30 + 1) % (base.Words.size() & ~std::size_t{1});
        AppendEntryItem(items, JournalEdit::Kind::Remove, base.Words[gone].Word, {});
        break;
      }
      default:
        AppendEntryItem(items, JournalEdit::Kind::Describe, added.back(), "described again");
    }
    if (++count == 500) {
      bytes += EncodeRecord(items, count);
      items.clear();
      count = 0;
    }
  }
  if (count > 0) bytes += EncodeRecord(items, count);
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    throw std::runtime_error("cannot write the journal");
  }
  return path;
}

void BM_RecoverJournal(benchmark::State& state) {
  const auto entries = static_cast<std::size_t>(state.range(0));
  const auto edits = static_cast<std::size_t>(state.range(1));
  const Dictionary base = Generated(entries);
  const std::string path = WriteJournal(base, edits);
  std::size_t applied = 0;
  std::size_t refused = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(base);
    state.ResumeTiming();
    const JournalContents contents = ReadJournal(path);
    const ReplayResult result = ReplayJournal(*doc, contents);
    applied = result.Applied;
    refused = result.NotApplied.size();
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["applied"] = static_cast<double>(applied);
  state.counters["not applied"] = static_cast<double>(refused);
}

BENCHMARK(BM_EditWithoutJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditWithJournal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JournalAppendAdd)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecoverJournal)->Args({100000, 10000})->Args({1000000, 100000})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lexarion
