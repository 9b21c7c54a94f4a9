/*
 * Tests the dictionary commands against a Document. Each command that changes something records
 * exactly one named undo step, and undoing it restores the entries, title, info, language and
 * encoding. A command with nothing to do records no step and leaves the document unmodified. Two
 * fixtures hold the same small dictionary, one in Windows-1250 with no collation and one in
 * Unicode with a collation, so headword positions and UTF-8 step names are checked in both
 * encodings. Typing in one entry's description stays one step until CloseStep, and an import
 * bundles conversion, title, info and entries into one step that is rolled back whole when it
 * throws.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/dictionary_commands.h"
#include "commands/import_command.h"
#include "model/collation.h"
#include "support/dictionary_builder.h"

namespace lexarion {
namespace {

using testing::MakeDictionary;

// A null collation makes a Windows-1250 dictionary. The positions asserted below show its
// byte-valued headword sorted after "dog", at index 2.
Dictionary Windows1250() { return MakeDictionary({{"cat", "a cat"}, {"dog", ""}, {"\xE8" "aj", "tea"}}, nullptr, "Pets"); }
// The language goes to Collation::For, and the default empty language is the one the import tests
// call root. The UTF-8 headword sorts between "cat" and "dog" here, at index 1, so the same word
// lands at different indexes in the two fixtures.
Dictionary Unicode(const std::string& language = "") {
  return MakeDictionary({{"cat", "a cat"}, {"\xC4\x8D" "aj", "tea"}, {"dog", ""}}, Collation::For(language), "Pets");
}

// AddWord returns the index it inserted at, or nullopt for an empty or already present headword.
// Windows-1250 row: "cow" goes between "cat" and "dog", giving 1; the byte-valued "\xE8" "ep" goes
// after the byte-valued entry at 2, giving 3, while its step name is still its UTF-8 form.
TEST(AddWord, TakesItsPlaceAsOneStepNamedInUtf8) {
  struct Row {
    const char* name;
    Dictionary dic;
    std::string headword;
    // nullopt means the command must refuse, leaving no step.
    std::optional<std::size_t> position;
    // Always UTF-8, whatever encoding the dictionary holds.
    std::string stepName;
  };
  const Row rows[] = {
      {"new", Windows1250(), "cow", 1, "cow"},
      {"windows-1250 text", Windows1250(), "\xE8" "ep", 3, "\xC4\x8D" "ep"},
      {"unicode text", Unicode(), "\xC4\x8D" "ep", 2, "\xC4\x8D" "ep"},
      {"there already", Windows1250(), "dog", std::nullopt, ""},
      {"empty", Windows1250(), "", std::nullopt, ""},
  };
  for (const Row& row : rows) {
    // Rows are const, so the dictionary is copied explicitly and each row starts from an untouched
    // fixture.
    Document doc(Dictionary(row.dic));
    EXPECT_EQ(AddWord(doc, row.headword), row.position) << row.name;
    if (!row.position) {
      EXPECT_EQ(doc.Steps(), 0u) << row.name;
      EXPECT_EQ(doc.Dic().Entries(), row.dic.Entries()) << row.name;
      continue;
    }
    // A new entry always starts with an empty description.
    EXPECT_EQ(doc.Dic().Entries()[*row.position], (Entry{row.headword, ""})) << row.name;
    // ASSERT stops the row here, because the next lines dereference UndoName.
    ASSERT_EQ(doc.Steps(), 1u) << row.name;
    EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Add) << row.name;
    EXPECT_EQ(doc.UndoName()->Headword, row.stepName) << row.name;
  }
}

// The stored form uses a single CR per line break, so LF and CRLF both become CR, and trailing
// breaks and spaces are removed. Tabs, the byte 0xA0 and leading spaces survive. Example:
// "one\r\ntwo\r\n\r\n" gives "one\rtwo". An empty middle line in "a\n\nb" stays as "a\r\rb".
TEST(Describe, StoresSingleCrLinesWithoutTrailingBreaksOrSpaces) {
  struct Row {
    std::string editor;
    std::string stored;
  };
  const std::vector<Row> rows = {
      {"abc \n", "abc"},
      {"one\ntwo", "one\rtwo"},
      {"one\r\ntwo\r\n\r\n", "one\rtwo"},
      {"a\n\nb", "a\r\rb"},
      {" \n \n", ""},
      {"", ""},
      {"tab\t", "tab\t"},
      {"nbsp\xA0", "nbsp\xA0"},
      {" lead", " lead"},
  };
  // Describe must store exactly what NormaliseDescription returns, so the row is checked both
  // ways.
  for (const auto& row : rows) {
    EXPECT_EQ(NormaliseDescription(row.editor), row.stored) << row.editor;
    Document doc(Windows1250());
    Describe(doc, 0, row.editor);
    EXPECT_EQ(doc.Dic().Entries()[0].Description, row.stored) << row.editor;
  }
}

// Successive Describe calls on one entry merge into one Description step named for its headword in
// UTF-8. The undo below returns "tea\rhot", the normalised last text of the first step, rather
// than the text from before the typing.
TEST(Describe, TypingInOneEntryIsOneStepNamedForIt) {
  Document doc(Windows1250());
  for (const char* typed : {"t", "te", "tea\n", "tea\nhot"}) Describe(doc, 2, typed);
  ASSERT_EQ(doc.Steps(), 1u);
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Description);
  EXPECT_EQ(doc.UndoName()->Headword, "\xC4\x8D" "aj");
  // CloseStep ends the merge, so the next Describe starts a second step.
  doc.CloseStep();
  Describe(doc, 2, "cold");
  EXPECT_EQ(doc.Steps(), 2u);
  doc.Undo();
  EXPECT_EQ(doc.Dic().Entries()[2].Description, "tea\rhot");
}

// A command with nothing to do leaves no step and the dictionary unmodified.
TEST(DictionaryCommands, NothingToDoMakesNoStep) {
  struct Row {
    const char* name;
    Dictionary dic;
    // Each command returns whether it changed anything. DeleteRanges returns a count, turned into
    // a bool with > 0.
    std::function<bool(Document&)> command;
  };
  DictionaryInfo info;
  info.Author = "Ann";
  Dictionary withInfo = Windows1250();
  // The fixture is given the same info that SetProperties then sets, so that call has nothing to
  // do.
  testing::ChangeParts(withInfo, [&](DictionaryParts& parts) { parts.Info = info; });
  // On a Windows-1250 dictionary, SetLanguage refuses; OrderBy in the next test does set the
  // language on one. A range with count 0 deletes nothing.
  const Row rows[] = {
      {"same title", Windows1250(), [](Document& doc) { return Retitle(doc, "Pets"); }},
      {"same properties", withInfo, [&](Document& doc) { return SetProperties(doc, info); }},
      {"unicode to unicode", Unicode(), [](Document& doc) { return ConvertToUnicode(doc); }},
      {"language of windows-1250", Windows1250(), [](Document& doc) { return SetLanguage(doc, "cs"); }},
      {"same language", Unicode("cs"), [](Document& doc) { return SetLanguage(doc, "cs"); }},
      {"no ranges", Windows1250(), [](Document& doc) { return DeleteRanges(doc, {}) > 0; }},
      {"empty ranges", Windows1250(), [](Document& doc) { return DeleteRanges(doc, {{1, 0}}) > 0; }},
  };
  for (const Row& row : rows) {
    Document doc(Dictionary(row.dic));
    // Modified must stay false as well as Steps staying 0, so a refusal cannot dirty the document.
    EXPECT_FALSE(row.command(doc)) << row.name;
    EXPECT_EQ(doc.Steps(), 0u) << row.name;
    EXPECT_FALSE(doc.Modified()) << row.name;
  }
}

// A command that changes the dictionary is one step with its name, and its undo gives back the
// dictionary as it was.
TEST(DictionaryCommands, EachIsOneNamedStepThatUndoes) {
  struct Row {
    const char* name;
    Dictionary dic;
    std::function<void(Document&)> command;
    StepName::Kind kind;
    // The Count in the step name. Only the delete row counts entries, here 2; the other commands
    // give 0.
    std::size_t count;
    // This checks that the command took effect before the undo is tested.
    std::function<bool(const Dictionary&)> done;
  };
  DictionaryInfo info;
  info.Website = "https://example.org";
  const Row rows[] = {
      {"retitle", Windows1250(), [](Document& doc) { EXPECT_TRUE(Retitle(doc, "Animals")); },
       StepName::Kind::Title, 0, [](const Dictionary& dic) { return dic.Title() == "Animals"; }},
      {"properties", Windows1250(), [&](Document& doc) { EXPECT_TRUE(SetProperties(doc, info)); },
       StepName::Kind::Properties, 0, [&](const Dictionary& dic) { return dic.Info() == info; }},
      {"convert", Windows1250(), [](Document& doc) { EXPECT_TRUE(ConvertToUnicode(doc)); },
       StepName::Kind::ConvertToUnicode, 0,
       [](const Dictionary& dic) { return DictionaryEncoding(dic) == TextEncoding::Unicode && dic.Title() == "Pets"; }},
      {"language", Unicode(), [](Document& doc) { EXPECT_TRUE(SetLanguage(doc, "cs")); }, StepName::Kind::Language, 0,
       [](const Dictionary& dic) { return DictionaryLanguage(dic) == "cs"; }},
      {"order a windows-1250 one", Windows1250(), [](Document& doc) { OrderBy(doc, "de"); }, StepName::Kind::Language,
       0, [](const Dictionary& dic) { return DictionaryLanguage(dic) == "de"; }},
      {"delete", Windows1250(), [](Document& doc) { EXPECT_EQ(DeleteRanges(doc, {{0, 1}, {2, 1}}), 2u); },
       StepName::Kind::Delete, 2, [](const Dictionary& dic) { return dic.Entries() == EntryList{{"dog", ""}}; }},
  };
  for (const Row& row : rows) {
    Document doc(Dictionary(row.dic));
    row.command(doc);
    EXPECT_TRUE(row.done(doc.Dic())) << row.name;
    ASSERT_EQ(doc.Steps(), 1u) << row.name;
    EXPECT_EQ(doc.UndoName()->kind, row.kind) << row.name;
    EXPECT_EQ(doc.UndoName()->Count, row.count) << row.name;
    // After the undo every part must equal the fixture again, and Modified must be false because
    // the state is the loaded one.
    doc.Undo();
    EXPECT_EQ(doc.Dic().Entries(), row.dic.Entries()) << row.name;
    EXPECT_EQ(doc.Dic().Title(), row.dic.Title()) << row.name;
    EXPECT_EQ(doc.Dic().Info(), row.dic.Info()) << row.name;
    EXPECT_EQ(DictionaryLanguage(doc.Dic()), DictionaryLanguage(row.dic)) << row.name;
    EXPECT_EQ(DictionaryEncoding(doc.Dic()), DictionaryEncoding(row.dic)) << row.name;
    EXPECT_FALSE(doc.Modified()) << row.name;
  }
}

// With ToUnicode, the UTF-8 headword is placed after conversion. Under Replace the existing "cat"
// gets "kitten", so the counts are Added 2 and Replaced 1, and the step Count is their sum, 3.
TEST(ApplyImport, ConversionTitleInfoAndEntriesAreOneStepNamedForTheEntries) {
  Document doc(MakeDictionary({{"cat", "a cat"}}));
  ImportChanges changes;
  changes.ToUnicode = true;
  changes.Title = "Tiere";
  changes.Info.Author = "Ann";
  changes.Entries = {{"\xC4\x8D" "aj", "tea"}, {"cat", "kitten"}, {"cow", ""}};
  changes.Policy = DuplicatePolicy::Replace;
  ImportCounts counts;
  EXPECT_TRUE(ApplyImport(doc, changes, counts));
  EXPECT_EQ(counts.Added, 2u);
  EXPECT_EQ(counts.Replaced, 1u);
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"\xC4\x8D" "aj", "tea"}, {"cat", "kitten"}, {"cow", ""}}));
  EXPECT_EQ(doc.Dic().Title(), "Tiere");
  EXPECT_EQ(doc.Dic().Info().Author, "Ann");
  ASSERT_EQ(doc.Steps(), 1u);
  EXPECT_EQ(doc.UndoName()->kind, StepName::Kind::Import);
  EXPECT_EQ(doc.UndoName()->Count, 3u);
  doc.Undo();
  // The one undo takes back the conversion too, not only the entries, title and info.
  EXPECT_EQ(DictionaryEncoding(doc.Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(doc.Dic().Entries(), (EntryList{{"cat", "a cat"}}));
  EXPECT_TRUE(doc.Dic().Title().empty());
  EXPECT_TRUE(doc.Dic().Info().Empty());

  // The info goes only to a dictionary without any.
  doc.Redo();
  // After the redo the dictionary already has info, so info-only changes do nothing: the call
  // returns false, the info is unchanged and no second step appears.
  ImportChanges more;
  more.Info.Author = "Bob";
  ImportCounts none;
  EXPECT_FALSE(ApplyImport(doc, more, none));
  EXPECT_EQ(doc.Dic().Info().Author, "Ann");
  EXPECT_EQ(doc.Steps(), 1u);
}

// The second line has an empty headword, so ApplyImport throws after the conversion, title and
// first line were under way. Everything must come back: encoding, entries and title restored, no
// step, and not modified.
TEST(ApplyImport, AFailureTakesBackWhatWentBefore) {
  const Dictionary before = MakeDictionary({{"cat", "a cat"}}, nullptr, "Pets");
  Document doc{Dictionary(before)};
  ImportChanges changes;
  changes.ToUnicode = true;
  changes.Title = "Tiere";
  changes.Entries = {{"cow", ""}, {"", "no headword"}};
  ImportCounts counts;
  EXPECT_ANY_THROW(ApplyImport(doc, changes, counts));
  EXPECT_EQ(DictionaryEncoding(doc.Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(doc.Dic().Entries(), before.Entries());
  EXPECT_EQ(doc.Dic().Title(), "Pets");
  EXPECT_EQ(doc.Steps(), 0u);
  EXPECT_FALSE(doc.Modified());
}

} // namespace
} // namespace lexarion
