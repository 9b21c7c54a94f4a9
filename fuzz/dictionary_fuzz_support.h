#pragma once
// What the StarDict and dictd reader fuzzers share: the input cut into the files of a
// dictionary, and the checks on what a reader hands over.

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "document/document.h"
#include "exchange/import.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion::fuzz {

inline void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// The input's parts between "|||" separators, at most `count`, the last taking the rest.
inline std::vector<std::string_view> Parts(std::string_view bytes, std::size_t count) {
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < count) {
    const std::size_t cut = bytes.find("|||");
    if (cut == std::string_view::npos) break;
    parts.push_back(bytes.substr(0, cut));
    bytes.remove_prefix(cut + 3);
  }
  parts.push_back(bytes);
  parts.resize(count);
  return parts;
}

// Imports what `read` gives into a Unicode dictionary through the document, checking each
// entry on its way; a FileError leaves the dictionary empty.
inline void ImportChecked(const EntryReading& read) {
  Document doc(InUnicode(Dictionary()));
  const EntryReading checked = [&read](const ReadObserver& observer, ImportSummary& summary) {
    const ReadObserver checking{[&observer](ExchangeEntry&& e) {
                                  Require(!e.Headword.empty(), "headwords are never empty");
                                  Require(IsValidUtf8(e.Headword) && IsValidUtf8(e.Description), "entries are UTF-8");
                                  observer.Entry(std::move(e));
                                },
                                [&observer](RefusedLine&& r) {
                                  Require(!r.Reason.empty(), "refusals say why");
                                  observer.Refused(std::move(r));
                                },
                                observer.Warning};
    return read(checking, summary);
  };
  try {
    ImportRead(doc, {DuplicatePolicy::Append, {}, {}, {}, true}, checked);
  } catch (const FileError&) {
    Require(doc.Dic().Entries().empty() && doc.Steps() == 0, "a refused input changes nothing");
    return;
  }
  const Dictionary& d = doc.Dic();
  for (std::size_t i = 0; i < d.Entries().size(); ++i) {
    Require(i == 0 || CompareWordOrder(d.Entries()[i - 1].Word, d.Entries()[i].Word, *d.Order()) < 0, "ordered, each headword once");
    Require(FindWord(d, d.Entries()[i].Word) == static_cast<int>(i), "every entry is found where it is");
  }
}

} // namespace lexarion::fuzz
