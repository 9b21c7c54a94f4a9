#pragma once
// What a dictionary file holds: its title, its entries in file order, and for Unicode files
// their metadata.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "model/dictionary.h"
#include "model/utf8.h"

namespace lexarion {

// Why a text file that held more than its title line gave no entries.
enum class NoEntriesReason {
  None,
  HeaderNotEnded,    // no empty line ends the header
  LinesEndInCrOnly,  // the file is one line, its line ends being CR alone
};

struct FileContent {
  // Notes the entry at `position` when a Unicode file's texts are not UTF-8.
  void CheckUtf8(std::size_t position, std::string_view word, std::string_view description) {
    if (!FirstInvalidEntry && (!IsValidUtf8(word) || !IsValidUtf8(description))) FirstInvalidEntry = position;
  }

  std::string Title;
  TWordList Words;
  NoEntriesReason NoEntries = NoEntriesReason::None;
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Language;  // Unicode files: the language of the order; empty for the root order
  // Unicode files: the position of the first entry whose text is not UTF-8, checked as each
  // entry is read (while its bytes are still in the cache); none when all are.
  std::optional<std::size_t> FirstInvalidEntry;
};

} // namespace lexarion
