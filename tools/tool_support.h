#pragma once
// What the tool's commands share: the message prefix, wrong usage, loading a file.

#include <ostream>
#include <string>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::string_view kToolPrefix = "lexarion-tool: ";

// Reports wrong usage with the usage text; returns kToolUsageError.
int UsageError(std::ostream& err, std::string_view problem);

// Loads `file` as the program's Open does (with the command's --utf-8); reports a failure on
// `err`, and a warning as a line of its own beginning with "warning:". `warned` tells whether
// the load gave no entries from a file that held more than its title.
bool Load(Dictionary& dic, const std::string& file, std::ostream& err, bool* warned = nullptr);

} // namespace lexarion
