#pragma once
// export FILE OUT.pdf: the printed form of a dictionary as a PDF file. Built with Qt's GUI
// module when the program is; the tool starts Qt (without a display) only for this command.

#include <ostream>
#include <string>

#include "model/dictionary.h"

namespace lexarion {

// Writes every entry of `dic` to `target`; reports a failure on `err` and returns the exit status.
int ExportPdf(const Dictionary& dic, const std::string& target, std::ostream& err);

} // namespace lexarion
