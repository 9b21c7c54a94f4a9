#pragma once
// Moving a dictionary between Windows-1250 and Unicode without losing a character.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

// Raised when Windows-1250 cannot hold a Unicode dictionary; the message names the entries.
class ConversionRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The message naming the first entries (up to ten) of a Unicode dictionary that Windows-1250
// cannot hold; empty when it can hold them all, or the dictionary is Windows-1250.
std::string Windows1250Refusal(const Dictionary& dic);

// A copy of `dic` in `encoding` (texts and title converted when it is another one) and in the
// order of `language` (Unicode): position i holds the entry now at from[i], or the entries are
// sorted when `from` is empty. File, format and info are dic's. `back`, when given, receives the
// order that puts the entries back where they were. Throws ConversionRefused when Windows-1250
// cannot hold the dictionary, std::invalid_argument when `from` is not a permutation.
Dictionary ReorderedCopy(const Dictionary& dic, TextEncoding encoding, std::string_view language = {},
                         std::vector<std::uint32_t> from = {}, std::vector<std::uint32_t>* back = nullptr);

// Windows-1250 -> Unicode (ordered for `language`, "" for the root order), never losing
// anything; a Unicode dictionary only takes the new language.
Dictionary InUnicode(const Dictionary& dic, std::string_view language = {});

// The first character of UTF-8 text that Windows-1250 cannot hold, UTF-8; empty for none.
std::string FirstCharacterOutsideCp1250(std::string_view utf8);

} // namespace lexarion
