#pragma once
// The order of Unicode dictionaries: a language's collation at primary strength (case and
// accents ignored, spaces and punctuation count), and the case mappings lookups need.
// The one place that talks to ICU; texts are UTF-8.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

class TextMatcher;

class Collation {
 public:
  // The shared collation of a language ("" for the root order). Raises std::invalid_argument
  // for a name that is not a language tag (letters, digits, "_" and "-", at most 64).
  static std::shared_ptr<const Collation> For(std::string_view language);

  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  const std::string& Language() const { return language_; }

  // -1, 0 or 1 as a orders before, equal to or after b at primary strength.
  int Compare(std::string_view a, std::string_view b) const;

  // Primary sort key: compared as unsigned bytes, it orders as Compare does.
  std::string SortKey(std::string_view text) const;
  // The first byte of SortKey (0 for a text made only of ignorable characters).
  unsigned char SortKeyLead(std::string_view text) const;
  // The first eight bytes of SortKey, big-endian and zero-padded: ordered as the keys are
  // wherever the two differ.
  std::uint64_t SortKeyPrefix(std::string_view text) const;

  // A number shared by the characters of equal primary weight, 0 for a character without one.
  // Learnt from the collator on first use and kept for every later search in this order; safe
  // to call from several threads.
  std::uint32_t PrimaryClass(char32_t c) const;

 private:
  struct Impl;
  Collation(std::string language, std::unique_ptr<Impl> impl);
  std::string language_;
  std::unique_ptr<Impl> impl_;
};

// Finds UTF-8 `needle` in texts the way `order` compares them at primary strength, one
// character against one: characters match when their primary weights are equal (case and
// accents ignored where the language ignores them, marks without weight skipped). A letter the
// language spells with two characters (Czech "ch") is matched as those two characters.
std::unique_ptr<TextMatcher> MakePrimaryMatcher(std::shared_ptr<const Collation> order, std::string_view needle);

// Whether a language name has the form of a language tag that the collator takes ("" is the
// root order).
bool IsLanguageTag(std::string_view language);

// Simple (one character to one character) case folding of UTF-8 text: letter case is ignored
// and nothing more, so "Buße" and "Busse", or "ﬁx" and "fix", stay apart.
std::string Utf8Fold(std::string_view text);

struct LanguageChoice {
  std::string tag;   // e.g. "cs"
  std::string name;  // English name, e.g. "Czech"
};

// The languages with a collation of their own, by English name.
std::vector<LanguageChoice> CollationLanguages();

// The English name of a language tag; the tag itself when unnamed.
std::string LanguageName(std::string_view language);

} // namespace lexarion
