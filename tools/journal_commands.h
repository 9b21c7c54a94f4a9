#pragma once
// The tool's commands on unsaved changes a Lexarion left behind, and the lock its writes take.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace lexarion {

class FileLock;

// journal FILE [--json]: lists the pending journal of FILE (or the journal file FILE).
int JournalCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// recover FILE [OUTPUT]: applies it and saves to OUTPUT (default FILE).
int RecoverCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Claims the dictionary file `target` before it is read for and written by a command: warns
// when a Lexarion window has it open, waits while another tool writes it; false (reported)
// when that goes on too long. `held` keeps the claim until the command ends.
bool ClaimTarget(const std::string& target, std::ostream& err, std::unique_ptr<FileLock>& held);

} // namespace lexarion
