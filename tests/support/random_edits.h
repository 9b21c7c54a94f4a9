#pragma once
// One random command on a document, as a user would give it: add a word, delete some, type
// into a description, retitle, change the order or encoding, import a few entries, undo, redo;
// and, as a file may bring them, entries beside one with the same headword or its case twin.
// The same generator state gives the same commands on the same document.

#include <random>
#include <string>
#include <vector>

#include "document/document.h"
#include "model/lookup.h"
#include "support/document_driver.h"

namespace lexarion::testing {

inline void ApplyRandomEdit(Document& doc, std::mt19937& rng) {
  const auto pick = [&rng](std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(rng() % n); };
  const bool unicode = DictionaryEncoding(doc.Dic()) == TextEncoding::Unicode;
  const std::vector<std::string> latin = {"a", "b", "c", "\xE1", "\xC1", "ch", "z"};  // Windows-1250 bytes
  const std::vector<std::string> wide = {"a", "B", "č", "ch", "ß", "Ж", "日", "z"};
  const auto word = [&] {
    const auto& letters = unicode ? wide : latin;
    std::string w;
    for (std::size_t n = 1 + pick(4); n > 0; --n) w += letters[pick(letters.size())];
    return w;
  };
  const Dictionary& dic = doc.Dic();
  const std::size_t n = dic.Entries().size();
  switch (pick(13)) {
    case 0:
    case 1: {
      const std::string w = word();
      const int r = FindWord(dic, w);
      if (r < 0) doc.Apply({InsertEntries{{{static_cast<std::size_t>(-r - 1), 1}}, {{w, word()}}}}, {StepName::Kind::Add, w, 1});
      break;
    }
    case 2: {
      if (n == 0) break;
      RemoveEntries remove;
      for (std::size_t i = pick(n); i < n; i += 1 + pick(6)) {
        const std::size_t count = 1 + pick(std::min<std::size_t>(2, n - i));
        remove.Ranges.push_back({i, count});
        i += count;
      }
      doc.Apply({std::move(remove)}, {StepName::Kind::Delete, {}, 0});
      break;
    }
    case 3:
    case 4:
    case 5: {
      if (n == 0) break;
      const std::size_t i = pick(3) == 0 ? pick(n) : n / 2;
      doc.SetDescription(i, std::string(dic.Entries()[i].Description) + word());
      break;
    }
    case 6:
      doc.Apply({SetTitle{word()}}, {StepName::Kind::Title, {}, 0});
      break;
    case 7: {
      if (pick(4) != 0) break;  // rare, as in use
      const char* languages[] = {"", "cs", "de"};
      try {
        doc.Apply({Reorder{unicode && pick(2) == 0 ? TextEncoding::Windows1250 : TextEncoding::Unicode,
                           languages[pick(3)], {}}},
                  {StepName::Kind::Language, {}, 0});
      } catch (const std::runtime_error&) {  // Windows-1250 cannot hold it: stays as it is
      }
      break;
    }
    case 8: {  // an import: new entries in blocks, some descriptions replaced
      EntryList fresh;
      for (std::size_t k = 1 + pick(5); k > 0; --k) fresh.push_back({word(), "new " + word()});
      EditList list = ImportList(dic, fresh, [&]() -> std::optional<std::string> {
        if (pick(4) != 0) return std::nullopt;
        return "imported " + word();
      });
      doc.Apply({std::move(list)}, {StepName::Kind::Import, {}, 0});
      break;
    }
    case 9:
      doc.Undo();
      break;
    case 10:
      doc.Redo();
      break;
    case 11:
      doc.CloseStep();
      break;
    case 12: {  // a repeated headword beside one there, the same or with its first letter's case changed
      if (n == 0) break;
      const std::size_t i = pick(n);
      std::string w(dic.Entries()[i].Word);
      if (pick(2) == 0 && w[0] >= 'a' && w[0] <= 'z') w[0] = static_cast<char>(w[0] - 'a' + 'A');
      const std::string text = pick(2) == 0 ? std::string(dic.Entries()[i].Description) : word();
      doc.Apply({InsertEntries{{{i + pick(2), 1}}, {{w, text}}}}, {StepName::Kind::Add, w, 1});
      break;
    }
  }
}

} // namespace lexarion::testing
