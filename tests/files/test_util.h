#pragma once
// Helpers shared by the file tests: byte strings, random texts, a trickling source.

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include "files/bit_buffer.h"

namespace lexarion::testing {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// Hands out its data a few bytes at a time, so readers meet every boundary.
class TrickleSource final : public ByteSource {
 public:
  TrickleSource(std::string_view data, std::size_t step) : data_(data), step_(step) {}
  std::size_t read(void* out, std::size_t size) override {
    ++calls;
    const std::size_t n = std::min({size, step_, data_.size()});
    if (n > 0) std::memcpy(out, data_.data(), n);
    data_.remove_prefix(n);
    return n;
  }
  int calls = 0;

 private:
  std::string_view data_;
  std::size_t step_;
};

// Random text over alphabet letters, capitals, digits, accented letters and control bytes;
// line breaks and the character 0 only when asked for.
inline std::string RandomText(std::mt19937& rng, std::size_t maxLen, bool lineBreaks, bool nul) {
  std::string pool = "abcxyz ,,AZ09.@%#\xE1\xE8\xC8\xF5\xFF\x1A\t";
  if (lineBreaks) pool += "\r\n\r\r\n";
  if (nul) pool.push_back('\0');
  std::string s(rng() % (maxLen + 1), 'a');
  for (char& c : s) c = pool[rng() % pool.size()];
  return s;
}

} // namespace lexarion::testing
