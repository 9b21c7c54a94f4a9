#include "dictionary_generator.h"

#include <array>
#include <string_view>

#include "model/codepage.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

// splitmix64: tiny, fast and the same on every platform (unlike std distributions).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // 0 .. n-1
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
  bool Percent(unsigned p) { return Below(100) < p; }

 private:
  std::uint64_t state_;
};

// A piece of text and its weight; picking walks the cumulative weights.
struct Piece {
  std::string_view text;
  unsigned weight;
};

template <std::size_t N>
class Table {
 public:
  explicit constexpr Table(const std::array<Piece, N>& pieces) : pieces_(pieces) {
    for (const Piece& p : pieces_) total_ += p.weight;
  }
  std::string_view Pick(Random& random) const {
    std::size_t r = random.Below(total_);
    for (const Piece& p : pieces_) {
      if (r < p.weight) return p.text;
      r -= p.weight;
    }
    return pieces_.back().text;
  }

 private:
  std::array<Piece, N> pieces_;
  std::size_t total_ = 0;
};

// Syllable parts in Windows-1250: č E8, š 9A, ž 9E, ř F8, ł B3, ś 9C, ź 9F, ż BF, ć E6, ń F1,
// ď EF, ť 9D, ň F2, á E1, é E9, í ED, ó F3, ú FA, ů F9, ý FD, ě EC, ö F6, ü FC, ő F5, ű FB,
// ą B9, ę EA.
const Table<40> kOnsets({{
    {"b", 6}, {"c", 5}, {"d", 6}, {"f", 3}, {"g", 4}, {"h", 5}, {"j", 3}, {"k", 7},
    {"l", 6}, {"m", 6}, {"n", 5}, {"p", 7}, {"r", 6}, {"s", 8}, {"t", 7}, {"v", 5},
    {"w", 2}, {"z", 3}, {"ch", 3}, {"st", 3}, {"pr", 3}, {"tr", 2}, {"sk", 2}, {"br", 2},
    {"\xE8", 3}, {"\x9A", 3}, {"\x9E", 2}, {"\xF8", 2}, {"\xB3", 1}, {"\x9C", 1},
    {"\x9F", 1}, {"\xBF", 1}, {"\xE6", 1}, {"\xEF", 1}, {"\x9D", 1}, {"sz", 2},
    {"gy", 1}, {"cz", 1}, {"", 6}, {"qu", 1},
}});
const Table<27> kVowels({{
    {"a", 12}, {"e", 12}, {"i", 9}, {"o", 10}, {"u", 6}, {"y", 3}, {"\xE1", 4}, {"\xE9", 3},
    {"\xED", 3}, {"\xF3", 2}, {"\xFA", 1}, {"\xF9", 2}, {"\xFD", 2}, {"\xEC", 3}, {"\xF6", 1},
    {"\xFC", 1}, {"\xF5", 1}, {"\xFB", 1}, {"\xB9", 1}, {"\xEA", 1}, {"ou", 2}, {"ie", 1},
    {"ai", 1}, {"ea", 1}, {"io", 1}, {"ee", 1}, {"oo", 1},
}});
const Table<12> kCodas({{
    {"", 40}, {"n", 6}, {"r", 5}, {"s", 5}, {"t", 5}, {"l", 4}, {"k", 3}, {"m", 3},
    {"st", 2}, {"\xF2", 1}, {"\xF1", 1}, {"ng", 2},
}});
// Capitals of proper nouns: A-Z plus Č C8, Š 8A, Ž 8E, Ř D8, Á C1, É C9, Ł A3, Ś 8C, Ő D5.
const Table<9> kAccentedCapitals({{
    {"\xC8", 1}, {"\x8A", 1}, {"\x8E", 1}, {"\xD8", 1}, {"\xC1", 1}, {"\xC9", 1},
    {"\xA3", 1}, {"\x8C", 1}, {"\xD5", 1},
}});
const Table<8> kJoiners({{
    {" ", 30}, {", ", 10}, {" - ", 2}, {"; ", 2}, {" (", 1}, {". ", 2}, {" 2", 1}, {"! ", 1},
}});

std::string Syllable(Random& random) {
  std::string s(kOnsets.Pick(random));
  s += kVowels.Pick(random);
  s += kCodas.Pick(random);
  return s;
}

