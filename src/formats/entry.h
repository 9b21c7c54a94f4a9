#pragma once
// Entries as they travel between Lexarion and other programs: UTF-8 text with LF line breaks,
// each remembering the physical line of the input it came from.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

struct ExchangeEntry {
  std::string Headword;
  std::string Description;
  std::size_t Line = 0;  // 1-based physical line where the entry starts; 0 when not read
};

// An input line that could not become an entry, and why.
struct RefusedLine {
  std::size_t Line = 0;
  std::string Reason;
  friend bool operator==(const RefusedLine&, const RefusedLine&) = default;
};

// What readers hand over besides entries. Every refused line and warning goes through these;
// either may be empty.
struct ReadObserver {
  std::function<void(ExchangeEntry&&)> Entry;
  std::function<void(RefusedLine&&)> Refused;
  std::function<void(std::string&&)> Warning;
};

// What the readers of other programs' dictionaries (StarDict, dictd) count besides entries.
struct ReadCounts {
  std::size_t MarkupToText = 0;     // texts whose markup (HTML, XDXF, Pango) was turned into plain text
  std::size_t NonTextLeftOut = 0;   // pieces that are not text (sounds, pictures, resources), left out
  std::size_t EntriesLeftOut = 0;   // entries with no text at all, left out
  std::size_t Synonyms = 0;         // synonyms read
  bool SynonymsAdded = false;       // ... and handed over as entries
  std::size_t DatabaseEntries = 0;  // dictd's 00-database-* entries, which are not entries
  std::size_t NoHeadword = 0;       // dictd index lines without a headword, left out
  // What the input says about itself (dictd's 00-database-info and -url, StarDict's .ifo).
  DictionaryInfo InfoRead;
};

// The description a synonym becomes: "→ " and the headword it stands for.
inline constexpr std::string_view kSynonymArrow = "\xE2\x86\x92 ";

// Everything a reader produced, for callers that want it all at once (tests, fuzzers).
struct ReadAll {
  std::vector<ExchangeEntry> Entries;
  std::vector<RefusedLine> Refused;
  std::vector<std::string> Warnings;

  ReadObserver Observer() {
    return {[this](ExchangeEntry&& e) { Entries.push_back(std::move(e)); },
            [this](RefusedLine&& r) { Refused.push_back(std::move(r)); },
            [this](std::string&& w) { Warnings.push_back(std::move(w)); }};
  }
};

// Hands `bytes` to a fresh push reader (TsvReader, CsvReader) and collects what it reads.
template <typename Reader>
ReadAll ReadWhole(std::string_view bytes) {
  ReadAll all;
  Reader reader(all.Observer());
  reader.Feed(bytes);
  reader.Finish();
  return all;
}

// Refusal reasons shared by the readers.
inline constexpr const char* kInvalidUtf8Reason = "not valid UTF-8";
inline constexpr const char* kEmptyHeadwordReason = "the headword is empty";
// Why an entry whose headword or text is not valid UTF-8 is refused, naming the headword and
// saying which of the two it is.
std::string InvalidUtf8Reason(std::string_view headword, std::string_view text);

} // namespace lexarion
