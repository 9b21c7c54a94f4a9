// Fuzzes the packed reader. Inputs that do not start with the magic get the header put in
// front, so nearly every input reaches the bit decoder.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (bytes.compare(0, 4, "Xelm") != 0) bytes.insert(0, std::string("Xelm\x01", 5));
  return lexarion::fuzz::FuzzLoad(bytes);
}
