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

// Gives the dictionary an encoding and order (`language` for Unicode) and puts its entries in
// that order: sorted when `from` is empty, otherwise position i takes the entry now at from[i].
// Title and texts are converted when the encoding changes. All or nothing: on any exception
// (ConversionRefused, std::bad_alloc, ...) the dictionary is as it was. Returns the order that
// puts the entries back where they were. Does not touch Modified.
std::vector<std::uint32_t> ChangeOrder(Dictionary& dic, TextEncoding encoding, std::string_view language,
                                       std::vector<std::uint32_t> from);

// Windows-1250 -> Unicode (ordered for `language`, "" for the root order): title, headwords
// and descriptions become UTF-8 and the entries are sorted and indexed again. Never loses
// anything. Does not touch Modified. A Unicode dictionary only takes the new language.
void ConvertToUnicode(Dictionary& dic, std::string_view language = {});

// Unicode -> Windows-1250. Returns an empty string when done (entries sorted and indexed in
// the Windows-1250 order). When a text holds a character Windows-1250 cannot hold, returns
// the message naming the first entries (up to ten) that do, and leaves dic unchanged.
std::string ConvertToWindows1250(Dictionary& dic);

// The first character of UTF-8 text that Windows-1250 cannot hold, UTF-8; empty for none.
std::string FirstCharacterOutsideCp1250(std::string_view utf8);

} // namespace lexarion
