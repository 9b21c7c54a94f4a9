#include "model/encoding.h"

#include <cstdint>
#include <vector>

#include "model/codepage.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

constexpr std::size_t kNamedEntries = 10;

} // namespace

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
  if (!dic.DicCollation) return std::string();
  std::vector<std::string> named;
  std::size_t more = 0;
  const auto note = [&](std::string what) {
    if (named.size() < kNamedEntries) {
      named.push_back(std::move(what));
    } else {
      ++more;
    }
  };
  if (const std::string c = FirstCharacterOutsideCp1250(dic.DicTitle); !c.empty()) {
    note("the title \"" + dic.DicTitle + "\" (" + QuotedCharacter(c) + ")");
  }
  for (const TWord& entry : dic.Words) {
    std::string c = FirstCharacterOutsideCp1250(entry.Word);
    if (c.empty()) c = FirstCharacterOutsideCp1250(entry.Description);
    if (!c.empty()) note("\"" + entry.Word + "\" (" + QuotedCharacter(c) + ")");
  }
  if (named.empty()) return std::string();
  std::string message = "Windows-1250 cannot hold every character of this dictionary, so it stays Unicode:";
  for (const std::string& what : named) message += "\n" + what;
  if (more > 0) message += "\nand " + std::to_string(more) + " more.";
  return message;
}

std::vector<std::uint32_t> ChangeOrder(Dictionary& dic, TextEncoding encoding, std::string_view language,
                                       std::vector<std::uint32_t> from) {
  std::shared_ptr<const Collation> order =
      encoding == TextEncoding::Unicode ? Collation::For(language) : std::shared_ptr<const Collation>();
  const bool convert = encoding != DictionaryEncoding(dic);
  if (convert && encoding == TextEncoding::Windows1250) {
    if (std::string refusal = Windows1250Refusal(dic); !refusal.empty()) throw ConversionRefused(std::move(refusal));
  }
  // Everything is made aside; the dictionary changes only once nothing can fail any more.
  Dictionary next;
  next.DicCollation = order;
  if (convert) {
    const auto text = [encoding](const std::string& t) {
      return encoding == TextEncoding::Unicode ? Cp1250ToUtf8(t) : *Utf8ToCp1250(t);
    };
    next.DicTitle = text(dic.DicTitle);
    next.Words.reserve(dic.Words.size());
    for (const TWord& entry : dic.Words) next.Words.push_back({text(entry.Word), text(entry.Description)});
  }
  const TWordList& words = convert ? next.Words : dic.Words;
  if (from.empty()) from = order ? SortedOrder(words, *order) : SortedOrder(words);
  if (from.empty()) {  // in order already
    from.resize(words.size());
    for (std::size_t i = 0; i < from.size(); ++i) from[i] = static_cast<std::uint32_t>(i);
  }
  // `from` must be a permutation: each position once.
  if (from.size() != words.size()) throw std::invalid_argument("The order does not fit the word list.");
  std::vector<std::uint32_t> back(from.size(), UINT32_MAX);
  for (std::size_t i = 0; i < from.size(); ++i) {
    if (from[i] >= back.size() || back[from[i]] != UINT32_MAX) {
      throw std::invalid_argument("The order does not fit the word list.");
    }
    back[from[i]] = static_cast<std::uint32_t>(i);
  }
  if (!convert) {
    // The entries move in place; should the index fail to build, they move back.
    next.DicTitle = dic.DicTitle;
    next.Words = std::move(dic.Words);
    bool moved = false;
    try {
      PermuteWords(next.Words, from);
      moved = true;
      RebuildIndex(next);
    } catch (...) {
      if (moved) PermuteWords(next.Words, back);
      dic.Words = std::move(next.Words);
      throw;
    }
  } else {
    PermuteWords(next.Words, from);
    RebuildIndex(next);
  }
  dic.Words = std::move(next.Words);
  dic.DicTitle = std::move(next.DicTitle);
  dic.DicCollation = std::move(next.DicCollation);
  dic.FirstIndex = next.FirstIndex;
  dic.Samples = std::move(next.Samples);
  return back;
}

void ConvertToUnicode(Dictionary& dic, std::string_view language) {
  ChangeOrder(dic, TextEncoding::Unicode, language, {});
}

std::string ConvertToWindows1250(Dictionary& dic) {
  try {
    ChangeOrder(dic, TextEncoding::Windows1250, {}, {});
  } catch (const ConversionRefused& refused) {
    return refused.what();
  }
  return std::string();
}

} // namespace lexarion
