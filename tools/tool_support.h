#pragma once
// What the tool's commands share: the message prefix, wrong usage, loading a file.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::string_view kToolPrefix = "lexarion-tool: ";

// Reports wrong usage with the usage text; returns kToolUsageError.
int UsageError(std::ostream& err, std::string_view problem);

// Dictionary text (in `dic`'s encoding) as UTF-8 for the terminal.
std::string TerminalText(const Dictionary& dic, std::string_view text);

// Splits `args` into operands and, when `json` is given, the --json flag ("--" ends the
// options); an unknown option is reported as wrong usage and gives false.
bool SplitOperands(const std::vector<std::string>& args, std::vector<std::string>& operands, bool* json,
                   std::ostream& err);

struct LoadOptions;
// How the running command reads dictionary files: --utf-8 reads a text file without a
// byte-order mark as UTF-8.
LoadOptions& RunLoadOptions();

// Loads `file` as the program's Open does (with the command's --utf-8); reports a failure on
// `err`, and a warning as a line of its own beginning with "warning:". `warned` tells whether
// the load gave no entries from a file that held more than its title.
bool Load(Dictionary& dic, const std::string& file, std::ostream& err, bool* warned = nullptr);

// Whether the folder `output` goes into is there; when it is not, says so on `err`, so that a
// command finds out before it reads a long input for nothing.
bool OutputFolderExists(const std::string& output, std::ostream& err);

// Why `language` cannot be a --language value; empty when it can.
std::string LanguageProblem(const std::string& language);

struct SaveResult;
// The warnings of a save that could not keep everything exactly ("@" replaced, line breaks of
// a description changed), each on a line of its own; `dic` is the dictionary saved.
void ReportSaveWarnings(const SaveResult& result, const Dictionary& dic, std::ostream& err);

// Whether `output` is the file `input` was loaded from with a warning (`warned`); then says on
// `err` that it is not written over: an empty load that deserved a warning would otherwise
// make the loss permanent.
bool RefuseToOverwriteUnreadInput(const std::string& input, bool warned, const std::string& output,
                                  std::ostream& err);

} // namespace lexarion
