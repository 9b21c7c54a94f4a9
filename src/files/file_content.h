#pragma once
// What a dictionary file holds: its title and its entries in file order.

#include <string>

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
  TWordList Words;
  NoEntriesReason NoEntries = NoEntriesReason::None;
};

} // namespace lexarion
