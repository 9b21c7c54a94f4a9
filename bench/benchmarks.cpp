// Speed of loading, saving, sorting, lookup, export and import on generated dictionaries of 10k, 100k and
// 1M entries. Files go to a temporary folder that is removed at exit.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary_generator.h"
#include "formats/csv.h"
#include "formats/dictd.h"
#include "formats/stardict.h"
#include "formats/text_writers.h"
#include "exchange/import.h"
#include "formats/input_file.h"
#include "files/atomic_file.h"
#include "files/bit_buffer.h"
#include "files/dictionary_io.h"
#include "files/text_format.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/search.h"
#include "model/text.h"

namespace lexarion {
namespace {

namespace fs = std::filesystem;

// Makes a uniquely named folder under the system temporary directory when constructed and deletes
// it with everything inside when destroyed. Copying is deleted so that one object owns the folder
// and removes it once.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern is built as a writable string
    // first; on success that string holds the created folder's name.
    std::string pattern = (fs::temp_directory_path() / "lexarion-bench-XXXXXX").string();
    // mkdtemp returns null on failure, and no benchmark can write its files without the folder, so
    // the constructor throws instead of leaving path_ empty.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempFolder() {
    // The error_code overload of remove_all does not throw, which keeps the destructor from
    // throwing; a failed cleanup is ignored.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The function-local static creates the folder on first use and destroys it at program exit, after
// the benchmarks have run, so every file written under it is removed then.
TempFolder& Folder() {
  static TempFolder folder;
  return folder;
}

// One generated dictionary in memory and on disk, made once per size.
struct Prepared {
  std::string title;
  EntryList unsorted;
  // The same entries as unsorted after SortWords; both files and most benchmarks use this list.
  EntryList sorted;
  FirstLetterIndex index{};
  // Written by SaveDictionary with packed set to true; textFile is written with it set to false.
  std::string packedFile;
  std::string textFile;
};

// Generates, sorts, indexes and writes one size's dictionary on the first call for that size, then
// returns the cached copy. Benchmarks of the same size share it, so generation and file writing
// never fall inside a timed loop. The reference stays valid because the map owns each Prepared
// through a unique_ptr and never erases an entry.
const Prepared& Prepare(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<Prepared>> cache;
  // operator[] inserts an empty pointer for a new size. It is filled only after both files are
  // written, so if writing throws, the slot stays empty and the next call starts over.
  std::unique_ptr<Prepared>& slot = cache[count];
  if (slot) return *slot;
  auto p = std::make_unique<Prepared>();
  p->title = GeneratedTitle(count);
  p->unsorted = GenerateWords(count);
  // Copied before sorting in place, so unsorted keeps generation order for BM_SortWords and the
  // TSV import.
  p->sorted = p->unsorted;
  SortWords(p->sorted);
  p->index = BuildFirstIndex(p->sorted);
  const std::string base = (Folder().path() / ("gen-" + std::to_string(count))).string();
  p->packedFile = base + ".dic";
  p->textFile = base + ".txt.dic";
  const Dictionary dic({.Entries = p->sorted});
  // Both the packed and the text file must be saved; if either fails, the whole size is unusable.
  if (!SaveDictionary(dic, p->packedFile, p->title, true).saved ||
      !SaveDictionary(dic, p->textFile, p->title, false).saved) {
    throw std::runtime_error("cannot write the generated dictionary");
  }
  slot = std::move(p);
  return *slot;
}

// Times only LoadDictionary. The result check and the freeing of the loaded list run with timing
// paused. After the loop it reports the file size in units of 1e6 bytes.
void LoadFile(benchmark::State& state, const std::string& file, std::size_t entries) {
  for (auto _ : state) {
    // Held on the heap so that reset() can free it explicitly while timing is paused.
    auto result = std::make_unique<LoadResult>(LoadDictionary(file));
    state.PauseTiming();
    // A load counts only if it reports Loaded and yields exactly the expected number of entries.
    if (result->status != LoadStatus::Loaded || result->dictionary.Entries().size() != entries) {
      state.SkipWithError("load failed");
    }
    result.reset();  // freeing the list is not part of a load
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void Load(benchmark::State& state, bool packed) {
  // range(0) is the entry count registered through Sizes: 10,000, 100,000 or 1,000,000.
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  LoadFile(state, packed ? p.packedFile : p.textFile, p.sorted.size());
}

void Save(benchmark::State& state, bool packed) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const Dictionary dic({.Entries = p.sorted});
  // Every iteration saves to this same path; only the last save is left on disk.
  const std::string file = (Folder().path() / (packed ? "save.dic" : "save.txt.dic")).string();
  for (auto _ : state) {
    const SaveResult result = SaveDictionary(dic, file, p.title, packed);
    if (!result.saved) state.SkipWithError(result.message.c_str());
  }
}

void BM_LoadPacked(benchmark::State& state) { Load(state, true); }
void BM_LoadText(benchmark::State& state) { Load(state, false); }
void BM_SavePacked(benchmark::State& state) { Save(state, true); }
void BM_SaveText(benchmark::State& state) { Save(state, false); }

// The packed file's bit stream alone, from memory: the decoding part of a load.
void BM_DecodePacked(benchmark::State& state) {
  // Reads the whole packed file into memory before the loop, so disk reads are not timed.
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  std::ifstream in(p.packedFile, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A view into file, which outlives the loop; every MemorySource made in the loop reads from it.
  const std::string_view body = std::string_view(file).substr(5);  // after the header
  std::size_t decoded = 0;
  for (auto _ : state) {
    // A fresh source and buffer on each iteration restart decoding at the start of the body.
    MemorySource source(body);
    BitBuffer buffer(source);
    std::string word;
    std::string description;
    buffer.ReadStringInto(word, {});  // the title
    // decoded adds up title, headword and description bytes. It is the same on every iteration, so
    // iterations times decoded gives the total bytes.
    decoded = word.size();
    // Reads headwords until an empty one ends the list. Each description is read with its headword
    // passed as the second argument.
    for (buffer.ReadStringInto(word, {}); !word.empty(); buffer.ReadStringInto(word, {})) {
      buffer.ReadStringInto(description, word);
      decoded += word.size() + description.size();
    }
    benchmark::DoNotOptimize(decoded);
  }
  // For example, 200 iterations that each decode 40,000,000 bytes report 8e9 bytes, which the
  // library turns into a rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * decoded));
}

void BM_SortWords(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    // The copy of the unsorted list is made while paused, so the time covers SortWords alone.
    EntryList words = p.unsorted;
    state.ResumeTiming();
    SortWords(words);
    // Passing the first slot to DoNotOptimize keeps the sorted result in use.
    benchmark::DoNotOptimize(words.SlotAt(0));
    state.PauseTiming();
    // Freeing the list is also kept out of the time.
    words = {};
    state.ResumeTiming();
  }
}

// Texts spread evenly over the sorted list, so over every letter in proportion: the headwords
// themselves (found) and headwords with a letter added (mostly not found).
std::vector<std::string> Queries(const EntryList& sorted, std::size_t count) {
  std::vector<std::string> queries;
  for (std::size_t i = 0; i < count; ++i) {
    // i * size / count spreads the picks evenly. With 100,000 entries and 4,096 queries, i = 1
    // takes entry 24 and i = 4095 takes entry 99,975.
    const std::string word(sorted[i * sorted.size() / count].Word);
    // Even i keep the headword; odd i append "q".
    queries.push_back(i % 2 == 0 ? word : word + "q");
  }
  return queries;
}

void BM_FindWord(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::vector<std::string> queries = Queries(p.sorted, 4096);
  // As the program looks up: through the dictionary, with its samples.
  const Dictionary dic({.Entries = p.sorted, .SortedSamples = KeySamples()});
  std::size_t i = 0;
  for (auto _ : state) {
    // Cycles through the 4,096 queries so that successive lookups hit different parts of the list;
    // i wraps back to 0.
    benchmark::DoNotOptimize(FindWord(dic, queries[i]));
    i = (i + 1) % queries.size();
  }
}

// Each lookup timed on its own, with up to 64 texts from every first letter's run (found and
// not found); reports the median lookup of the slowest letter and of the median letter, so
// a slow letter cannot hide in an average over all letters.
void BM_FindWordByLetter(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  std::map<unsigned char, std::vector<std::string>> byLetter;
  // Walks the sorted list in runs of equal simplified first byte. If a letter's entries were not
  // consecutive, each run would add its picks under the same key.
  for (std::size_t start = 0; start < p.sorted.size();) {
    const unsigned char letter = SimplifiedFirstByte(p.sorted[start].Word);
    std::size_t end = start;
    while (end < p.sorted.size() && SimplifiedFirstByte(p.sorted[end].Word) == letter) ++end;
    // Takes at most 64 texts from each run: a run of 1,000 uses offsets 0, 15, 31 and so on, while
    // a run of 10 uses all ten.
    const std::size_t run = end - start, picks = std::min<std::size_t>(run, 64);
    for (std::size_t j = 0; j < picks; ++j) {
      const std::string word(p.sorted[start + j * run / picks].Word);
      byLetter[letter].push_back(j % 2 == 0 ? word : word + "q");
    }
    start = end;
  }
  const Dictionary dic({.Entries = p.sorted, .SortedSamples = KeySamples()});
  // Keeps every lookup time of each letter across all iterations; there are five iterations, as
  // set at registration.
  std::map<unsigned char, std::vector<double>> samples;
  for (auto _ : state) {
    for (const auto& [letter, texts] : byLetter) {
      for (const std::string& t : texts) {
        const auto before = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(FindWord(dic, t));
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - before;
        samples[letter].push_back(spent.count());
      }
    }
  }
  std::vector<double> medians;
  for (auto& [letter, values] : samples) {
    // nth_element moves the median to size/2 without a full sort; for an even count this is the
    // upper of the two middle values.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    medians.push_back(values[values.size() / 2]);
  }
  // After sorting, the middle element is the median letter's median and the last one is the
  // slowest letter's median.
  std::sort(medians.begin(), medians.end());
  if (!medians.empty()) {
    state.counters["letters"] = static_cast<double>(medians.size());
    state.counters["median_letter_ns"] = medians[medians.size() / 2];
    state.counters["worst_letter_ns"] = medians.back();
  }
}

// The Unicode dictionary of the same entries (mixed scripts), root order.
struct PreparedUnicode {
  // Built from unsorted with the order from Collation::For(""); both saved files are written from
  // it.
  Dictionary sorted;
  EntryList unsorted;
  std::string packedFile;
  std::string textFile;
  // Written straight from the generation-order list by WriteTextUnicodeDictionary, not by
  // SaveDictionary.
  std::string unsortedTextFile;
};

// Does for the Unicode entries what Prepare does, with its own cache per size and the same rule: a
// slot is filled only after all three files exist.
const PreparedUnicode& PrepareUnicode(std::size_t count) {
  static std::map<std::size_t, std::unique_ptr<PreparedUnicode>> cache;
  std::unique_ptr<PreparedUnicode>& slot = cache[count];
  if (slot) return *slot;
  auto p = std::make_unique<PreparedUnicode>();
  p->unsorted = GenerateUnicodeWords(count);
  const std::string base = (Folder().path() / ("unicode-" + std::to_string(count))).string();
  p->packedFile = base + ".dic";
  p->textFile = base + ".txt.dic";
  p->unsortedTextFile = base + "-unsorted.txt.dic";
  p->sorted = Dictionary({.Entries = p->unsorted, .Order = Collation::For("")});
  const std::string title = GeneratedTitle(count);
  // The unsorted file as another program may write it: a dictionary is never out of order.
  WriteFileAtomically(p->unsortedTextFile,
                      [&](FileSink& sink) { WriteTextUnicodeDictionary(sink, title, p->unsorted, "", {}); });
  if (!SaveDictionary(p->sorted, p->packedFile, title, true).saved ||
      !SaveDictionary(p->sorted, p->textFile, title, false).saved) {
    throw std::runtime_error("cannot write the generated Unicode dictionary");
  }
  slot = std::move(p);
  return *slot;
}

// The member pointer chooses one of the three files. Every file must load with unsorted.size()
// entries, so a load that drops or merges entries is reported as failed.
void LoadUnicode(benchmark::State& state, std::string PreparedUnicode::*file) {
  const PreparedUnicode& p = PrepareUnicode(static_cast<std::size_t>(state.range(0)));
  LoadFile(state, p.*file, p.unsorted.size());
}

void BM_UnicodeLoadPacked(benchmark::State& state) { LoadUnicode(state, &PreparedUnicode::packedFile); }
void BM_UnicodeLoadText(benchmark::State& state) { LoadUnicode(state, &PreparedUnicode::textFile); }
void BM_UnicodeLoadUnsortedText(benchmark::State& state) { LoadUnicode(state, &PreparedUnicode::unsortedTextFile); }

void UnicodeSave(benchmark::State& state, bool packed) {
  const PreparedUnicode& p = PrepareUnicode(static_cast<std::size_t>(state.range(0)));
  // Saved under the title "Unicode"; the same title goes into the decoded size below.
  Dictionary dic = p.sorted;
  const std::string file = (Folder().path() / (packed ? "usave.dic" : "usave.txt.dic")).string();
  for (auto _ : state) {
    const SaveResult result = SaveDictionary(dic, file, "Unicode", packed);
    if (!result.saved) state.SkipWithError(result.message.c_str());
  }
  // decoded_MB is the title plus all headword and description bytes, in units of 1e6, giving the
  // amount of text behind each save time.
  state.counters["decoded_MB"] = static_cast<double>(DecodedTextSize("Unicode", dic.Entries())) / 1e6;
}
void BM_UnicodeSavePacked(benchmark::State& state) { UnicodeSave(state, true); }
void BM_UnicodeSaveText(benchmark::State& state) { UnicodeSave(state, false); }

// The upkeep after entries were removed: the first-byte index and the key samples.
void BM_UnicodeRebuildIndex(benchmark::State& state) {
  const Dictionary& dic = PrepareUnicode(static_cast<std::size_t>(state.range(0))).sorted;
  for (auto _ : state) {
    // Dereferences Order(), which PrepareUnicode set through Collation::For; both results go to
    // DoNotOptimize so neither rebuild is dropped.
    benchmark::DoNotOptimize(BuildFirstIndex(dic.Entries(), *dic.Order()));
    benchmark::DoNotOptimize(BuildKeySamples(dic.Entries(), *dic.Order()));
  }
}

void BM_UnicodeFindWord(benchmark::State& state) {
  const PreparedUnicode& p = PrepareUnicode(static_cast<std::size_t>(state.range(0)));
  // The queries come from the entries in collation order; odd ones get "q" appended, as in
  // BM_FindWord.
  const std::vector<std::string> queries = Queries(p.sorted.Entries(), 4096);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindWord(p.sorted, queries[i]));
    i = (i + 1) % queries.size();
  }
}

// Search texts: one in nearly every entry, one in some, one in none (the whole list is read).
const char* const kSearchTexts[] = {"a", "stra", "qqq"};

// The whole scan of Find and of `lexarion-tool search` over every headword and description.
void BM_SearchAll(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  // range(1) indexes kSearchTexts: 0 is "a", 1 is "stra" and 2 is "qqq", matching the {0, 1, 2}
  // given at registration.
  const auto matcher = MakeSimplifiedMatcher(kSearchTexts[state.range(1)]);
  std::size_t found = 0;
  // found keeps the match count of the last pass, which is the same on every pass.
  for (auto _ : state) found = SearchAll(p.sorted, *matcher).size();
  state.SetLabel(kSearchTexts[state.range(1)]);
  state.counters["found"] = static_cast<double>(found);
}

void ExportText(benchmark::State& state, TextExportFormat format) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::string file = (Folder().path() / "export.txt").string();
  for (auto _ : state) {
    // Each iteration rewrites export.txt through WriteFileAtomically, encoding the text in
    // Windows-1250.
    WriteFileAtomically(file, [&](FileSink& sink) { WriteTextExport(sink, format, p.sorted, TextEncoding::Windows1250); });
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void BM_ExportTsv(benchmark::State& state) { ExportText(state, TextExportFormat::Tsv); }
void BM_ExportCsv(benchmark::State& state) { ExportText(state, TextExportFormat::Csv); }

// range(1): 1 the default .dict.dz, 0 a plain .dict.
void BM_ExportStarDict(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::string target = (Folder().path() / "export.ifo").string();
  // The last argument is true when range(1) is 0, which selects the plain .dict according to the
  // comment above.
  for (auto _ : state) ExportStarDict(target, p.title, p.sorted, TextEncoding::Windows1250, {}, {state.range(1) == 0});
  state.SetLabel(state.range(1) ? "dictzip" : "plain");
}

void BM_ExportDictd(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::string target = (Folder().path() / "export.index").string();
  for (auto _ : state) ExportDictd(target, p.title, p.sorted, TextEncoding::Windows1250);
  // Both sizes are read after the loop from the files the last export left beside the target.
  state.counters["index_MB"] = static_cast<double>(fs::file_size(Folder().path() / "export.index")) / 1e6;
  state.counters["dz_MB"] = static_cast<double>(fs::file_size(Folder().path() / "export.dict.dz")) / 1e6;
}

void BM_ExportAnki(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::string file = (Folder().path() / "anki.txt").string();
  for (auto _ : state) {
    WriteFileAtomically(file, [&](FileSink& sink) { WriteAnkiExport(sink, p.title, p.sorted, TextEncoding::Windows1250); });
  }
}

// The process's peak resident memory since the last reset, in bytes; the reset makes the
// current size the peak (Linux: clear_refs 5).
std::uint64_t PeakMemory(bool reset) {
  // Writing "5" resets the peak. The temporary stream is flushed and closed at the end of the
  // statement, before status is read.
  if (reset) std::ofstream("/proc/self/clear_refs") << "5";
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The line has the form "VmHWM:   123456 kB". stoull skips the spaces and stops before "kB",
    // so this returns 123456 * 1024 bytes.
    if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  // Returns 0 when no VmHWM line is found.
  return 0;
}

// Reads the current resident size from the VmRSS line in the same kB format.
std::uint64_t CurrentMemory() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stoull(line.substr(6)) * 1024;
  }
  return 0;
}

