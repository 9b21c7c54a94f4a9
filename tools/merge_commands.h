#pragma once
// The tool's commands for a dictionary kept in several places: merge, diff and textconv, which
// git takes as a merge driver and a text conversion for its diffs.

#include <ostream>
#include <string>
#include <vector>

namespace lexarion {

// merge and diff end as diff(1) does: 0 nothing to report, 1 conflicts (merge) or differences
// (diff), 2 trouble (nothing written).
inline constexpr int kToolFound = 1;
inline constexpr int kToolTrouble = 2;

// merge [BASE] OURS THEIRS [-o OUT]: the summary goes to `out`.
int MergeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// diff OLD NEW [--json]
int DiffCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// textconv FILE: the title, then one line per entry.
int TextconvCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lexarion
