#include "tool_pdf.h"

#include "model/dictionary.h"
#include "tool.h"
#include "tool_support.h"

namespace lexarion {

int ExportPdf(const std::string& file, const std::string&, std::ostream& err) {
  // A file that cannot be read is told first, as for every other format.
  Dictionary dic;
  if (!Load(dic, file, err)) return kToolFileError;
  err << kToolPrefix << "this lexarion-tool was built without Qt and cannot write PDF\n";
  return kToolFileError;
}

} // namespace lexarion
