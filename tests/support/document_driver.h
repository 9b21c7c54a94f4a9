#pragma once
// Random walks through the document's edits, for the property test and the fuzzer: every edit
// kind, undo, redo and saves, with the state after each step checked against snapshots of the
// states the history passed through.

#include <cstddef>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/document.h"
#include "model/collation.h"
#include "model/lookup.h"
#include "support/dictionary_builder.h"

namespace lexarion::testing {

class DriverFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline void Require(bool ok, const std::string& what) {
  if (!ok) throw DriverFailure(what);
}

struct Snapshot {
  EntryList words;
  std::string title;
  TextEncoding encoding;
  std::string language;
  DictionaryInfo info;
  friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

inline Snapshot Take(const Dictionary& dic) {
  return {dic.Entries(), dic.Title(), DictionaryEncoding(dic), DictionaryLanguage(dic), dic.Info()};
}

// The order is kept and the index exact: every headword is found where it stands, and other
// texts where a freshly built index puts them (through key samples that single insertions and
// removals keep working rather than rebuilt).
// With `repeats`, a headword may stand more than once (as a Windows-1250 file may hold it); a
// lookup finds the first. `Lookups::Some` looks up only the first, middle and last headwords
// (with an exact index, the lookup of the rest adds little after every step of a walk).
enum class Lookups { Every, Some };
inline void CheckIndex(const Dictionary& dic, const std::vector<std::string>& probes, bool repeats = false,
                       Lookups lookups = Lookups::Every) {
  const Collation* order = dic.Order().get();
  DictionaryParts parts;  // indexed afresh, in the order they stand
  parts.Entries = dic.Entries();
  parts.Order = dic.Order();
  parts.SortedSamples = order ? BuildKeySamples(parts.Entries, *order) : KeySamples();
  const Dictionary rebuilt(std::move(parts));
  Require(rebuilt.Index() == dic.Index(), "the first-letter index is exact");
  for (const std::string& probe : probes) Require(FindWord(dic, probe) == FindWord(rebuilt, probe), "the index works");
  std::size_t first = 0;  // of the entries with this headword
  for (std::size_t i = 0; i < dic.Entries().size(); ++i) {
    if (i > 0) {
      const int c = order ? CompareWordOrder(dic.Entries()[i - 1].Word, dic.Entries()[i].Word, *order)
                          : CompareWordOrder(dic.Entries()[i - 1].Word, dic.Entries()[i].Word);
      Require(c < 0 || (repeats && c == 0), "ordered, each headword once");
      if (c < 0) first = i;
    }
    const std::size_t n = dic.Entries().size();
    if (lookups == Lookups::Some && i != 0 && i != n / 2 && i + 1 != n) continue;
    Require(FindWord(dic, dic.Entries()[i].Word) == static_cast<int>(first), "each headword is found at its place");
  }
}

// The edits of an import of `fresh` into `dic`: the new headwords inserted in blocks at their
// places, then the descriptions `describe` gives to entries that were there (nothing: left).
inline EditList ImportList(const Dictionary& dic, const EntryList& fresh,
                           const std::function<std::optional<std::string>()>& describe) {
  Document merging{Dictionary(dic)};  // where the new words go, and which stay apart
  const Dictionary& merged = merging.Dic();
  std::vector<bool> added(dic.Entries().size(), false);
  for (const Entry& w : fresh) {
    const int r = FindWord(merged, w.Word);
    if (r >= 0) continue;
    AddEntry(merging, static_cast<std::size_t>(-r - 1), w.Word, w.Description);
    added.insert(added.begin() + (-r - 1), true);
  }
  InsertEntries insert;
  SetDescriptions described;
  for (std::size_t i = 0; i < merged.Entries().size(); ++i) {
    if (added[i]) {
      if (!insert.Ranges.empty() && insert.Ranges.back().First + insert.Ranges.back().Count == i) {
        ++insert.Ranges.back().Count;
      } else {
        insert.Ranges.push_back({i, 1});
      }
      insert.Entries.push_back(merged.Entries()[i]);
    } else if (std::optional<std::string> text = describe()) {
      described.Positions.push_back(i);
      described.Texts.push_back(std::move(*text));
    }
  }
  EditList list;
  if (!insert.Entries.empty()) list.Steps.push_back({std::move(insert)});
  if (!described.Positions.empty()) list.Steps.push_back({std::move(described)});
  return list;
}

// Runs `steps` random operations chosen by `next` (any numbers; the fuzzer's bytes) on a
// document over `start`, checking it after each; then undoes everything and redoes it.
inline void DriveDocument(Dictionary start, std::size_t steps, const std::function<unsigned()>& next) {
  Document doc(std::move(start));
  std::vector<Snapshot> at{Take(doc.Dic())};  // the state after each number of done steps
  std::optional<std::size_t> saved = 0;
  const auto pick = [&](std::size_t n) { return n == 0 ? 0 : next() % n; };
  const std::vector<std::string> latin = {"a", "b", "c", "\xE1", "\xC1", "ch"};  // Windows-1250 bytes
  const std::vector<std::string> unicode = {"a", "B", "č", "ch", "ß", "ss", "ſ", "Ж", "日"};
  const auto word = [&] {
    const auto& letters = DictionaryEncoding(doc.Dic()) == TextEncoding::Unicode ? unicode : latin;
    std::string w;
    for (std::size_t n = 1 + pick(3); n > 0; --n) w += letters[pick(letters.size())];
    return w;
  };
  const auto check = [&](const char* what, Lookups lookups = Lookups::Some) {
    if (lookups == Lookups::Every) {
      CheckIndex(doc.Dic(), {word(), word(), word()}, false, lookups);
    } else {
      CheckIndex(doc.Dic(), {word()}, false, lookups);
    }
    Require(doc.DoneSteps() < at.size(), std::string(what) + ": a snapshot for every state");
    Require(Take(doc.Dic()) == at[doc.DoneSteps()], std::string(what) + ": the state the history says");
    Require(doc.Modified() == (saved != doc.DoneSteps()), std::string(what) + ": Modified follows the saved state");
  };
  // After an edit: a new step replaces what could be redone, or typing joined the last one.
  const auto record = [&](std::size_t doneBefore) {
    if (doc.DoneSteps() > doneBefore) {
      at.resize(doc.DoneSteps());
      if (saved && *saved >= doc.DoneSteps()) saved.reset();
    }
    at.resize(doc.DoneSteps() + 1);
    at[doc.DoneSteps()] = Take(doc.Dic());
  };
  for (std::size_t s = 0; s < steps; ++s) {
    const Dictionary& dic = doc.Dic();
    const std::size_t n = dic.Entries().size();
    const std::size_t before = doc.DoneSteps();
    switch (pick(11)) {
      case 0: {  // add a word
        const std::string w = word();
        const int r = FindWord(dic, w);
        if (r >= 0) break;
        doc.Apply({InsertEntries{{{static_cast<std::size_t>(-r - 1), 1}}, {{w, ""}}}}, {StepName::Kind::Add, w, 1});
        record(before);
        break;
      }
      case 1: {  // delete some ranges
        if (n == 0) break;
        RemoveEntries remove;
        for (std::size_t i = pick(n); i < n; i += 1 + pick(4)) {
          const std::size_t count = 1 + pick(std::min<std::size_t>(3, n - i));
          remove.Ranges.push_back({i, count});
          i += count;
        }
        doc.Apply({std::move(remove)}, {StepName::Kind::Delete, {}, 0});
        record(before);
        break;
      }
      case 2:
      case 3: {  // type into a description, often the same entry again
        if (n == 0) break;
        const std::size_t i = pick(2) ? pick(n) : 0;
        doc.SetDescription(i, std::string(dic.Entries()[i].Description) + word());
        if (doc.DoneSteps() == before && saved == before) throw DriverFailure("typing joined the saved state");
        record(before);
        break;
      }
      case 4:
        if (pick(2) == 0) {
          doc.Apply({SetTitle{word()}}, {StepName::Kind::Title, {}, 0});
        } else {
          doc.Apply({SetInfo{{word(), word(), {}, word()}}}, {StepName::Kind::Properties, {}, 0});
        }
        record(before);
        break;
      case 5: {  // another encoding or language
        const bool unicode = DictionaryEncoding(dic) == TextEncoding::Unicode;
        const char* languages[] = {"", "cs", "de"};
        const bool toWindows = unicode && pick(3) == 0;
        try {
          doc.Apply({Reorder{toWindows ? TextEncoding::Windows1250 : TextEncoding::Unicode, languages[pick(3)], {}}},
                    {StepName::Kind::Language, {}, 0});
        } catch (const std::runtime_error&) {
          Require(toWindows, "only Windows-1250 refuses");  // what it cannot hold stays Unicode
          break;
        }
        record(before);
        break;
      }
      case 6: {  // an import: new entries in blocks and descriptions of existing ones
        EntryList fresh;
        for (std::size_t k = 1 + pick(4); k > 0; --k) fresh.push_back({word(), word()});
        EditList list = ImportList(dic, fresh, [&]() -> std::optional<std::string> {
          if (pick(3) != 0) return std::nullopt;
          return "imported " + word();
        });
        doc.Apply({std::move(list)}, {StepName::Kind::Import, {}, 0});
        record(before);
        break;
      }
      case 7:
        doc.Undo();
        break;
      case 8:
        doc.Redo();
        break;
      case 9:
        doc.CloseStep();
        break;
      case 10:
        doc.MarkSaved();
        saved = doc.DoneSteps();
        break;
    }
    check("after a step");
  }
  const std::size_t last = doc.DoneSteps() + (at.size() - 1 - doc.DoneSteps());
  while (doc.CanUndo()) doc.Undo();
  check("undone", Lookups::Every);
  Require(Take(doc.Dic()) == at.front(), "undo all gives the original");
  while (doc.CanRedo()) doc.Redo();
  check("redone", Lookups::Every);
  Require(doc.DoneSteps() == last && Take(doc.Dic()) == at.back(), "redo all gives the last state");
}

} // namespace lexarion::testing
