// Fuzzes the text reader (and the format detection in front of it).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs starting with a byte-order mark reach the Unicode text reader.
  return lexarion::fuzz::FuzzLoad(std::string_view(reinterpret_cast<const char*>(data), size), lexarion::fuzz::Saves::SameFormat);
}
