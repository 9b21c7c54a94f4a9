#pragma once
// Text from outside (file names, command-line arguments) made fit for a one-line message.

#include <string>
#include <string_view>

namespace lexarion {

// Valid UTF-8 stays as it is; each byte that is not part of valid UTF-8 becomes "\xNN", and
// control characters become "\n", "\r", "\t" or "\xNN", so a message stays one line of text.
std::string DisplayText(std::string_view text);

} // namespace lexarion
