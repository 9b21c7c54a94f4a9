// Fuzzes what the dictionary loader reads (text or packed, by the input's first bytes) through
// every save: packed, text, and the Unicode form of a Windows-1250 dictionary, each loaded again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return lexarion::fuzz::FuzzLoad(std::string_view(reinterpret_cast<const char*>(data), size), lexarion::fuzz::Saves::Every);
}
