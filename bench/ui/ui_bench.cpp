// The main window with 1,000,000 entries: filling the list after a load, adding a word with
// Enter, and a refresh (lookup and ShowWord). Runs on the offscreen platform.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <string>

#include "dictionary_generator.h"
#include "files/dictionary_io.h"
#include "heap/huge_page_heap.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "ui/main/main_window.h"
#include "ui/support/qt_text.h"
#include "ui/main/search_panel.h"
#include "ui/models/word_combo_box.h"

namespace lexarion {
namespace {

constexpr std::size_t kEntries = 1'000'000;

const EntryList& SortedWords() {
  static const EntryList words = GenerateSortedWords(kEntries);
  return words;
}

// The generated dictionary read from a file, as a load leaves it (with its room for new words).
Dictionary LoadedDictionary() {
  static QTemporaryDir folder;
  static const std::string file = [] {
    const Dictionary dic({.Entries = SortedWords(), .SortedSamples = KeySamples()});
    const std::string path = folder.filePath(QStringLiteral("generated.dic")).toStdString();
    if (!folder.isValid() || !SaveDictionary(dic, path, "Generated", true).saved) std::abort();
    return path;
  }();
  LoadResult loaded = LoadDictionary(file);
  if (loaded.status != LoadStatus::Loaded) std::abort();
  return std::move(loaded.dictionary);
}

// A shown main window holding the generated dictionary, as after a completed load.
std::unique_ptr<MainWindow> LoadedWindow() {
  auto window = std::make_unique<MainWindow>();
  window->show();
  QApplication::processEvents();
  window->SetRefresh(window->findChild<QAction*>(QStringLiteral("M00")));
  window->findChild<QAction*>(QStringLiteral("MModifyPrompt"))->setChecked(false);
  window->Doc().Reset(LoadedDictionary());
  window->FillWordList();
  window->EntryView()->ShowWord(-1);
  window->ShowWordCount();
  QApplication::processEvents();
  return window;
}

// Lets the list lay itself out and paint, as the event loop does before the user sees it.
void Settle(MainWindow& window) {
  QApplication::processEvents();
  window.ComboBox()->List()->viewport()->repaint();
}

// What the window does after the core has read the file: refill the list, publish the file,
// clear the panel, count, and show it.
void BM_FillListAfterLoad(benchmark::State& state) {
  auto window = LoadedWindow();
  const Dictionary& dic = window->Dic();
  for (auto _ : state) {
    state.PauseTiming();
    Dictionary loaded({.Entries = SortedWords(), .FileName = "/tmp/generated.dic", .SortedSamples = KeySamples()});
    state.ResumeTiming();
    window->Doc().Reset(std::move(loaded));
    window->FillWordList();
    window->PublishDictionary();
    window->EntryView()->ShowWord(-1);
    window->ShowWordCount();
    Settle(*window);
  }
  state.counters["entries"] = static_cast<double>(dic.Entries().size());
}
BENCHMARK(BM_FillListAfterLoad)->Unit(benchmark::kMillisecond)->Iterations(10);

// Enter on a new word near the front of the list (nearly every entry moves up).
void BM_EnterAddsAWord(benchmark::State& state) {
  auto window = LoadedWindow();
  window->Doc().Apply({SetTitle{"modified"}}, {StepName::Kind::Title, {}, 0});
  QLineEdit* edit = window->ComboBox()->Edit();
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit->setText(QStringLiteral("aaa%1").arg(n++));
    state.ResumeTiming();
    window->EntryView()->TypedKeyPressed(Qt::Key_Return);
    Settle(*window);
  }
  if (window->Dic().Entries().size() != kEntries + static_cast<std::size_t>(n)) state.SkipWithError("word not added");
}
BENCHMARK(BM_EnterAddsAWord)->Unit(benchmark::kMillisecond)->Iterations(50);

// A refresh that falls due: lookup of the typed text and ShowWord of the entry found.
void BM_Refresh(benchmark::State& state) {
  auto window = LoadedWindow();
  const EntryList& words = window->Dic().Entries();
  const QString texts[] = {ToQt(words[kEntries / 3].Word), ToQt(words[2 * kEntries / 3].Word),
                           ToQt(std::string(words[kEntries - 1].Word) + "zz")};
  QLineEdit* edit = window->ComboBox()->Edit();
  std::size_t i = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit->setText(texts[i++ % 3]);
    state.ResumeTiming();
    window->EntryView()->ShowPendingWord();
    Settle(*window);
  }
  if (window->EntryView()->ShownIndex() < 0) state.SkipWithError("nothing shown");
}
BENCHMARK(BM_Refresh)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Find at a million entries, per text (one in nearly every entry, one in some, one in none):
// from the keystroke until its first slice is painted in the panel (first_ms), until the first
// match is painted (first_match_ms), and until the whole scan has ended in slices (the time).
const char* const kFindTexts[] = {"a", "stra", "qqq"};

void BM_FindScan(benchmark::State& state) {
  auto window = LoadedWindow();
  if (state.range(1) == 1) {
    // The Unicode dictionary of the same size, root order, as after its load.
    window->Doc().Reset(Dictionary({.Entries = GenerateUnicodeWords(kEntries), .Order = Collation::For("")}));
    window->FillWordList();
  }
  window->OpenFind();
  SearchPanel* panel = window->Search();
  QApplication::processEvents();
  const QString text = QString::fromLatin1(kFindTexts[state.range(0)]);
  double first = 0, firstMatch = 0;
  for (auto _ : state) {
    state.PauseTiming();
    panel->Edit()->clear();
    QApplication::processEvents();
    state.ResumeTiming();
    QElapsedTimer clock;
    clock.start();
    panel->Edit()->setText(text);
    panel->Results()->viewport()->repaint();
    first = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    firstMatch = panel->Model()->rowCount() > 0 ? first : -1;
    while (panel->Scanning()) {
      panel->RunSlice();
      if (firstMatch < 0 && panel->Model()->rowCount() > 0) {
        panel->Results()->viewport()->repaint();
        firstMatch = static_cast<double>(clock.nsecsElapsed()) / 1e6;
      }
    }
    panel->Results()->viewport()->repaint();
  }
  state.SetLabel(std::string(kFindTexts[state.range(0)]) + (state.range(1) == 1 ? " unicode" : ""));
  state.counters["first_ms"] = first;
  state.counters["first_match_ms"] = firstMatch;
  state.counters["found"] = panel->Model()->rowCount();
}
BENCHMARK(BM_FindScan)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
} // namespace lexarion

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
