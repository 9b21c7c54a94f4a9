#pragma once
// The command-line tool's logic, callable from tests without starting a process.

#include <ios>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

inline constexpr int kToolSuccess = 0;
inline constexpr int kToolFileError = 1;
inline constexpr int kToolUsageError = 2;

// A command whose output is only a report on work already saved warns itself when `out`
// fails, and sets `out.iword(OutputFailureWarned())`: the caller then does not fail for it.
inline int OutputFailureWarned() {
  static const int index = std::ios_base::xalloc();
  return index;
}

// The usage text printed with every wrong-usage error and by --help.
std::string ToolUsageText();

// What `lexarion-tool COMMAND --help` prints: the usage of that command alone.
std::string CommandUsageText(std::string_view command);

// Runs one command. `args` are the arguments after the program name, UTF-8 as given on the
// command line; results go to `out`, messages to `err`. Returns the exit status.
int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lexarion
