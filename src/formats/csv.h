#pragma once
// Comma-separated entries (RFC 4180), UTF-8: the first two columns are headword and
// description, later ones are ignored with one warning; a first row `headword,description`
// (any case) is a header. Fields are kept exactly, spaces included.

#include <memory>
#include <string>
#include <string_view>

#include "formats/entry.h"

namespace lexarion {

inline constexpr const char* kNoDescriptionReason = "no description column";
inline constexpr const char* kCsvSyntaxReason = "not valid CSV (a quote out of place)";

// Push reader over libcsv: give it the input in pieces of any size, then call Finish once.
class CsvReader {
 public:
  explicit CsvReader(ReadObserver observer);
  ~CsvReader();
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  void Feed(std::string_view bytes);
  void Finish();

  struct State;

 private:
  std::unique_ptr<State> state_;
};

ReadAll ReadCsv(std::string_view bytes);

// The header row the writer puts first, so that no entry is ever taken for one.
inline constexpr std::string_view kCsvHeader = "headword,description\r\n";

// One CSV record (CR LF-terminated) for an entry, appended to `out`; fields are quoted when
// they hold a comma, a quote or a line break.
void AppendCsvRecord(std::string& out, std::string_view headword, std::string_view description);

} // namespace lexarion
