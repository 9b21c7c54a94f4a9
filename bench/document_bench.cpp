// Undo and redo at 1,000,000 entries, each against the edit it takes back: a word added, an
// import of 100,000 lines (half of them new, half replacing descriptions), a language change.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "dictionary_generator.h"
#include "document/document.h"
#include "exchange/import.h"
#include "files/bit_buffer.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"

namespace lexarion {
namespace {

constexpr std::size_t kEntries = 1000000;
constexpr std::size_t kImportLines = 100000;

Dictionary Generated(bool unicode) {
  return Dictionary({.Entries = unicode ? GenerateUnicodeWords(kEntries) : GenerateWords(kEntries),
                     .Order = unicode ? Collation::For("") : nullptr});
}

const Dictionary& Prepared(bool unicode) {
  static const Dictionary windows = Generated(false);
  static const Dictionary root = Generated(true);
  return unicode ? root : windows;
}

// Undo, then redo, of one word added in the middle of the list (range 1: Unicode).
void BM_UndoRedoAdd(benchmark::State& state) {
  Document doc(Prepared(state.range(0) == 1));
  const std::string word = std::string(doc.Dic().Entries()[kEntries / 2].Word) + "x";
  const int r = FindWord(doc.Dic(), word);
  if (r >= 0) return state.SkipWithError("the word is there");
  doc.Apply({InsertEntries{{{static_cast<std::size_t>(-r - 1), 1}}, {{word, ""}}}}, {StepName::Kind::Add, word, 1});
  // Each iteration is an undo and a redo.
  for (auto _ : state) {
    doc.Undo();
    doc.Redo();
  }
}

// An import of 100,000 lines (range 1: its undo and redo; 0: the import itself).
void BM_Import100kLines(benchmark::State& state) {
  const bool unicode = state.range(0) == 1;
  std::string input;
  const EntryList& words = Prepared(unicode).Entries();
  for (std::size_t i = 0; i < kImportLines; ++i) {
    // Every other line a headword the dictionary has, the others new ones.
    const std::string head(words[(i * 7919) % kEntries].Word);
    const std::string text = unicode ? head : Cp1250ToUtf8(head);
    input += (i % 2 == 0 ? text : text + "qz" + std::to_string(i)) + "\tnew text\n";
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(Prepared(unicode));
    MemorySource source(input);
    state.ResumeTiming();
    ImportEntries(*doc, ImportFormat::Tsv, source, input.size(), {DuplicatePolicy::Replace, {}, {}, {}});
    if (state.range(1) == 1) {
      doc->Undo();
      doc->Redo();
    }
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}

// A language change of the Unicode dictionary, and its undo and redo.
void BM_LanguageChange(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<Document>(Prepared(true));
    state.ResumeTiming();
    if (state.range(0) == 0) {
      doc->Apply({Reorder{TextEncoding::Unicode, "cs", {}}}, {StepName::Kind::Language, {}, 0});
    } else {
      state.PauseTiming();
      doc->Apply({Reorder{TextEncoding::Unicode, "cs", {}}}, {StepName::Kind::Language, {}, 0});
      state.ResumeTiming();
      doc->Undo();
      doc->Redo();
    }
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
}

BENCHMARK(BM_UndoRedoAdd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Import100kLines)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_LanguageChange)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
} // namespace lexarion
