#pragma once
// Tab-separated entries: `headword<TAB>description` per line, UTF-8. Inside a field `\n` is a
// line break, `\t` a tab, `\\` a backslash and `\0` the character 0; `\#` is a "#" that does not
// start a comment. Input may start with a byte order mark and `#` comment lines, and end its
// lines with LF, CR LF or CR.

#include <cstddef>
#include <string>
#include <string_view>

#include "formats/entry.h"

namespace lexarion {

inline constexpr const char* kNoTabReason = "no tab between headword and description";

// Push reader: give it the input in pieces of any size, then call Finish once.
class TsvReader {
 public:
  explicit TsvReader(ReadObserver observer) : observer_(std::move(observer)) {}
  void Feed(std::string_view bytes);
  void Finish();

  // Whether every line after the comments had three fields, the last two base-64 numbers:
  // a dictd index, not entries. Asked after Finish.
  bool LooksLikeDictdIndex() const;

 private:
  void Line(std::string_view line);

  ReadObserver observer_;
  std::string pending_;  // the start of a line whose end has not arrived yet
  std::size_t line_ = 0;
  bool atTop_ = true;    // no entry line yet: BOM and comments still allowed
  bool warnedExtra_ = false;
  bool skipLf_ = false;  // the last piece ended with CR
  std::size_t entryLines_ = 0;
  std::size_t dictdLines_ = 0;
};

ReadAll ReadTsv(std::string_view bytes);

// One TSV line for an entry (escaped, LF-terminated), appended to `out`. Line breaks in the
// UTF-8 texts are CR LF, CR or LF.
void AppendTsvLine(std::string& out, std::string_view headword, std::string_view description);

} // namespace lexarion
