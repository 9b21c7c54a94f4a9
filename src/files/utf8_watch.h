#pragma once
// Tells, as the bytes of a file stream past, whether they are UTF-8 text that holds more than
// ASCII: a sign that a text file without a byte-order mark is a Unicode one.

#include <cstddef>
#include <string_view>

namespace lexarion {

class Utf8Watch {
 public:
  // The next bytes; a sequence may be split between two calls.
  void Feed(std::string_view bytes);
  // Whether all bytes fed are well-formed UTF-8 (no overlong forms, surrogates or code points
  // past U+10FFFF, nothing cut short at the end) and some are not ASCII.
  bool LooksLikeUtf8() const { return valid_ && need_ == 0 && nonAscii_; }

 private:
  bool valid_ = true;
  bool nonAscii_ = false;
  int need_ = 0;                 // continuation bytes still to come
  unsigned char low_ = 0x80;     // the range of the next continuation byte
  unsigned char high_ = 0xBF;
};

// The same for text held whole.
bool LooksLikeUtf8(std::string_view bytes);

} // namespace lexarion
