// main() of the benchmarks that run the core: with the programs' own allocator, as the
// programs run it.
#include <benchmark/benchmark.h>

#include "heap/huge_page_heap.h"

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
