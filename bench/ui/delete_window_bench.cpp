// The delete window over 1,000,000 entries: opening it, and deleting a scattered selection.
// Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "dictionary_generator.h"
#include "heap/huge_page_heap.h"
#include "model/lookup.h"
#include "document/document.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/support/document_signals.h"

namespace lexarion {
namespace {

constexpr std::size_t kEntries = 1'000'000;

const EntryList& SortedWords() {
  static const EntryList words = GenerateSortedWords(kEntries);
  return words;
}

struct Fixture {
  Fixture() {
    owner.setGeometry(100, 100, 400, 380);
    owner.show();
    window = new DeleteWordsDialog(source, DeleteWindowHooks{}, &owner);
  }
  // Lets the list lay itself out and paint, as the event loop does before the user sees it.
  void Settle() {
    QApplication::processEvents();
    window->ListView->viewport()->repaint();
  }

  Document doc{Dictionary{{.Entries = SortedWords(), .SortedSamples = KeySamples()}}};
  DocumentSignals source{doc, nullptr};
  QWidget owner;
  DeleteWordsDialog* window = nullptr;  // owned by owner
};

// "Delete words..." with a million entries until the list is painted.
void BM_OpenDeleteWindow(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    f.window->Open(false);
    f.Settle();
    state.PauseTiming();
    f.window->hide();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDeleteWindow)->Unit(benchmark::kMillisecond);

// Deleting every tenth entry (100,000 separate ranges) of a million, through the document as one
// step, then repainting.
void BM_DeleteScatteredSelection(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.window->Open(false);
    QItemSelection selection;
    for (int row = 0; row < static_cast<int>(kEntries); row += 10) {
      const QModelIndex index = f.window->Model()->index(row, 0);
      selection.select(index, index);
    }
    f.window->ListView->selectionModel()->select(selection, QItemSelectionModel::Select);
    state.ResumeTiming();
    f.window->DeleteSelected();
    f.Settle();
  }
}
BENCHMARK(BM_DeleteScatteredSelection)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace lexarion

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
