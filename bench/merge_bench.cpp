// `lexarion-tool merge` of three 200,000-entry dictionaries, each side with 10,000 changes of its
// own (new descriptions, removals, new entries), against `lexarion-tool convert` of one of them:
// both in process, loads and the save flushed to disk included. range(0): 1 Unicode (root order).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary_generator.h"
#include "files/dictionary_io.h"
#include "merge/merge.h"
#include "model/collation.h"
#include "tool.h"

namespace lexarion {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kEntries = 200000;
constexpr std::size_t kChanges = 10000;

struct Files {
  fs::path folder;
  std::string base, ours, theirs, out;
  ~Files() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

// Every 20th entry, from `offset` on, changed: three new descriptions, one removal and one new
// entry beside it in every five. OURS and THEIRS take different offsets, so no change conflicts.
EntryList Changed(const EntryList& base, std::size_t offset, const std::string& side) {
  EntryList entries;
  entries.reserve(base.size() + kChanges);
  const std::size_t step = base.size() / kChanges;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (i % step != offset) {
      entries.push_back(base[i]);
      continue;
    }
    switch ((i / step) % 5) {
      case 0:
      case 1:
      case 2:
        entries.emplace_back(base[i].Word, std::string(base[i].Description) + " (" + side + ")");
        break;
      case 3:
        break;
      default:
        entries.push_back(base[i]);
        entries.emplace_back(std::string(base[i].Word) + side, "new");
    }
  }
  return entries;
}

const Files& Prepare(bool unicode) {
  static std::unique_ptr<Files> prepared[2];
  std::unique_ptr<Files>& files = prepared[unicode ? 1 : 0];
  if (files) return *files;
  files = std::make_unique<Files>();
  std::string pattern = (fs::temp_directory_path() / "lexarion-merge-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temporary folder");
  files->folder = pattern;
  const std::shared_ptr<const Collation> order = unicode ? Collation::For("") : nullptr;
  const Dictionary base({.Entries = unicode ? GenerateUnicodeWords(kEntries) : GenerateWords(kEntries), .Order = order});
  const auto save = [&](const std::string& name, EntryList entries) {
    const std::string path = (files->folder / name).string();
    if (!SaveDictionary(Dictionary({.Entries = std::move(entries), .Order = order}), path, GeneratedTitle(kEntries), true).saved) {
      throw std::runtime_error("cannot write " + path);
    }
    return path;
  };
  files->base = save("base.dic", base.Entries());
  files->ours = save("ours.dic", Changed(base.Entries(), 0, "o"));
  files->theirs = save("theirs.dic", Changed(base.Entries(), 10, "t"));
  files->out = (files->folder / "out.dic").string();
  return *files;
}

double Seconds(const std::vector<std::string>& args, int expected) {
  std::ostringstream out, err;
  const auto start = std::chrono::steady_clock::now();
  const int status = RunTool(args, out, err);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  if (status != expected) throw std::runtime_error(args[0] + " failed: " + err.str());
  return spent.count();
}

// Each iteration a convert and a merge, one after the other, so that both meet the same load of
// a shared machine; the time is the merge's, `ratio` the merges' sum over the converts'.
void BM_MergeAgainstConvert(benchmark::State& state) {
  const Files& f = Prepare(state.range(0) == 1);
  double merges = 0, converts = 0;
  for (auto _ : state) {
    converts += Seconds({"convert", f.ours, f.out}, kToolSuccess);
    const double merge = Seconds({"merge", f.base, f.ours, f.theirs, "-o", f.out}, kToolSuccess);
    merges += merge;
    state.SetIterationTime(merge);
  }
  state.counters["convert_ms"] = converts * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = merges / converts;
  state.SetLabel(state.range(0) == 1 ? "unicode" : "windows-1250");
}

// The merge's own part: the plan, from the three dictionaries in memory.
void BM_PlanMerge(benchmark::State& state) {
  const Files& f = Prepare(state.range(0) == 1);
  const Dictionary base = LoadDictionary(f.base).dictionary;
  const Dictionary ours = LoadDictionary(f.ours).dictionary;
  const Dictionary theirs = LoadDictionary(f.theirs).dictionary;
  std::size_t changes = 0;
  for (auto _ : state) changes = PlanMerge(&base, ours, theirs).Changes.Total();
  state.counters["changes"] = static_cast<double>(changes);
  state.SetLabel(state.range(0) == 1 ? "unicode" : "windows-1250");
}

BENCHMARK(BM_PlanMerge)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MergeAgainstConvert)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace
} // namespace lexarion
