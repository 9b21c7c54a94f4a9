#pragma once
// The dictionary in memory: its entries, modified state and the identity of its file.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

class Collation;

// How a dictionary's texts are stored: Windows-1250 bytes, or UTF-8 for Unicode.
enum class TextEncoding { Windows1250, Unicode };

inline constexpr std::string_view kApplicationTitle = "Lexarion";

// One entry. Word is never empty; Description separates its lines with a single CR.
struct TWord {
  std::string Word;
  std::string Description;
  friend bool operator==(const TWord&, const TWord&) = default;
};

using TWordList = std::vector<TWord>;

// What a dictionary says about itself beyond its title: a longer description (its authors and
// licence, as other programs' dictionaries carry them), an author, a website and an e-mail
// address. Always UTF-8, whatever the entries' encoding, with LF line breaks; only the Unicode
// formats keep it in their files.
struct DictionaryInfo {
  std::string Description;
  std::string Author;
  std::string Website;
  std::string Email;
  bool Empty() const { return Description.empty() && Author.empty() && Website.empty() && Email.empty(); }
  friend bool operator==(const DictionaryInfo&, const DictionaryInfo&) = default;
};

// 256 start positions, one per first byte of a simplified headword; -1 for none.
using TFirstIndex = std::array<std::int32_t, 256>;

// Unicode dictionaries: the first eight bytes of the collation key of every few entries, so
// that a lookup narrows its search to a handful of entries before it asks ICU.
struct KeySamples {
  std::vector<std::uint64_t> Prefixes;  // big-endian key bytes, zero-padded; ascending
  std::vector<std::uint32_t> Positions; // the entry each prefix belongs to
  std::size_t Entries = 0;              // the entry count the samples describe
};

// The one dictionary the program holds. Tests make fresh ones.
struct Dictionary {
  TWordList Words;            // always in simplified order (see SortWords)
  bool Modified = false;      // entries differ from the file
  std::string DicFileName;    // full path of the file last loaded or saved; empty for none
  std::string DicTitle;       // the dictionary's title, stored in the file
  DictionaryInfo DicInfo;     // description, author, website, e-mail
  bool DicPacked = true;      // format of DicFileName and of the next plain Save
  TFirstIndex FirstIndex = EmptyFirstIndex();
  // Unicode dictionaries: their order, which also names their language. Null for Windows-1250.
  std::shared_ptr<const Collation> DicCollation;
  // Kept with FirstIndex by the functions of lookup.h; ignored when Words changed size since.
  KeySamples Samples;

  static constexpr TFirstIndex EmptyFirstIndex() {
    TFirstIndex index{};
    index.fill(-1);
    return index;
  }
};

// Records the file, title and format together (the caption follows from them).
void SetDictionary(Dictionary& dic, std::string fileName, std::string title, bool packed);

// Empties the dictionary as the New command does: no entries, no file, empty title and info,
// packed format, Windows-1250, index all -1, not modified.
void ResetDictionary(Dictionary& dic);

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
