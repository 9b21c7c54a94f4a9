#pragma once
// The one step between an exchange entry's UTF-8 text and a dictionary's bytes. Windows-1250
// dictionaries are all there is today; a UTF-8 dictionary will take its text as it is.

#include <optional>
#include <string>
#include <string_view>

#include "exchange/entry.h"
#include "model/dictionary.h"

namespace lexarion {

enum class TextEncoding { Windows1250, Utf8 };

// The encoding of the dictionary's texts.
TextEncoding EncodingOf(const Dictionary& dic);

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsValidUtf8(std::string_view text);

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
