// Fuzzes the packed reader. Inputs that do not start with the magic get the header put in
// front, so nearly every input reaches the bit decoder: version 1, or version 2 (Unicode, with
// its metadata string) when the input's first byte is odd.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.compare(0, 4, "Xelm") != 0) {
    const bool unicode = size > 0 && (data[0] & 1) != 0;
    bytes.insert(0, std::string(unicode ? "Xelm\x02" : "Xelm\x01", 5));
  }
  return lexarion::fuzz::FuzzLoad(bytes, lexarion::fuzz::Saves::SameFormat);
}
