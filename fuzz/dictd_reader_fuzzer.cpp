// Fuzzes the dictd reader: the input is the .index and the .dict (plain, gzip or dictzip)
// between a "|||" separator.

#include <cstddef>
#include <cstdint>

#include "dictionary_fuzz_support.h"
#include "formats/dictd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  const std::vector<std::string_view> parts =
      fuzz::Parts(std::string_view(reinterpret_cast<const char*>(data), size), 2);
  fuzz::ImportChecked([&parts](const ReadObserver& observer, ImportSummary& summary) {
    return ReadDictd(parts[0], std::string(parts[1]), "x.index", "x.dict.dz", observer, summary);
  });
  return 0;
}
