// Random walks through the document's edits, undo and redo, chosen by the input's bytes: each
// state is checked against the history's snapshots, and undo all and redo all against the
// first and last. Bytes 0 and 1 choose the encoding and language of the start, every two bytes
// after them one step. Built twice: fuzz_document takes short walks, which reach every edit,
// undo and redo quickly; fuzz_document_history long ones, whose histories and dictionaries grow
// large (each step checks the whole dictionary, so it runs far fewer inputs a second).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "model/collation.h"
#include "model/lookup.h"
#include "support/document_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  if (size < 2) return 0;
  Dictionary start;
  if (data[0] % 2 == 1) {
    const char* languages[] = {"", "cs", "de"};
    start = Dictionary({.Entries = {{"č", "one"}, {"ß", ""}, {"ch", "x"}}, .Order = Collation::For(languages[data[1] % 3])});
  } else {
    start = Dictionary({.Entries = {{"b", "one"}, {"\xE1", ""}, {"ch", "x"}}});
  }
  std::size_t at = 2;
  const auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
  try {
    testing::DriveDocument(std::move(start), std::min<std::size_t>((size - 2) / 2 + 1, LEXARION_WALK_STEPS), next);
  } catch (const testing::DriverFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    std::abort();
  }
  return 0;
}
