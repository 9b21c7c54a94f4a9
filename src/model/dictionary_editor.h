#pragma once
// The changes a dictionary takes. Each keeps the first-letter index and the key samples in step
// with the entries, and each is all or nothing. Only the document makes an editor: everything
// else reads a dictionary.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

class DictionaryEditor {
 private:
  friend class Document;
  explicit DictionaryEditor(Dictionary& dic) : dic_(dic) {}

  // Puts one entry at `position` (from FindWord). Costs no walk of the list.
  void InsertOne(std::size_t position, Entry entry);
  // Takes out the entry at `position`.
  Entry RemoveOne(std::size_t position);
  // Moves `entries` into the places of `ranges` (ascending, in the list after the insertion),
  // block after block, and indexes the list again. Into an empty list the entries' own list is
  // taken whole.
  void InsertRanges(const std::vector<EntryRange>& ranges, EntryList& entries);
  // Moves the entries of `ranges` (ascending and apart) out and indexes the list again.
  EntryList RemoveRanges(const std::vector<EntryRange>& ranges);
  // Swaps in a new value, leaving the old one in the argument.
  void SwapDescription(std::size_t position, std::string& text);
  void SwapTitle(std::string& title);
  void SwapInfo(DictionaryInfo& info);
  // The encoding and order (`language` for Unicode): position i takes the entry now at from[i],
  // or the entries are sorted when `from` is empty; texts are converted when the encoding
  // changes. Returns the order that puts them back. Throws as ReorderedCopy does.
  std::vector<std::uint32_t> ChangeOrder(TextEncoding encoding, std::string_view language,
                                         std::vector<std::uint32_t> from);
  // The file the dictionary was saved to, and its format.
  void RecordFile(std::string fileName, bool packed);

  void Reindex();

  Dictionary& dic_;
};

} // namespace lexarion
