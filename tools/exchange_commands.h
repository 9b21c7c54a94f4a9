#pragma once
// The tool's commands that move entries between dictionaries and other formats.

#include <ostream>
#include <string>
#include <vector>

namespace lexarion {

// show FILE TEXT... [--json]
int ShowCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// export FILE OUT [--tsv | --csv | --stardict | --pdf | --to FORMAT] [--plain-dict]
int ExportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// import IN OUT [options]; the summary goes to `out`, refused lines to `err`.
int ImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lexarion
