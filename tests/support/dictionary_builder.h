#pragma once
// Dictionaries for tests: put together from entries (sorted and indexed as a load leaves them)
// and changed the one way the program changes them, through a document.

#include <memory>
#include <string>
#include <utility>

#include "document/document.h"
#include "files/dictionary_io.h"
#include "model/collation.h"
#include "model/dictionary.h"

namespace lexarion::testing {

inline Dictionary MakeDictionary(EntryList entries, std::shared_ptr<const Collation> order = {},
                                 std::string title = {}) {
  DictionaryParts parts;
  parts.Entries = std::move(entries);
  parts.Order = std::move(order);
  parts.Title = std::move(title);
  return Dictionary(std::move(parts));
}

// Takes the dictionary apart, lets `change` change the parts and puts them together again.
template <typename Change>
void ChangeParts(Dictionary& dic, Change&& change) {
  DictionaryParts parts = std::move(dic).Parts();
  change(parts);
  dic = Dictionary(std::move(parts));
}

// Loads `fileName`; `dic` takes what was loaded, and stays as it was when nothing was.
inline LoadResult LoadInto(Dictionary& dic, const std::string& fileName, const LoadOptions& options = {}) {
  LoadResult result = LoadDictionary(fileName, options);
  if (result.status == LoadStatus::Loaded) dic = std::move(result.dictionary);
  return result;
}

// Adds one entry at `position` (from FindWord) as the Enter command does.
inline void AddEntry(Document& doc, std::size_t position, std::string word, std::string description = {}) {
  StepName name{StepName::Kind::Add, word, 1};
  doc.Apply({InsertEntries{{{position, 1}}, {{std::move(word), std::move(description)}}}}, std::move(name));
}

} // namespace lexarion::testing