// A StarDict dictionary with a .dict.dz into a new Unicode dictionary: reading the files,
// inflating, converting and the merge. Counters: the memory it took at its peak, and that
// as a multiple of the dictionary's uncompressed size (.ifo, .idx and .dict).
void BM_ImportStarDict(benchmark::State& state) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const fs::path folder = Folder().path() / "stardict-in";
  fs::create_directories(folder);
  const std::string ifo = (folder / "in.ifo").string();
  // Written is the number of entries exported; after the loop it is compared with the count the
  // import added or joined.
  const std::size_t written = ExportStarDict(ifo, p.title, p.unsorted, TextEncoding::Windows1250).Written;
  // Exported a second time with the plain option only to measure the uncompressed .dict size; the
  // .idx and .ifo sizes come from the first export.
  ExportStarDict((folder / "plain.ifo").string(), p.title, p.unsorted, TextEncoding::Windows1250, {}, {true});
  const double uncompressed = static_cast<double>(fs::file_size(folder / "plain.dict") + fs::file_size(folder / "in.idx") +
                                                  fs::file_size(folder / "in.ifo"));
  double peak = 0;
  std::size_t imported = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(InUnicode(Dictionary()));
    // Takes the current size first and then resets the peak, so that peak minus before is the
    // growth during the import alone.
    const std::uint64_t before = CurrentMemory();
    PeakMemory(true);
    state.ResumeTiming();
    const ImportSummary summary = ImportFile(*doc, ImportFormat::StarDict, ifo, {});
    state.PauseTiming();
    // Keeps the largest growth seen over all iterations.
    peak = std::max(peak, static_cast<double>(PeakMemory(false) - before));
    // Added plus Joined from the last iteration is checked against written after the loop.
    imported = summary.Added + summary.Joined;
    doc.reset();
    state.ResumeTiming();
  }
  if (imported != written) state.SkipWithError("entries lost");
  state.counters["uncompressed_MB"] = uncompressed / 1e6;
  state.counters["peak_MB"] = peak / 1e6;
  // For example, a peak of 120 MB over 40 MB of uncompressed files gives a ratio of 3.
  state.counters["peak_ratio"] = peak / uncompressed;
}

