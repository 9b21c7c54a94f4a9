#include "tool_pdf.h"

#include "tool.h"
#include "tool_support.h"

namespace lexarion {

int ExportPdf(const Dictionary&, const std::string&, std::ostream& err) {
  err << kToolPrefix << "this lexarion-tool was built without Qt and cannot write PDF\n";
  return kToolFileError;
}

} // namespace lexarion
