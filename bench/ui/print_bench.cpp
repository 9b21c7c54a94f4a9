// Printing to PDF: 10,000 entries (a word list a learner prints) and 1,000,000 (the largest
// dictionary, which must run to the end under its progress rather than hang). Runs on the
// offscreen platform.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QDate>
#include <QTemporaryDir>

#include <cstdlib>

#include "dictionary_generator.h"
#include "heap/huge_page_heap.h"
#include "print/dictionary_printer.h"

namespace lexarion {
namespace {

void BM_WritePdf(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const Dictionary dic({.Entries = GenerateSortedWords(count), .Title = GeneratedTitle(count), .SortedSamples = KeySamples()});
  PrintSource source;
  source.dic = &dic;
  source.title = PrintTitle(dic);
  source.date = QDate(2025, 1, 1);
  QTemporaryDir folder;
  const std::string file = folder.filePath(QStringLiteral("out.pdf")).toStdString();
  std::size_t pages = 0;
  for (auto _ : state) pages = WritePdf(file, source);
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["entries/s"] = benchmark::Counter(static_cast<double>(dic.Entries().size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_WritePdf)->Arg(10'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WritePdf)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace lexarion

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
