// Fuzzes the StarDict reader: the input is the .ifo, .idx, .dict and .syn between "|||"
// separators (a missing .syn when there are only three parts); compressed parts are inflated.

#include <cstddef>
#include <cstdint>

#include "dictionary_fuzz_support.h"
#include "formats/stardict_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> parts = fuzz::Parts(bytes, 4);
  StarDictFiles files;
  files.Ifo = parts[0];
  files.Idx = parts[1];
  files.Dict = parts[2];
  if (bytes.find("|||") != std::string_view::npos && parts[3].data() != nullptr) files.Syn = std::string(parts[3]);
  fuzz::ImportChecked([&files](const ReadObserver& observer, ImportSummary& summary) {
    return ReadStarDict(files, true, observer, summary);
  });
  return 0;
}
