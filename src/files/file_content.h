#pragma once
// What a dictionary file holds: its title, its entries in file order, and for Unicode files
// their metadata.

#include <optional>
#include <string>

#include "files/entry_check.h"
#include "model/dictionary.h"

namespace lexarion {

// Why a text file that held more than its title line gave no entries.
enum class NoEntriesReason {
  None,
  HeaderNotEnded,    // no empty line ends the header
  LinesEndInCrOnly,  // the file is one line, its line ends being CR alone
};

struct FileContent {

  std::string Title;
  EntryList Words;
  NoEntriesReason NoEntries = NoEntriesReason::None;
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Language;  // Unicode files: the language of the order; empty for the root order
  DictionaryInfo Info;   // Unicode files: description, author, website, e-mail
  // Unicode files with a language tag: what the check of their entries found.
  std::optional<EntryCheckResult> Checked;
};

} // namespace lexarion
