#pragma once
// UTF-16 input, as spreadsheets save "Unicode Text": told from its first bytes and turned into
// UTF-8 piece by piece for the readers, which take UTF-8 only.

#include <optional>
#include <string>
#include <string_view>

namespace lexarion {

enum class Utf16Order { LittleEndian, BigEndian };

// The byte order of text that starts with `head` when it is UTF-16: by its byte-order mark, or
// without one by zero bytes in every other place, as mostly-ASCII UTF-16 has them. Nothing
// for anything else (UTF-8 text never holds a zero byte in a line).
std::optional<Utf16Order> DetectUtf16(std::string_view head);

// Turns UTF-16 given in pieces of any size into UTF-8. A code unit that cannot be decoded (a
// lone surrogate, an odd last byte) becomes the byte 0xFF, never valid UTF-8, so the reader
// refuses its line instead of a character changing silently. The byte-order mark becomes
// U+FEFF, which the readers skip at the start.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(Utf16Order order) : order_(order) {}
  void Feed(std::string_view bytes, std::string& out);
  void Finish(std::string& out);

 private:
  void Unit(char16_t unit, std::string& out);

  Utf16Order order_;
  std::optional<unsigned char> oddByte_;
  std::optional<char16_t> highSurrogate_;
};

} // namespace lexarion
