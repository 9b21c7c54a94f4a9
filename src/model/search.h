#pragma once
// Search in headwords and descriptions: a text found anywhere in an entry, letter case and
// accents ignored the way the dictionary's order ignores them.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/dictionary.h"

namespace lexarion {

// A stretch of a text, in bytes.
struct TextSpan {
  std::size_t start = 0;
  std::size_t length = 0;
  friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Finds one text inside others, both folded the same way. Made once per search, then asked
// about every entry; Find is const and keeps no state between calls.
class TextMatcher {
 public:
  virtual ~TextMatcher() = default;
  // The first occurrence in `text`, in `text`'s own bytes; nothing for an empty needle.
  virtual std::optional<TextSpan> Find(std::string_view text) const = 0;
};

// The Knuth-Morris-Pratt failure function of a needle (any sequence of comparable items):
// fail[i] is the length of the longest proper border of the needle's first i items.
template <typename Sequence>
std::vector<std::size_t> FailureTable(const Sequence& needle) {
  std::vector<std::size_t> fail(needle.size() + 1, 0);
  for (std::size_t i = 1, k = 0; i < needle.size(); ++i) {
    while (k > 0 && needle[i] != needle[k]) k = fail[k];
    if (needle[i] == needle[k]) ++k;
    fail[i + 1] = k;
  }
  return fail;
}

// Windows-1250: both sides in the simplified form (case and acute accents folded). The form
// keeps every byte in place, so a match's bytes are those of the original text.
std::unique_ptr<TextMatcher> MakeSimplifiedMatcher(std::string_view needle);

// The matcher for a dictionary's texts, by its encoding: the simplified form for Windows-1250,
// the primary strength of its collation for Unicode. `needle` is in the dictionary's encoding.
std::unique_ptr<TextMatcher> MakeMatcher(const Dictionary& dic, std::string_view needle);

// Where an entry matches: the match in its headword, if any, and the line of the description
// to show beside it (the first line holding a match, else the first line) with the match in
// that line, relative to the line's start.
struct EntryMatch {
  std::optional<TextSpan> headword;
  TextSpan line;
  std::optional<TextSpan> inLine;
  friend bool operator==(const EntryMatch&, const EntryMatch&) = default;
};

// Whether the headword or the description holds the needle.
bool EntryMatches(const TextMatcher& matcher, const EntryRef entry);

// The details of a match for showing it; nothing when the entry does not match.
std::optional<EntryMatch> MatchEntry(const TextMatcher& matcher, const EntryRef entry);

// The bytes of `text` covered by `span`.
std::string_view SpanText(std::string_view text, const TextSpan& span);

// A scan over a list of entries in slices, so that a caller can show what it has found
// between slices, stop at any point, and start over when the list changes. The list must
// not change while the scan is in use; positions found stay valid only as long as it does.
class SearchScan {
 public:
  SearchScan(const EntryList& words, std::unique_ptr<TextMatcher> matcher);

  // Scans up to `count` more entries and appends the positions of those that match.
  // Returns true when the whole list has been scanned.
  bool Step(std::size_t count, std::vector<std::size_t>& found);

  bool Done() const { return next_ >= words_.size(); }
  // Entries before this one have been scanned.
  std::size_t Position() const { return next_; }
  const TextMatcher& Matcher() const { return *matcher_; }

 private:
  const EntryList& words_;
  std::unique_ptr<TextMatcher> matcher_;
  std::size_t next_ = 0;
};

// Every matching position at once (the tool and tests).
std::vector<std::size_t> SearchAll(const EntryList& words, const TextMatcher& matcher);

} // namespace lexarion