// A TSV file of the unsorted entries into a dictionary made by `fresh` (reading, converting,
// sorting, folding repeated headwords, merging).
template <typename Fresh>
void ImportTsv(benchmark::State& state, Fresh fresh) {
  const Prepared& p = Prepare(static_cast<std::size_t>(state.range(0)));
  const std::string file = (Folder().path() / "import.tsv").string();
  // The TSV is written once, before the loop, from the unsorted entries in Windows-1250.
  WriteFileAtomically(file, [&](FileSink& sink) { WriteTextExport(sink, TextExportFormat::Tsv, p.unsorted, TextEncoding::Windows1250); });
  for (auto _ : state) {
    state.PauseTiming();
    // The target document comes from fresh while timing is paused, so building it is not timed.
    auto doc = std::make_unique<Document>(fresh(p));
    state.ResumeTiming();
    // The file is opened inside the timed part, so opening it counts toward each import.
    InputFile input(file);
    ImportEntries(*doc, ImportFormat::Tsv, input, input.size(), {});
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.counters["file_MB"] = static_cast<double>(fs::file_size(file)) / 1e6;
}

void BM_ImportTsv(benchmark::State& state) {
  ImportTsv(state, [](const Prepared&) { return Dictionary(); });
}

// One CSV field of range(0) MiB: on one line never closed (range(1) 0), or closed after
// many short lines (1). The field buffer's growth decides the time.
void BM_ReadCsvLongField(benchmark::State& state) {
  // range(0) is in MiB, so shifting left by 20 turns 10 into 10,485,760 bytes.
  const std::size_t size = static_cast<std::size_t>(state.range(0)) << 20;
  std::string input = "a,\"";
  if (state.range(1) == 0) {
    // Shape 0: after the opening quote there are only x characters with no closing quote, so the
    // field runs to the end of the input.
    input.append(size, 'x');
  } else {
    while (input.size() < size) input += "a line of a long description\n";
    input += "\"\n";
  }
  for (auto _ : state) benchmark::DoNotOptimize(ReadCsv(input));
  // Bytes processed is iterations times the input length, reported as a rate.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(input.size()));
}

// Into a new Unicode dictionary (the root order), the tool's default.
void BM_ImportTsvUnicode(benchmark::State& state) {
  // The same import into an empty dictionary wrapped by InUnicode.
  ImportTsv(state, [](const Prepared&) { return InUnicode(Dictionary()); });
}

// Into a Unicode dictionary that already holds the same entries: every line meets its own.
void BM_ImportTsvIntoUnicode(benchmark::State& state) {
  // The target already holds the sorted entries, so every imported headword meets an existing one.
  ImportTsv(state, [](const Prepared& p) { return InUnicode(Dictionary({.Entries = p.sorted})); });
}

// The same in the Unicode dictionary (root order, primary strength).
void BM_UnicodeSearchAll(benchmark::State& state) {
  const PreparedUnicode& p = PrepareUnicode(static_cast<std::size_t>(state.range(0)));
  // MakeMatcher is given the dictionary, unlike MakeSimplifiedMatcher in BM_SearchAll, so matching
  // goes through the Unicode dictionary.
  const auto matcher = MakeMatcher(p.sorted, kSearchTexts[state.range(1)]);
  std::size_t found = 0;
  for (auto _ : state) found = SearchAll(p.sorted.Entries(), *matcher).size();
  state.SetLabel(kSearchTexts[state.range(1)]);
  state.counters["found"] = static_cast<double>(found);
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Registers the three sizes that range(0) takes in every benchmark that applies it.
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000);
}

