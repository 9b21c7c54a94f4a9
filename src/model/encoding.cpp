#include "model/encoding.h"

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

void ConvertToUnicode(Dictionary& dic, std::string_view language) {
  auto order = Collation::For(language);
  if (!dic.DicCollation) {
    dic.DicTitle = Cp1250ToUtf8(dic.DicTitle);
    for (TWord& entry : dic.Words) {
      entry.Word = Cp1250ToUtf8(entry.Word);
      entry.Description = Cp1250ToUtf8(entry.Description);
    }
  }
  dic.DicCollation = std::move(order);
  SortDictionary(dic);
}

std::string ConvertToWindows1250(Dictionary& dic) {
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
  if (!named.empty()) {
    std::string message = "Windows-1250 cannot hold every character of this dictionary, so it stays Unicode:";
    for (const std::string& what : named) message += "\n" + what;
    if (more > 0) message += "\nand " + std::to_string(more) + " more.";
    return message;
  }
  dic.DicTitle = *Utf8ToCp1250(dic.DicTitle);
  for (TWord& entry : dic.Words) {
    entry.Word = *Utf8ToCp1250(entry.Word);
    entry.Description = *Utf8ToCp1250(entry.Description);
  }
  dic.DicCollation.reset();
  SortDictionary(dic);
  return std::string();
}

} // namespace lexarion
