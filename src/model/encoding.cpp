/*
 * Converts a dictionary between Windows-1250 and Unicode and reorders it, building the result as a
 * separate Dictionary so that the source is untouched when anything throws. Before a conversion to
 * Windows-1250, the title and every headword and description are scanned for a character the code
 * page lacks, and a message naming up to kNamedEntries of them, with a count of the rest, is
 * thrown instead. The copy is then built entry by entry, permuted by `from` or by a fresh sort,
 * and given its key samples, so the Dictionary constructor does not sort it again.
 */
#include "model/encoding.h"

#include <cstdint>
#include <vector>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

// Entries named in the refusal message; any further ones are only counted.
constexpr std::size_t kNamedEntries = 10;

} // namespace

// Walks the text one code point at a time; a sequence the decoder rejects is returned as well, as
// the bytes it consumed for it.
std::string FirstCharacterOutsideCp1250(std::string_view utf8) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::size_t start = pos;
    bool ok = true;
    const char32_t cp = DecodeUtf8(utf8, pos, ok);
    if (!ok || !UnicodeToCp1250(cp)) return std::string(utf8.substr(start, pos - start));
  }
  return std::string();
}

std::string Windows1250Refusal(const Dictionary& dic) {
  // A Windows-1250 dictionary is not checked.
  if (!dic.Order()) return std::string();
  std::vector<std::string> named;
  std::size_t more = 0;
  const auto note = [&](std::string what) {
    if (named.size() < kNamedEntries) {
      named.push_back(std::move(what));
    } else {
      ++more;
    }
  };
  if (const std::string c = FirstCharacterOutsideCp1250(dic.Title()); !c.empty()) {
    note("the title \"" + dic.Title() + "\" (" + QuotedCharacter(c) + ")");
  }
  for (const EntryRef entry : dic.Entries()) {
    std::string c = FirstCharacterOutsideCp1250(entry.Word);
    // Only the first such character of an entry is named, its headword looked at before its
    // description, so each entry is noted at most once.
    if (c.empty()) c = FirstCharacterOutsideCp1250(entry.Description);
    if (!c.empty()) note("\"" + std::string(entry.Word) + "\" (" + QuotedCharacter(c) + ")");
  }
  if (named.empty()) return std::string();
  std::string message = "Windows-1250 cannot hold every character of this dictionary, so it stays Unicode:";
  for (const std::string& what : named) message += "\n" + what;
  if (more > 0) message += "\nand " + std::to_string(more) + " more.";
  return message;
}

Dictionary ReorderedCopy(const Dictionary& dic, TextEncoding encoding, std::string_view language,
                         std::vector<std::uint32_t> from, std::vector<std::uint32_t>* back) {
  std::shared_ptr<const Collation> order =
      encoding == TextEncoding::Unicode ? Collation::For(language) : std::shared_ptr<const Collation>();
  // Within the same encoding the texts are copied unchanged; only a change of encoding converts
  // them.
  const bool convert = encoding != DictionaryEncoding(dic);
  if (convert && encoding == TextEncoding::Windows1250) {
    if (std::string refusal = Windows1250Refusal(dic); !refusal.empty()) throw ConversionRefused(std::move(refusal));
  }
  const auto text = [convert, encoding](std::string_view t) {
    if (!convert) return std::string(t);
    // The dereference is reached for Windows-1250 only after Windows1250Refusal found no character
    // outside the code page.
    return encoding == TextEncoding::Unicode ? Cp1250ToUtf8(t) : *Utf8ToCp1250(t);
  };
  DictionaryParts parts;
  parts.Order = order;
  parts.Title = text(dic.Title());
  parts.Info = dic.Info();
  parts.FileName = dic.FileName();
  parts.Packed = dic.Packed();
  // Text bytes are reserved ahead only when the texts are copied unchanged, since conversion
  // changes their lengths.
  parts.Entries.reserve(dic.Entries().size(), convert ? 0 : dic.Entries().TextBytes());
  for (const EntryRef entry : dic.Entries()) parts.Entries.emplace_back(text(entry.Word), text(entry.Description));
  EntryList& words = parts.Entries;
  // SortedOrder returns an empty order when the words are in order already; the identity
  // permutation is then built, so that InverseOrder and PermuteWords get a full one.
  if (from.empty()) from = order ? SortedOrder(words, *order) : SortedOrder(words);
  if (from.empty()) {  // in order already
    from.resize(words.size());
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint32_t>(i);
  }
  // The inverse is taken before PermuteWords consumes `from`.
  std::vector<std::uint32_t> inverse = InverseOrder(from, words.size());
  PermuteWords(words, std::move(from));
  // Setting SortedSamples stops the constructor from sorting, so a caller's `from` order stands;
  // for Windows-1250 an empty set is passed, and the constructor builds the samples itself.
  parts.SortedSamples = order ? BuildKeySamples(words, *order) : KeySamples();
  Dictionary next(std::move(parts));
  // `back` is written only after the construction has succeeded.
  if (back != nullptr) *back = std::move(inverse);
  return next;
}

Dictionary InUnicode(const Dictionary& dic, std::string_view language) {
  return ReorderedCopy(dic, TextEncoding::Unicode, language);
}

} // namespace lexarion
