#pragma once
// export FILE OUT.pdf: the printed form of a dictionary as a PDF file. Painting it needs Qt's
// GUI module, so the tool leaves it to a program of its own (lexarion-pdf-export) and passes
// on that program's messages and exit status; no other command loads Qt.

#include <ostream>
#include <string>

namespace lexarion {

// Writes every entry of the dictionary `file` to `target`; reports a failure on `err` and
// returns the exit status.
int ExportPdf(const std::string& file, const std::string& target, std::ostream& err);

} // namespace lexarion
