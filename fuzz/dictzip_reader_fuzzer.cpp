// Fuzzes the dictzip reader: whatever it reads, by range or whole, agrees with itself and
// with a plain gzip reading of the same file.

#include <cstddef>
#include <cstdint>

#include "dictionary_fuzz_support.h"
#include "formats/dictzip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  std::string whole;
  try {
    DictzipReader reader(file, "x.dz");
    whole = reader.ReadAll();
    fuzz::Require(whole.size() == reader.Size(), "the whole has the size the trailer gives");
    if (!whole.empty()) {
      const std::uint64_t offset = size % whole.size(), length = (whole.size() - offset) / 2;
      std::string part;
      reader.Read(offset, length, part);
      fuzz::Require(part == whole.substr(offset, length), "a range reads as the whole has it");
    }
  } catch (const FileError&) {
    return 0;
  }
  try {
    fuzz::Require(Gunzip(file, "x.dz", whole.size()) == whole, "gzip reads the same");
  } catch (const FileError&) {
    // A chunk table can be right where the gzip member is not (bytes after its end).
  }
  return 0;
}