// UseRealTime measures wall time; the three benchmarks registered without it report CPU time.
BENCHMARK(BM_LoadPacked)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadText)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePacked)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveText)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodePacked)->Apply(Sizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortWords)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportTsv)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportCsv)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
// ArgsProduct gives six runs: each size with range(1) set to 1 and then to 0.
BENCHMARK(BM_ExportStarDict)->ArgsProduct({{10'000, 100'000, 1'000'000}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportDictd)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExportAnki)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportStarDict)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
// A single 10 MiB field in both shapes.
BENCHMARK(BM_ReadCsvLongField)->ArgsProduct({{10}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportTsv)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportTsvUnicode)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImportTsvIntoUnicode)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindWord)->Apply(Sizes)->Unit(benchmark::kNanosecond);
// Search runs only at 1,000,000 entries, once for each of the three search texts.
BENCHMARK(BM_SearchAll)->ArgsProduct({{1'000'000}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();
// Iterations(5) fixes five passes, and each pass times every picked text of every letter.
BENCHMARK(BM_FindWordByLetter)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnicodeLoadPacked)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeLoadText)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeLoadUnsortedText)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeRebuildIndex)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeSavePacked)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeSaveText)->Apply(Sizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_UnicodeFindWord)->Apply(Sizes)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_UnicodeSearchAll)->ArgsProduct({{1'000'000}, {0, 1, 2}})->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lexarion

