// The main window with 1,000,000 entries: filling the list after a load, adding a word with
// Enter, undoing and redoing it, a refresh (lookup and ShowWord), the Find scan, and the start
// of the program on the file: from the window appearing until a first keystroke is answered.
// Runs on the offscreen platform, in a home and state folders of its own.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <string>

#include "dictionary_generator.h"
#include "files/dictionary_io.h"
#include "heap/huge_page_heap.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "registry/registry.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/title_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/secondary_windows.h"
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

// The generated dictionary as a packed file.
const std::string& GeneratedFile() {
  static QTemporaryDir folder;
  static const std::string file = [] {
    const Dictionary dic({.Entries = SortedWords(), .SortedSamples = KeySamples()});
    const std::string path = folder.filePath(QStringLiteral("generated.dic")).toStdString();
    if (!folder.isValid() || !SaveDictionary(dic, path, "Generated", true).saved) std::abort();
    return path;
  }();
  return file;
}

// The generated dictionary read from a file, as a load leaves it (with its room for new words).
Dictionary LoadedDictionary() {
  LoadResult loaded = LoadDictionary(GeneratedFile());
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

// Edit -> Undo and Redo of a word added near the front of the list, through the menu items, the
// list painted after each: range 0 times the undo, 1 the redo.
void BM_UndoRedoAddedWord(benchmark::State& state) {
  auto window = LoadedWindow();
  window->Doc().Apply({SetTitle{"modified"}}, {StepName::Kind::Title, {}, 0});
  window->ComboBox()->Edit()->setText(QStringLiteral("aaa"));
  window->EntryView()->TypedKeyPressed(Qt::Key_Return);
  Settle(*window);
  QAction* undo = window->findChild<QAction*>(QStringLiteral("MUndo"));
  QAction* redo = window->findChild<QAction*>(QStringLiteral("MRedo"));
  const bool timeUndo = state.range(0) == 0;
  const auto step = [&window](QAction* item) {
    if (!item->isEnabled()) return false;
    item->trigger();
    Settle(*window);
    return true;
  };
  bool stepped = window->Dic().Entries().size() == kEntries + 1;
  for (auto _ : state) {
    if (timeUndo) {
      stepped = step(undo) && stepped;
      state.PauseTiming();
      stepped = step(redo) && stepped;
      state.ResumeTiming();
    } else {
      state.PauseTiming();
      stepped = step(undo) && stepped;
      state.ResumeTiming();
      stepped = step(redo) && stepped;
    }
  }
  state.SetLabel(timeUndo ? "undo" : "redo");
  if (!stepped || window->Dic().Entries().size() != kEntries + 1) state.SkipWithError("the word was not undone and redone");
}
BENCHMARK(BM_UndoRedoAddedWord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50);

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

// Answers every question with its last button (Cancel or No) and remembers that one came: the
// start measured asks nothing.
class RefusingPrompts final : public Prompts {
 public:
  PromptAnswer Ask(const QString&, const QString& text, PromptKind, PromptButtons) override {
    asked = text;
    return PromptAnswer::Cancel;
  }
  int Choose(const QString&, const QString& text, PromptKind, const QStringList& buttons) override {
    asked = text;
    return static_cast<int>(buttons.size()) - 1;
  }
  QString asked;
};

// Runs the event loop until `done` holds; false after a minute without it.
template <typename Condition>
bool RunUntil(Condition done) {
  // Wakes the loop now and then, so that the condition is looked at without a pending event.
  QTimer tick;
  tick.start(5);
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > 60'000) return false;
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// The program started on the packed file of a million entries, as src/app/main.cpp starts it:
// the main window with its title dialog, secondary windows and settings, the file given as on
// the command line. Timed from the window being shown (its first show loads the file, with the
// progress window over it after half a second) until a key typed into the edit field is
// answered: the entry shown and the list positioned and painted, after the refresh delay in
// force. The key is typed as soon as the window takes keys again, that is once the load and
// everything it does at once (the list, the journal, the merge base copy in the state folder,
// the file watch) have returned to the event loop. load_ms is the part until then (the mean).
void BM_FirstKeystrokeAfterOpen(benchmark::State& state) {
  // A copy of its own: the windows of the other benchmarks leave journals of the generated file.
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("opened.dic")).toStdString();
  if (!folder.isValid() || !QFile::copy(QString::fromStdString(GeneratedFile()), QString::fromStdString(file))) {
    state.SkipWithError("no copy of the generated file");
    return;
  }
  const std::unique_ptr<RegistryBackend> registry = MakeDefaultRegistryBackend();
  const QString typed = ToQt(SortedWords()[kEntries / 2].Word).left(1);
  double loadMs = 0, delayMs = 0;
  for (auto _ : state) {
    RefusingPrompts prompts;
    auto window = std::make_unique<MainWindow>();
    window->SetPrompts(&prompts);
    window->SetTitleDialog(new TitleDialog(window->Dic(), window.get()));
    auto secondary = std::make_unique<SecondaryWindows>(*window, *registry, TodayAsDate(), LocaleShortDate);
    window->SetSecondaryWindows(secondary.get());
    window->SetCommandLineFile(QString::fromStdString(file));
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    window->show();
    const bool loaded = RunUntil([&] { return window->Dic().FileName() == file && window->Dic().Entries().size() == kEntries; });
    loadMs += static_cast<double>(clock.nsecsElapsed()) / 1e6;
    // The key goes where the window's focus is, as a typed one does.
    QWidget* focus = window->focusWidget();
    if (focus == nullptr) focus = window.get();
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, typed.at(0).unicode(), Qt::NoModifier, typed));
    QApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, typed.at(0).unicode(), Qt::NoModifier, typed));
    const bool answered = RunUntil([&] { return window->EntryView()->ShownIndex() >= 0; });
    Settle(*window);
    state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);

    delayMs = window->EntryView()->RefreshTimer()->interval();
    const bool inEdit = focus == window->ComboBox()->Edit() && window->ComboBox()->Text() == typed;
    window->Session()->Core().Close();
    secondary.reset();
    window.reset();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!loaded || !answered || !inEdit || !prompts.asked.isEmpty()) {
      state.SkipWithError(!prompts.asked.isEmpty() ? ("asked: " + prompts.asked.toStdString()).c_str()
                          : !loaded                ? "not loaded"
                          : !inEdit                ? "the key did not reach the edit field"
                                                   : "the key was not answered");
      break;
    }
  }
  state.counters["load_ms"] = benchmark::Counter(loadMs, benchmark::Counter::kAvgIterations);
  state.counters["delay_ms"] = delayMs;
}
BENCHMARK(BM_FirstKeystrokeAfterOpen)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

} // namespace
} // namespace lexarion

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // A home of its own in TMPDIR: the settings, journals and merge base copies of the windows
  // measured stay out of the user's folders (the base copy is flushed: TMPDIR on a disk, as a
  // home is, keeps that honest).
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = home.filePath(QString::fromLatin1(name));
    if (!QDir().mkpath(folder)) return 1;
    setenv(name, QFile::encodeName(folder).constData(), 1);
  }
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
