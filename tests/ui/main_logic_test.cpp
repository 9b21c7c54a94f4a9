/*
 * Tests the main window's helpers that need no window: CaptionText for the title bar,
 * RefreshTarget for which entry a lookup shows, ConfirmAdd for the order of the questions before a
 * word is added, and the conversions between QString and the stored bytes. Each test runs a table
 * of rows and names the failing row in its message.
 */
#include <gtest/gtest.h>

#include <QString>

#include <vector>

#include "ui/main/main_logic.h"
#include "ui/support/qt_text.h"

namespace lexarion {
namespace {

TEST(CaptionText, FollowsFileAndTitle) {
  struct Row {
    const char* fileName;
    const char* title;
    QString caption;
  };
  // An empty file name gives the bare program name even with a title; otherwise a title wins over
  // the file's last path component.
  const std::vector<Row> rows = {
      {"", "", QStringLiteral("Lexarion")},
      {"", "English-German", QStringLiteral("Lexarion")},
      {"/home/me/en-de.dic", "", QStringLiteral("en-de.dic - Lexarion")},
      {"/home/me/en-de.dic", "English-German", QStringLiteral("English-German - Lexarion")},
      {"words.dic", "", QStringLiteral("words.dic - Lexarion")},
      // File names are the system's UTF-8, titles Windows-1250 (0xE8 is c with caron).
      {"/tmp/\xC4\x8D" "esky.dic", "", QStringLiteral(u"\u010Desky.dic - Lexarion")},
      {"/tmp/x.dic", "\xE8" "esky", QStringLiteral(u"\u010Desky - Lexarion")},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(CaptionText(row.fileName, row.title), row.caption) << row.fileName << " / " << row.title;
  }
}

TEST(RefreshTarget, ShowsTheFollowingEntryUnlessAtTheStartOrAlreadyShown) {
  // Three headwords already in order, so insertion positions 0 to 3 are the four gaps around them.
  const EntryList words = {{"apple", ""}, {"kiwi", ""}, {"zebra", ""}};
  struct Row {
    int insertionPosition;
    const char* shown;
    std::optional<int> target;
  };
  const std::vector<Row> rows = {
      {1, "", 1},            // 'b' -> kiwi
      {2, "", 2},            // 'kiwis' -> zebra
      {3, "", 2},            // 'zz' -> the last entry
      {3, "zebra", std::nullopt},
      {0, "", std::nullopt}, // before every entry
  };
  // The second argument is -position - 1, the form a search that finds no match returns, so
  // position 1 goes in as -2. Position 1 shows kiwi, position 3 past the end shows the last entry,
  // and nothing is shown at position 0 or when the target is already shown.
  for (const auto& row : rows) {
    EXPECT_EQ(RefreshTarget(words, -row.insertionPosition - 1, row.shown), row.target)
        << row.insertionPosition << " " << row.shown;
  }
  // With one entry a text after it shows nothing, and an empty list shows nothing.
  EXPECT_EQ(RefreshTarget({{"only", ""}}, -2, ""), std::nullopt);
  EXPECT_EQ(RefreshTarget({}, -1, ""), std::nullopt);
}

TEST(ConfirmAdd, AsksInTheOrderOfTheOptions) {
  using Q = AddQuestion;
  struct Row {
    bool addPrompt, modifyPrompt, modified;
    std::vector<bool> answers;
    std::vector<Q> asked;
    bool added;
  };
  // With the add prompt on only AddNewWord is asked. With it off, ModifyDictionary comes first
  // when the modify prompt is on and the dictionary unmodified, and a refusal there falls back to
  // AddNewWord; with both off, or already modified, nothing is asked.
  const std::vector<Row> rows = {
      {false, true, false, {true}, {Q::ModifyDictionary}, true},
      {false, true, false, {false, true}, {Q::ModifyDictionary, Q::AddNewWord}, true},
      {false, true, false, {false, false}, {Q::ModifyDictionary, Q::AddNewWord}, false},
      {true, true, false, {true}, {Q::AddNewWord}, true},
      {true, true, false, {false}, {Q::AddNewWord}, false},
      {true, false, true, {true}, {Q::AddNewWord}, true},
      {false, true, true, {}, {}, true},
      {false, false, false, {}, {}, true},
  };
  for (const auto& row : rows) {
    std::vector<Q> asked;
    std::size_t next = 0;
    // The callback logs each question and answers from row.answers in order; a question past the
    // scripted answers is answered false.
    const bool added = ConfirmAdd(row.addPrompt, row.modifyPrompt, row.modified, [&](Q question) {
      asked.push_back(question);
      return next < row.answers.size() && row.answers[next++];
    });
    EXPECT_EQ(asked, row.asked) << row.addPrompt << row.modifyPrompt << row.modified;
    EXPECT_EQ(added, row.added) << row.addPrompt << row.modifyPrompt << row.modified;
  }
}

// All 256 byte values go to QString and back unchanged with nothing replaced, so ToQt gives every
// byte a character that FromQt maps back.
TEST(QtText, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const FromQtResult back = FromQt(ToQt(all));
  EXPECT_EQ(back.text, all);
  EXPECT_FALSE(back.replaced);
  // Four sample bytes against the characters the code page gives them.
  EXPECT_EQ(ToQt("\x8A\xE8\xF5\xB3"), QStringLiteral(u"\u0160\u010D\u0151\u0142"));
}

TEST(QtText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  struct Row {
    QString text;
    std::string stored;
    QString first;
  };
  // Each character the code page lacks is stored as one '?', and firstReplaced holds the first; a
  // character outside the BMP counts once, as its surrogate pair. Text that fits leaves
  // firstReplaced empty and replaced false.
  const std::vector<Row> rows = {
      {QStringLiteral(u"\u0436uk"), "?uk", QStringLiteral(u"\u0436")},
      {QStringLiteral(u"a\U0001F600b\u4E2D"), "a?b?", QStringLiteral(u"\U0001F600")},
      {QStringLiteral(u"\u00E9\u0151"), "\xE9\xF5", QString()},
  };
  for (const auto& row : rows) {
    const FromQtResult result = FromQt(row.text);
    EXPECT_EQ(result.text, row.stored);
    EXPECT_EQ(result.replaced, !row.first.isEmpty());
    EXPECT_EQ(result.firstReplaced, row.first);
  }
}

TEST(QtText, EditorTextKeepsNoBreakSpacesAndSplitsBlocksIntoLines) {
  // U+2029 is the separator between blocks in the editor's raw text; it becomes '\n' while
  // no-break spaces stay. A stored '\r' becomes '\n' for the editor.
  EXPECT_EQ(EditorRawToPlain(QStringLiteral(u"a\u00A0b\u2029c")), QStringLiteral(u"a\u00A0b\nc"));
  EXPECT_EQ(DescriptionToEditor("one\rtwo"), QStringLiteral("one\ntwo"));
}

TEST(QtText, MessagesAreUtf8OrElseWindows1250) {
  // A message that is valid UTF-8 is read as UTF-8; otherwise its bytes are taken as Windows-1250.
  EXPECT_EQ(MessageToQt("Cannot open \xC5\xBE.dic"), QStringLiteral(u"Cannot open \u017E.dic"));
  EXPECT_EQ(MessageToQt("Headword \x9E"), QStringLiteral(u"Headword \u017E"));
}

} // namespace
} // namespace lexarion
