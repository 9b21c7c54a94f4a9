#pragma once
// Moving a dictionary between Windows-1250 and Unicode without losing a character.

#include <string>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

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