std::string Stem(Random& random, std::size_t syllables) {
  std::string s;
  for (std::size_t i = 0; i < syllables; ++i) s += Syllable(random);
  return s;
}

std::string Headword(Random& random) {
  std::string word = Stem(random, 2 + random.Below(4) / 2 + (random.Percent(30) ? 1 : 0) +
                                 (random.Percent(38) ? 1 : 0));
  if (random.Percent(6)) word += ' ' + Stem(random, 1 + random.Below(2));
  if (random.Percent(5)) {
    // A proper noun or an abbreviation: a capital first letter.
    if (random.Percent(30)) {
      word = std::string(kAccentedCapitals.Pick(random)) + word.substr(1);
    } else if (word[0] >= 'a' && word[0] <= 'z') {
      word[0] = static_cast<char>(word[0] - 'a' + 'A');
    }
  }
  return word;
}

std::string Line(Random& random, std::size_t targetBytes) {
  std::string line = Stem(random, 1 + random.Below(3));
  while (line.size() < targetBytes) {
    line += kJoiners.Pick(random);
    line += Stem(random, 1 + random.Below(3));
  }
  return line;
}

std::string Description(Random& random, const std::string& word) {
  const std::size_t lines = random.Percent(55) ? 1 : random.Percent(65) ? 2 : 3;
  std::string description;
  for (std::size_t i = 0; i < lines; ++i) {
    if (i > 0) description += '\r';
    description += Line(random, lines == 1 ? 10 + random.Below(32) : 8 + random.Below(16));
  }
  if (random.Percent(20)) {
    // An example of use quoting the headword.
    description += lines < 3 && random.Percent(50) ? "\r" : ", ";
    description += word;
    description += ' ';
    description += Stem(random, 2);
  }
  return description;
}

} // namespace

EntryList GenerateWords(std::size_t count, std::uint64_t seed) {
  Random random(seed);
  EntryList words;
  words.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Entry entry;
    entry.Word = Headword(random);
    entry.Description = Description(random, entry.Word);
    words.push_back(std::move(entry));
  }
  return words;
}

std::string GeneratedTitle(std::size_t count) {
  return "Generated dictionary, " + std::to_string(count) + " entries";
}

std::size_t DecodedTextSize(const std::string& title, const EntryList& words) {
  std::size_t size = title.size();
  for (const EntryRef w : words) size += w.Word.size() + w.Description.size();
  return size;
}

EntryList GenerateSortedWords(std::size_t count, std::uint64_t seed) {
  EntryList words = GenerateWords(count, seed);
  SortWords(words);
  return words;
}

namespace {

// Moves the Latin letters of UTF-8 text into another script: a..z become the letters from
// `base` on (Cyrillic, Greek) or ideographs (CJK); other characters stay.
std::string IntoScript(std::string_view text, char32_t base) {
  std::string out;
  for (const char c : text) {
    if (c >= 'a' && c <= 'z') {
      AppendUtf8(out, base + static_cast<char32_t>(c - 'a') * (base >= 0x4E00 ? 37 : 1));
    } else {
      out.push_back(c);
    }
  }
  return out;
}

} // namespace

EntryList GenerateUnicodeWords(std::size_t count, std::uint64_t seed) {
  EntryList words = GenerateWords(count, seed);
  EntryList converted;
  converted.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    Entry entry{Cp1250ToUtf8(words[i].Word), Cp1250ToUtf8(words[i].Description)};
    // Mostly Latin with accents; a fifth Cyrillic, a tenth Greek, a twentieth CJK.
    switch (i % 20) {
      case 1: case 5: case 9: case 13: entry.Word = IntoScript(entry.Word, U'\u0430'); break;
      case 2: case 12: entry.Word = IntoScript(entry.Word, U'\u03B1'); break;
      case 3: entry.Word = IntoScript(entry.Word, U'\u4E00'); break;
      case 4: case 14: {
        const std::size_t e = entry.Word.find('e');
        if (e != std::string::npos) entry.Word.replace(e, 1, "\xC3\xA8");  // è
        break;
      }
      default: break;
    }
    if (entry.Word.empty()) entry.Word = "x";
    converted.push_back(entry);
  }
  return converted;
}

} // namespace lexarion
