#pragma once
// The one step between an exchange entry's UTF-8 text and a dictionary's bytes: Windows-1250
// through the code page, Unicode as it is; line breaks become the dictionary's CR.

#include <optional>
#include <string>
#include <string_view>

#include "formats/entry.h"
#include "model/dictionary.h"
#include "model/utf8.h"

namespace lexarion {

// Every line break (CR LF, CR or LF) replaced by `lineBreak`.
std::string NormalizeLineBreaks(std::string_view text, char lineBreak);

// UTF-8 entry text -> dictionary bytes, line breaks as the dictionary's CR. Returns nothing
// and sets `reason` when the encoding cannot hold a character (never a substitute "?").
std::optional<std::string> ToDictionaryText(std::string_view utf8, TextEncoding encoding,
                                            std::string& reason);

// Dictionary bytes -> UTF-8 with LF line breaks.
std::string ToExchangeText(std::string_view bytes, TextEncoding encoding);

// The same, appended to `out` (no allocation once `out` has room).
void AppendExchangeText(std::string& out, std::string_view bytes, TextEncoding encoding);

} // namespace lexarion
