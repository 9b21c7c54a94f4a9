/*
 * Checks the Windows-1250 mapping: every byte survives a trip through Unicode, characters outside
 * the page map to nothing, and a UTF-8 conversion either succeeds whole or fails while reporting
 * the first character it could not map.
 */
#include "model/codepage.h"

#include <gtest/gtest.h>

namespace lexarion {
namespace {

TEST(Codepage, EveryByteRoundTrips) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(UnicodeToCp1250(Cp1250ToUnicode(static_cast<unsigned char>(byte))), byte) << byte;
  }
}

TEST(Codepage, CharactersOutsideThePageAreRefused) {
  for (const char32_t c : {U'\u0080', U'\u00C0', U'\u0100', U'\u2121', U'\u2200', U'\u20AD', U'\uFFFD', U'\U0001F600',
                           char32_t{0x110000}}) {
    EXPECT_FALSE(UnicodeToCp1250(c)) << static_cast<unsigned>(c);
  }
  char32_t bad = 0;
  EXPECT_FALSE(Utf8ToCp1250("caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2 \xC3\x80", &bad));
  EXPECT_EQ(bad, U'\u00C0');
  EXPECT_EQ(Utf8ToCp1250("caf\xC3\xA9 \xE2\x82\xAC \xE2\x84\xA2"), "caf\xE9 \x80 \x99");
}

} // namespace
} // namespace lexarion
