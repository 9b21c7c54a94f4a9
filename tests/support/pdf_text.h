#pragma once
// A PDF's text as poppler's pdftotext reads it (pages end in a form feed), and its page count.

#include <filesystem>
#include <string>

#include "support/run_program.h"

namespace lexarion {

inline std::string PdfText(const std::string& pdf) {
  const std::string folder = std::filesystem::path(pdf).parent_path().string();
  return RunProgram({"pdftotext", "-enc", "UTF-8", pdf, "-"}, folder).out;
}

inline std::size_t PdfPages(const std::string& pdf) {
  const std::string folder = std::filesystem::path(pdf).parent_path().string();
  const std::string info = RunProgram({"pdfinfo", pdf}, folder).out;
  const std::size_t at = info.find("\nPages:");
  return at == std::string::npos ? 0 : std::stoul(info.substr(at + 7));
}

// Whether `parts` stand in `text` in this order, each at the start of a line; names the first
// one missing in `missing`.
template <typename Parts>
bool LinesInOrder(const std::string& text, const Parts& parts, std::string* missing = nullptr) {
  std::size_t from = 0;
  for (const std::string& part : parts) {
    std::size_t at = from;
    while ((at = text.find(part, at)) != std::string::npos && at > 0 && text[at - 1] != '\n' && text[at - 1] != '\f') ++at;
    if (at == std::string::npos) {
      if (missing) *missing = part;
      return false;
    }
    from = at + part.size();
  }
  return true;
}

} // namespace lexarion
