#pragma once
// The dictionary in memory: its entries, their index, its title and the identity of its file.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry_list.h"

namespace lexarion {

class Collation;

// How a dictionary's texts are stored: Windows-1250 bytes, or UTF-8 for Unicode.
enum class TextEncoding { Windows1250, Unicode };

inline constexpr std::string_view kApplicationTitle = "Lexarion";

// What a dictionary says about itself beyond its title: a longer description (its authors and
// licence, as other programs' dictionaries carry them), an author, a website and an e-mail
// address. Always UTF-8, whatever the entries' encoding, with LF line breaks; only the Unicode
// formats keep it in their files.
struct DictionaryInfo {
  std::string Description{};
  std::string Author{};
  std::string Website{};
  std::string Email{};
  bool Empty() const { return Description.empty() && Author.empty() && Website.empty() && Email.empty(); }
  friend bool operator==(const DictionaryInfo&, const DictionaryInfo&) = default;
};

// 256 start positions, one per first byte of a simplified headword; -1 for none.
using FirstLetterIndex = std::array<std::int32_t, 256>;

// Unicode dictionaries: the first eight bytes of the collation key of every few entries, so
// that a lookup narrows its search to a handful of entries before it asks ICU.
struct KeySamples {
  std::vector<std::uint64_t> Prefixes;  // big-endian key bytes, zero-padded; ascending
  std::vector<std::uint32_t> Positions; // the entry each prefix belongs to
  std::size_t Entries = 0;              // the entry count the samples describe
};

// Positions [First, First + Count) of the word list.
struct EntryRange {
  std::size_t First = 0;
  std::size_t Count = 0;
  friend bool operator==(const EntryRange&, const EntryRange&) = default;
};

// A dictionary taken apart: what a load reads, a conversion makes or a test builds.
struct DictionaryParts {
  EntryList Entries{};                     // in any order
  std::shared_ptr<const Collation> Order{};  // Unicode dictionaries: their order; null for Windows-1250
  std::string Title{};                     // in the entries' encoding
  DictionaryInfo Info{};
  std::string FileName{};                  // full path of its file; empty for none
  bool Packed = true;                      // format of the file and of the next plain Save
  // Set when the entries are in order already (a load's check saw it): their key samples,
  // none for Windows-1250. Spares sorting them again.
  std::optional<KeySamples> SortedSamples{};
};

// The dictionary: its entries always in the order of its encoding (see SortWords) with the
// index kept in step. Everyone reads it; only the document changes it (DictionaryEditor).
class Dictionary {
 public:
  Dictionary() = default;  // no entries, no file, empty title, packed, Windows-1250
  // Sorts the entries (unless parts.SortedSamples says they are in order) and indexes them.
  // Throws EmptyHeadwordError for an empty headword.
  explicit Dictionary(DictionaryParts parts);
  // Takes the dictionary apart again; putting the parts together sorts and indexes anew.
  DictionaryParts Parts() &&;

  const EntryList& Entries() const { return entries_; }
  const std::string& FileName() const { return fileName_; }
  const std::string& Title() const { return title_; }
  const DictionaryInfo& Info() const { return info_; }
  bool Packed() const { return packed_; }
  const FirstLetterIndex& Index() const { return index_; }
  // Unicode dictionaries: their order, which also names their language. Null for Windows-1250.
  const std::shared_ptr<const Collation>& Order() const { return order_; }
  // Ignored when the entries changed in number since.
  const KeySamples& Samples() const { return samples_; }

  static constexpr FirstLetterIndex EmptyIndex() {
    FirstLetterIndex index{};
    index.fill(-1);
    return index;
  }

 private:
  friend class DictionaryEditor;

  EntryList entries_;
  std::string fileName_;
  std::string title_;
  DictionaryInfo info_;
  bool packed_ = true;
  FirstLetterIndex index_ = EmptyIndex();
  std::shared_ptr<const Collation> order_;
  KeySamples samples_;
};

TextEncoding DictionaryEncoding(const Dictionary& dic);

// The language a Unicode dictionary is ordered for; empty for the root order and Windows-1250.
std::string DictionaryLanguage(const Dictionary& dic);

// The file-name part of a path: everything after the platform's last path separator
// ("/" here; "\\", "/" and ":" on Windows).
std::string FileNamePart(std::string_view path);

// Window caption (and application title) for a recorded file and title:
// "Lexarion" without a file; "Title - Lexarion"; otherwise "file.dic - Lexarion".
std::string DictionaryCaption(std::string_view fileName, std::string_view title);

} // namespace lexarion
