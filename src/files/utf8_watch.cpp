/*
 * Runs the bytes through a small UTF-8 state machine that keeps, between calls, how many
 * continuation bytes are still owed and the range the next one must fall in, so a sequence split
 * across two Feed calls still checks. LooksLikeUtf8 runs it once over a whole text.
 */
#include "files/utf8_watch.h"

#include <cstdint>
#include <cstring>

namespace lexarion {

void Utf8Watch::Feed(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const unsigned char* const end = p + bytes.size();
  // Once a bad byte is seen, the rest is skipped; valid_ never turns true again.
  while (valid_ && p < end) {
    if (need_ == 0) {
      // Most dictionary text is ASCII: eight bytes at a time.
      while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, sizeof word);
        if ((word & 0x8080808080808080ULL) != 0) break;
        p += 8;
      }
      if (p == end) break;
      const unsigned char lead = *p++;
      if (lead < 0x80) continue;
      nonAscii_ = true;
      low_ = 0x80;
      high_ = 0xBF;
      if (lead >= 0xC2 && lead <= 0xDF) {
        need_ = 1;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        need_ = 2;
        if (lead == 0xE0) low_ = 0xA0;   // overlong
        if (lead == 0xED) high_ = 0x9F;  // surrogates
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        need_ = 3;
        if (lead == 0xF0) low_ = 0x90;   // overlong
        if (lead == 0xF4) high_ = 0x8F;  // past U+10FFFF
      } else {
        valid_ = false;
      }
      continue;
    }
    const unsigned char next = *p++;
    if (next < low_ || next > high_) {
      valid_ = false;
      break;
    }
    // Only the first continuation byte has a narrowed range. For example, after E0 the next byte
    // must be A0..BF, and the one after it 80..BF.
    low_ = 0x80;
    high_ = 0xBF;
    --need_;
  }
}

bool LooksLikeUtf8(std::string_view bytes) {
  Utf8Watch watch;
  watch.Feed(bytes);
  return watch.LooksLikeUtf8();
}

} // namespace lexarion
