#pragma once
// Text from outside (file names, command-line arguments) made fit for a one-line message.

#include <cstddef>
#include <string>
#include <string_view>

namespace lexarion {

// Longer texts are shown as their first and last half of this many characters, joined by "…".
inline constexpr std::size_t kMaxDisplayedCharacters = 200;

// Valid UTF-8 stays as it is; each byte that is not part of valid UTF-8 becomes "\xNN", control
// characters become "\n", "\r", "\t" or "\xNN", and the C1 controls, U+2028, U+2029 and the
// direction overrides "\uNNNN", so a message stays one line of text that shows what it names.
// Cut in the middle past kMaxDisplayedCharacters, counting each escape as one.
std::string DisplayText(std::string_view text);
// The same, however long (a dictionary's description as the tool prints it).
std::string EscapedText(std::string_view text);

} // namespace lexarion
