/*
 * Tests the main window's import and export commands end to end. File choices, duplicate policies,
 * progress cancellation and prompt answers are scripted by fakes, and the files live in a
 * temporary directory. Each fixture test starts from a two-entry dictionary (cat, dog) shown in
 * the window. Menu actions are triggered by object name through Item, and results are read back
 * from the document, the word-list model, the status bar and the recorded prompts. The
 * free-standing tests cover the helpers that choose formats and start paths, the import dialog,
 * the progress dialog's timing, and one run with real message boxes driven by a timer.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "formats/dictzip.h"
#include "files/dictionary_io.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "ui/dialogs/exchange_dialogs.h"
#include "ui/main/main_window.h"
#include "ui/support/qt_text.h"
#include "ui/models/word_list_model.h"
#include "ui_fakes.h"
#include "window_state.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

using testing::ScriptedFileDialogs;
using testing::ScriptedPrompts;
using lexarion::testing::ChangeDictionary;
using lexarion::testing::GiveDictionary;
using lexarion::testing::MarkModified;

using testing::ScriptedExchangeDialogs;

class ExchangeWindowTest : public ::testing::Test {
 protected:
  // Tests call SetUp again mid-test for a fresh window, so the old tester is released before the
  // old window and its model are replaced. The fakes are not rebuilt here, so their queues and
  // records carry over and tests clear them by hand.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    tester.reset();
    window = std::make_unique<MainWindow>();
    window->SetPrompts(&prompts);
    window->SetFileDialogs(&files);
    window->SetExchangeDialogs(&dialogs);
    tester = std::make_unique<QAbstractItemModelTester>(window->WordList(),
                                                        QAbstractItemModelTester::FailureReportingMode::Warning);
    // Filling the list and showing entry 0 puts the list, count and entry view in the state an
    // import has to refresh.
    Dictionary dic({.Entries = {{"cat", "a cat"}, {"dog", "a dog"}}});
    GiveDictionary(*window, std::move(dic));
    window->FillWordList();
    window->EntryView()->ShowWord(0);
    window->ShowWordCount();
  }

  QString Put(const char* name, const std::string& bytes) {
    // WriteOnly truncates, so repeated Puts of "in.tsv" replace the file's bytes, which are
    // written unchanged.
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  std::string Get(const QString& path) {
    QFile file(path);
    // The sentinel lets tests assert that a file exists without failing inside the helper.
    if (!file.open(QIODevice::ReadOnly)) return "(missing)";
    return file.readAll().toStdString();
  }

  // Dictionary -> Import... of `bytes` as TSV with `policy`.
  void Import(const std::string& bytes, DuplicatePolicy policy) {
    // Each trigger consumes one queued file choice and one queued policy from the fakes.
    files.imports.push_back(SaveChoice{Put("in.tsv", bytes), kTsvFilter});
    dialogs.policies.push_back(policy);
    Item(*window, "MImport")->trigger();
  }

  QTemporaryDir dir;
  ScriptedPrompts prompts;
  ScriptedFileDialogs files;
  ScriptedExchangeDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

// CAT counts as a duplicate of cat despite the capitals, while bird is new, so each policy gives
// Added 1 plus 1 under its own heading. Append joins the descriptions with \r, which the entry
// view shows as a newline. The result is sorted: bird, cat, dog. The two-byte UTF-8 letter in
// bird's description is stored as a single byte, since the dictionary keeps its single-byte
// encoding.
TEST_F(ExchangeWindowTest, ImportMergesByTheChosenPolicyAndRefreshesTheWindow) {
  struct Case {
    const char* name;
    DuplicatePolicy policy;
    std::string cat;
    QString summary;
  };
  const Case cases[] = {
      {"keep", DuplicatePolicy::Keep, "a cat", "Added: 1\nReplaced: 0\nAppended: 0\nLeft alone: 1\nRefused: 0"},
      {"replace", DuplicatePolicy::Replace, "kitten", "Added: 1\nReplaced: 1\nAppended: 0\nLeft alone: 0\nRefused: 0"},
      {"append", DuplicatePolicy::Append, "a cat\rkitten", "Added: 1\nReplaced: 0\nAppended: 1\nLeft alone: 0\nRefused: 0"},
  };
  for (const Case& c : cases) {
    // A fresh window for each case, but the prompt record is shared and must be cleared.
    SetUp();
    prompts.asked.clear();
    Import("CAT\tkitten\nbird\tpt\xC3\xA1k\n", c.policy);
    const EntryList want = {{"bird", "pt\xE1k"}, {"cat", c.cat}, {"dog", "a dog"}};
    EXPECT_EQ(window->Dic().Entries(), want) << c.name;
    EXPECT_TRUE(window->Doc().Modified()) << c.name;
    ASSERT_EQ(prompts.asked.size(), 1u) << c.name;
    EXPECT_EQ(prompts.asked[0].text, c.summary) << c.name;
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Information);
    // The list, the count and the shown entry follow.
    EXPECT_EQ(window->WordList()->rowCount(), 3) << c.name;
    EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));
    EXPECT_EQ(window->EntryView()->HeadwordLabel()->text(), QStringLiteral("cat"));
    EXPECT_EQ(window->EntryView()->DescriptionEditor()->toPlainText(), QString::fromStdString(c.cat).replace('\r', '\n')) << c.name;
  }
  // The next import starts from the same file and policy.
  EXPECT_EQ(dialogs.initials.back(), DuplicatePolicy::Keep);
  // A null choice cancels the file dialog, and importInitial shows it opened on the file imported
  // last.
  files.imports.push_back(std::nullopt);
  Item(*window, "MImport")->trigger();
  EXPECT_EQ(files.importInitial.back(), dir.filePath(QStringLiteral("in.tsv")));
}

TEST_F(ExchangeWindowTest, TheSummaryListsTenRefusedLinesWithTheirReasons) {
  std::string input = "#deck:Mine\nok\t1\n";
  for (int i = 0; i < 11; ++i) input += "no tab here\n";
  input += "\tempty\n";
  Import(input, DuplicatePolicy::Keep);
  ASSERT_EQ(prompts.asked.size(), 1u);
  const QString text = prompts.asked[0].text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Added: 1\nReplaced: 0\nAppended: 0\nLeft alone: 0\nRefused: 12\n\n"
                                             "Refused lines:\nline 3: no tab between headword and description\n")))
      << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("\nline 12: no tab")));
  EXPECT_FALSE(text.contains(QStringLiteral("line 13")));
  EXPECT_TRUE(text.endsWith(QStringLiteral("\n(2 more not listed)"))) << text.toStdString();
}

// The first headword holds U+00F1, which Windows-1250 cannot hold, so the import asks about
// Unicode before the summary. Yes converts the dictionary: the first line is added and cat
// replaced, giving 3 words, and the capitalised search still finds the new entry.
TEST_F(ExchangeWindowTest, TextWindows1250CannotHoldOffersUnicodeFirst) {
  const std::string input = "ma\xC3\xB1" "ana\ttomorrow\ncat\tkitten\n";
  // Yes: a Unicode dictionary holds every line.
  prompts.answers = {PromptAnswer::Yes};
  Import(input, DuplicatePolicy::Replace);
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(prompts.asked[0].text, UnicodeQuestion(QString::fromUtf8("\xC3\xB1")));
  EXPECT_TRUE(prompts.asked[1].text.contains(QStringLiteral("Added: 1\nReplaced: 1")));
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Unicode);
  EXPECT_GE(FindWord(window->Dic(), "MA\xC3\x91" "ANA"), 0);
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));

  // No: those lines are refused and listed, never stored with "?".
  SetUp();
  prompts.asked.clear();
  prompts.answers = {PromptAnswer::No};
  // No keeps Windows-1250: only cat is replaced and the summary lists the refused line with its
  // character and code point.
  Import(input, DuplicatePolicy::Replace);
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(window->Dic().Entries(), (EntryList{{"cat", "kitten"}, {"dog", "a dog"}}));
  EXPECT_TRUE(prompts.asked[1].text.contains(
      QString::fromUtf8("Refused: 1\n\nRefused lines:\nline 1: the character '\xC3\xB1' (U+00F1) cannot be held by Windows-1250")))
      << prompts.asked[1].text.toStdString();
}

TEST_F(ExchangeWindowTest, ACancelledImportLeavesTheDictionaryExactlyAsItWas) {
  const EntryList before = window->Dic().Entries();
  std::string input;
  // 240000 lines give the import enough progress steps for cancelAt = 2 to stop it midway. The
  // lines already read, including the cat replacement, must not remain, no summary is shown, and
  // the list still has its 2 rows.
  for (int i = 0; i < 120000; ++i) input += "w" + std::to_string(i) + "\tword\ncat\treplaced\n";
  dialogs.cancelAt = 2;
  Import(input, DuplicatePolicy::Replace);
  EXPECT_EQ(window->Dic().Entries(), before);
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(window->WordList()->rowCount(), 2);

  // Cancelling the file or the policy changes nothing either.
  dialogs.cancelAt = 0;
  files.imports.push_back(SaveChoice{Put("in.tsv", "new\tx\n"), kTsvFilter});
  Item(*window, "MImport")->trigger();  // no policy queued: the dialog is cancelled
  EXPECT_EQ(window->Dic().Entries(), before);
  EXPECT_TRUE(prompts.asked.empty());
}

// The title and an entry with an empty description are added first. TSV writes one line per entry,
// with a trailing tab for zebra's empty description; CSV adds a header row and uses CRLF line
// ends. exportFilters records the filter each dialog opened on, and both opened on TSV.
TEST_F(ExchangeWindowTest, ExportWritesTheChosenFormat) {
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Animals"; });
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Entries.push_back({"zebra", ""}); });
  struct Case {
    const char* name;
    int filter;
    std::string content;
  };
  const Case cases[] = {
      {"out.tsv", kTsvFilter, "cat\ta cat\ndog\ta dog\nzebra\t\n"},
      {"out.csv", kCsvFilter, "headword,description\r\ncat,a cat\r\ndog,a dog\r\nzebra,\r\n"},
  };
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    files.exports.push_back(SaveChoice{path, c.filter});
    Item(*window, "MExport")->trigger();
    EXPECT_EQ(Get(path), c.content) << c.name;
  }
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(files.exportFilters, (std::vector<int>{kTsvFilter, kTsvFilter}));

  // StarDict leaves out zebra's empty description: wordcount is 2, and the .dict.dz holds the two
  // remaining descriptions back to back with no separator. A single prompt names the headword that
  // was left out.
  files.exports.push_back(SaveChoice{dir.filePath(QStringLiteral("animals.ifo")), kStarDictFilter});
  Item(*window, "MExport")->trigger();
  const std::string ifo = Get(dir.filePath(QStringLiteral("animals.ifo")));
  EXPECT_NE(ifo.find("\nbookname=Animals\n"), std::string::npos) << ifo;
  EXPECT_NE(ifo.find("\nwordcount=2\n"), std::string::npos) << ifo;
  const std::string dz = Get(dir.filePath(QStringLiteral("animals.dict.dz")));
  EXPECT_EQ(DictzipReader(dz, "animals.dict.dz").ReadAll(), "a cata dog");
  ASSERT_EQ(prompts.asked.size(), 1u);  // the entry left out is told
  EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("1 entry with an empty description was left out: StarDict readers cannot show it. ")));
  EXPECT_TRUE(prompts.asked[0].text.endsWith(QString::fromUtf8(" \u201Czebra\u201D"))) << prompts.asked[0].text.toStdString();

  // Cancelled: the file that was there stays.
  dialogs.cancelAt = dialogs.steps + 1;
  files.exports.push_back(SaveChoice{dir.filePath(QStringLiteral("out.tsv")), kTsvFilter});
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Entries.push_back({"zzz", "new"}); });
  Item(*window, "MExport")->trigger();
  EXPECT_EQ(Get(dir.filePath(QStringLiteral("out.tsv"))), cases[0].content);
  EXPECT_EQ(files.exportInitial.back(), dir.filePath(QStringLiteral("animals.ifo")));
}

// The lookup programs' formats both ways through the window: exported as dictd, StarDict and
// Anki, and the dictd and StarDict dictionaries imported into a new one.
TEST_F(ExchangeWindowTest, DictdStarDictAndAnkiBothWays) {
  ChangeDictionary(*window, [](DictionaryParts& d) { d.Title = "Animals"; });
  // dictd and StarDict both keep their texts in NAME.dict.dz: two names.
  for (const char* name : {"animals-dictd.index", "animals-stardict.ifo", "animals.txt"}) {
    // The TSV filter is shown each time, but the .index, .ifo and .txt names choose dictd,
    // StarDict and Anki. No prompt appears because no entry has an empty description.
    files.exports.push_back(SaveChoice{dir.filePath(QString::fromLatin1(name)), kTsvFilter});
    Item(*window, "MExport")->trigger();
  }
  EXPECT_TRUE(prompts.asked.empty()) << prompts.Texts().join(QLatin1Char('|')).toStdString();
  const std::string anki = Get(dir.filePath(QStringLiteral("animals.txt")));
  EXPECT_TRUE(anki.starts_with("#separator:tab\n")) << anki;
  EXPECT_NE(anki.find("#deck:Animals\n"), std::string::npos) << anki;
  EXPECT_NE(anki.find("\tcat\ta cat\n"), std::string::npos) << anki;

  // MarkSaved before MNew avoids a save question. Keep on the empty new dictionary adds both
  // entries and takes the source's title, and the Undo item names the import with its count.
  for (const auto& [name, filter] :
       {std::pair{"animals-dictd.index", kDictdFilter}, std::pair{"animals-stardict.ifo", kStarDictFilter}}) {
    window->Doc().MarkSaved();
    Item(*window, "MNew")->trigger();
    files.imports.push_back(SaveChoice{dir.filePath(QString::fromLatin1(name)), filter});
    dialogs.policies.push_back(DuplicatePolicy::Keep);
    prompts.asked.clear();
    prompts.answers = {PromptAnswer::Ok};
    Item(*window, "MImport")->trigger();
    ASSERT_EQ(prompts.asked.size(), 1u) << name;
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("Added: 2\n"))) << prompts.asked[0].text.toStdString();
    EXPECT_EQ(window->Dic().Entries(), (EntryList{{"cat", "a cat"}, {"dog", "a dog"}})) << name;
    EXPECT_EQ(window->Dic().Title(), "Animals") << name;
    EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Import (2 entries)")) << name;
  }
}

// A StarDict import asks, as the tool's --no-synonyms does, whether synonyms become entries.
TEST_F(ExchangeWindowTest, AStarDictImportOffersItsSynonyms) {
  // color's description is an arrow pointing to colour, exported as Unicode, so the arrow is
  // answered Yes first. The synonym answer alone decides whether color is found after import,
  // while colour always is.
  const EntryList words = {{"color", "\xE2\x86\x92 colour"}, {"colour", "hue"}};
  ExportStarDict(dir.filePath(QStringLiteral("c.ifo")).toStdString(), "C", words, TextEncoding::Unicode);
  for (const bool keep : {true, false}) {
    SetUp();
    files.imports.push_back(SaveChoice{dir.filePath(QStringLiteral("c.ifo")), kStarDictFilter});
    dialogs.policies.push_back(DuplicatePolicy::Keep);
    dialogs.synonymAnswer = keep;
    prompts.answers = {PromptAnswer::Yes, PromptAnswer::Ok};  // Unicode for the arrow, then the summary
    Item(*window, "MImport")->trigger();
    EXPECT_TRUE(dialogs.offeredSynonyms.back());
    EXPECT_EQ(FindWord(window->Dic(), "color") >= 0, keep);
    EXPECT_GE(FindWord(window->Dic(), "colour"), 0);
  }
  // TSV and dictd have no synonyms to offer.
  Import("a\tb\n", DuplicatePolicy::Keep);
  // The TSV import afterwards records that it made no synonym offer.
  EXPECT_EQ(dialogs.offeredSynonyms.back(), false);
}

TEST_F(ExchangeWindowTest, TheTypedExtensionChoosesTheFormatAndTheNextExportOffersIt) {
  // The dictionary's own file name makes the export dialog open on animals.tsv, its name with the
  // extension of the TSV filter shown.
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.FileName = QFile::encodeName(dir.filePath(QStringLiteral("animals.dic"))).toStdString(); });
  // "x.ifo" typed while the dialog shows TSV.
  files.exports.push_back(SaveChoice{dir.filePath(QStringLiteral("x.ifo")), kTsvFilter});
  // Typing x.ifo while TSV is shown still writes the StarDict .ifo, .dict.dz and .idx files. The
  // next dialog opens on the StarDict filter and animals.ifo, and the window keeps that filter.
  Item(*window, "MExport")->trigger();
  EXPECT_EQ(files.exportInitial.back(), dir.filePath(QStringLiteral("animals.tsv")));
  EXPECT_TRUE(Get(dir.filePath(QStringLiteral("x.ifo"))).starts_with("StarDict's dict ifo file\n"));
  EXPECT_NE(Get(dir.filePath(QStringLiteral("x.dict.dz"))), "(missing)");
  EXPECT_NE(Get(dir.filePath(QStringLiteral("x.idx"))), "(missing)");

  files.exports.push_back(std::nullopt);
  Item(*window, "MExport")->trigger();
  EXPECT_EQ(files.exportFilters.back(), kStarDictFilter);
  EXPECT_EQ(files.exportInitial.back(), dir.filePath(QStringLiteral("animals.ifo")));
  EXPECT_EQ(window->ExportFilter(), kStarDictFilter);
}

// An unreadable file gives one error prompt naming the file and leaves the document unmodified.
TEST_F(ExchangeWindowTest, AFileThatCannotBeReadIsAnErrorAndChangesNothing) {
  files.imports.push_back(SaveChoice{dir.filePath(QStringLiteral("missing.tsv")), kTsvFilter});
  dialogs.policies.push_back(DuplicatePolicy::Keep);
  Item(*window, "MImport")->trigger();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
  EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("missing.tsv"))) << prompts.asked[0].text.toStdString();
  EXPECT_FALSE(window->Doc().Modified());
}

// A specific filter decides whatever the extension. With all files shown (5 here), the extension
// decides without regard to case, and an unrecognised .txt falls back to TSV.
TEST(ImportFormatFor, FollowsTheFilterThenTheExtension) {
  constexpr int kAllFiles = 5;
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.csv"), kTsvFilter), ImportFormat::Tsv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), kCsvFilter), ImportFormat::Csv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), kStarDictFilter), ImportFormat::StarDict);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), kDictdFilter), ImportFormat::Dictd);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.CSV"), kAllFiles), ImportFormat::Csv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), kAllFiles), ImportFormat::Tsv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.ifo"), kAllFiles), ImportFormat::StarDict);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.index"), kAllFiles), ImportFormat::Dictd);
}

// A text dictionary written by another program: UTF-8 without a byte-order mark.
const std::string kUtf8Text = "Slovn\xC3\xADk\r\n\r\n@\xC5\x99" "eka\r\nriver\r\n@\xC5\xBE" "ena\r\nwoman\r\n";

// The question is a Yes/No naming the file in curly quotes. Opening is not an edit, so Modified
// stays false.
TEST_F(ExchangeWindowTest, AUtf8TextWithoutAByteOrderMarkIsOfferedAsUnicode) {
  const QString path = Put("cs.dic", kUtf8Text);
  const QString question = QString::fromUtf8("\u201C" "cs.dic\u201D looks like UTF-8 text. Open it as a Unicode dictionary?");
  // Yes: read again as Unicode text; the headwords are found as typed.
  prompts.answers = {PromptAnswer::Yes};
  window->OpenFile(path);
  ASSERT_EQ(prompts.Texts(), QStringList{question});
  EXPECT_EQ(prompts.asked[0].buttons, PromptButtons::YesNo);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Unicode);
  EXPECT_EQ(window->Dic().Title(), "Slovn\xC3\xADk");
  EXPECT_GE(FindWord(window->Dic(), "\xC5\x99" "eka"), 0);
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 2"));
  EXPECT_TRUE(window->windowTitle().contains(QString::fromUtf8("Slovn\xC3\xADk")));

  // No: the bytes stay Windows-1250, exactly as they were.
  prompts.asked.clear();
  prompts.answers = {PromptAnswer::No};
  window->OpenFile(path);
  EXPECT_EQ(prompts.Texts(), QStringList{question});
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(window->Dic().Title(), "Slovn\xC3\xADk");
  EXPECT_EQ(window->Dic().Entries()[0].Word, "\xC5\x99" "eka");
}

// Windows-1250 bytes, plain ASCII and UTF-8 with a byte-order mark all open without a question.
// The two files without a mark hold one entry and the marked one holds two, which the expected
// size reads from the first byte.
TEST_F(ExchangeWindowTest, FilesThatDoNotLookLikeUtf8LoadWithoutAQuestion) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const Row rows[] = {
      {"Windows-1250 text", "Slovn\xEDk\r\n\r\n@\xF8" "eka\r\nriver\r\n"},
      {"ASCII text", "Words\r\n\r\n@river\r\nstream\r\n"},
      {"Unicode text with its mark", "\xEF\xBB\xBF" + kUtf8Text},
  };
  for (const Row& row : rows) {
    window->OpenFile(Put("in.dic", row.bytes));
    EXPECT_TRUE(prompts.asked.empty()) << row.name;
    EXPECT_EQ(window->Dic().Entries().size(), row.bytes.starts_with("\xEF") ? 2u : 1u) << row.name;
  }
}

TEST_F(ExchangeWindowTest, ALoadShowsItsProgressAndCancelLeavesANewDictionary) {
  std::string text = "Words\r\n\r\n";
  // 50000 entries make the load long enough for at least two progress steps counted by bytes read.
  for (int i = 0; i < 50000; ++i) text += "@w" + std::to_string(i) + "\r\nsome description\r\n";
  const QString path = Put("big.dic", text);
  window->OpenFile(path);
  EXPECT_EQ(dialogs.labels.back(), QStringLiteral(u"Loading \u201Cbig.dic\u201D..."));
  EXPECT_GE(dialogs.steps, 2) << "the progress follows the bytes read";
  EXPECT_EQ(window->Dic().Entries().size(), 50000u);

  // Cancelling two steps later leaves a new empty dictionary with no file name, not a partly
  // loaded one, and asks nothing.
  dialogs.cancelAt = dialogs.steps + 2;
  window->OpenFile(path);
  EXPECT_TRUE(window->Dic().Entries().empty());
  EXPECT_TRUE(window->Dic().FileName().empty());
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 0"));
  EXPECT_TRUE(prompts.asked.empty());
}

// The file is loaded after show() has returned, not during it, so the dictionary is still empty
// right after show and fills within the five-second wait.
TEST(CommandLineFile, LoadsOnceTheWindowShows) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("words.dic"));
  Dictionary saved({.Entries = {{"river", "stream"}}});
  ASSERT_TRUE(SaveDictionary(saved, QFile::encodeName(path).toStdString(), "Words", true).saved);
  ScriptedPrompts prompts;
  MainWindow window;
  window.SetPrompts(&prompts);
  window.SetCommandLineFile(path);
  window.show();
  EXPECT_TRUE(window.Dic().Entries().empty()) << "loaded before the window could show";
  EXPECT_TRUE(QTest::qWaitFor([&] { return window.Dic().Entries().size() == 1; }, 5000));
  EXPECT_EQ(window.StatusText(1), QStringLiteral("words: 1"));
  EXPECT_TRUE(prompts.asked.empty());
}

// The last extension decides without regard to case. No extension, an extension of no known
// format, or a dotted folder name leave the shown filter in force. On export .txt means Anki,
// while the import test above reads .txt as TSV.
TEST(ExportFilterFor, TheTypedExtensionWinsOverTheFilter) {
  struct Row {
    const char* name;
    const char* file;
    int filter;
    int format;
  };
  const Row rows[] = {
      {"StarDict typed, TSV shown", "/d/x.ifo", kTsvFilter, kStarDictFilter},
      {"TSV in capitals", "/d/x.TSV", kStarDictFilter, kTsvFilter},
      {"CSV typed", "/d/x.csv", kTsvFilter, kCsvFilter},
      {"no extension", "/d/x", kCsvFilter, kCsvFilter},
      {"an extension of no format", "/d/x.text", kCsvFilter, kCsvFilter},
      {"dictd typed", "/d/x.index", kTsvFilter, kDictdFilter},
      {"Anki typed", "/d/x.txt", kCsvFilter, kAnkiFilter},
      {"only the last extension counts", "/d/x.ifo.bak", kTsvFilter, kTsvFilter},
      {"a folder's extension does not count", "/d/y.ifo/x", kCsvFilter, kCsvFilter},
  };
  for (const Row& row : rows) EXPECT_EQ(ExportFilterFor(QString::fromLatin1(row.file), row.filter), row.format) << row.name;
}

// The start path keeps the dictionary's folder and name and swaps only its last extension for the
// format's. A new dictionary falls back to the last export path unchanged, even with another
// format's extension, or to an empty path.
TEST(ExportStartPath, InTheDictionarysFolderWithTheFormatsExtension) {
  struct Row {
    const char* name;
    const char* dictionary;
    const char* last;
    int filter;
    const char* start;
  };
  const Row rows[] = {
      {"named as the dictionary", "/d/de-en.dic", "/elsewhere/a.tsv", kStarDictFilter, "/d/de-en.ifo"},
      {"only the last extension goes", "/d/de.en.dic", "", kCsvFilter, "/d/de.en.csv"},
      {"a new dictionary: the last export", "", "/elsewhere/a.tsv", kTsvFilter, "/elsewhere/a.tsv"},
      {"a new dictionary, no export yet", "", "", kTsvFilter, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ExportStartPath(QString::fromLatin1(row.dictionary), QString::fromLatin1(row.last), row.filter),
              QString::fromLatin1(row.start))
        << row.name;
  }
}

// SetPolicy preselects a button, and clicks on the buttons named Append and Keep change Policy at
// once, without the dialog being accepted.
TEST(ImportDialog, ReturnsTheChosenPolicy) {
  ImportDialog dialog;
  dialog.SetPolicy(DuplicatePolicy::Replace);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  EXPECT_EQ(dialog.Policy(), DuplicatePolicy::Replace);
  QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("Append")), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialog.Policy(), DuplicatePolicy::Append);
  QTest::mouseClick(dialog.findChild<QRadioButton*>(QStringLiteral("Keep")), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(dialog.Policy(), DuplicatePolicy::Keep);
}

// The Synonyms box stays hidden until OfferSynonyms(true). One click leaves Synonyms false, so the
// box starts checked.
TEST(ImportDialog, OffersSynonymsOnlyWhenAsked) {
  ImportDialog dialog;
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("Synonyms"));
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->isVisible());
  dialog.OfferSynonyms(true);
  EXPECT_TRUE(box->isVisible());
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_FALSE(dialog.Synonyms());
}

TEST(ProgressDialogView, CancelStopsTheRun) {
  // With a delay of 0, the dialog shows at the first step. The label is plain text, so markup in a
  // file name is shown as typed.
  ProgressDialogView view(nullptr, QStringLiteral("Importing \"<b>x</b>.tsv\"..."), 0);
  EXPECT_TRUE(view.Step(10, 100));
  EXPECT_TRUE(view.Dialog()->isVisible());
  EXPECT_EQ(view.Dialog()->findChild<QLabel*>(QStringLiteral("ProgressLabel"))->textFormat(), Qt::PlainText);
  EXPECT_EQ(view.Dialog()->value(), 100);
  view.Dialog()->cancel();
  // Once the dialog is cancelled, Step returns false, which is how a running job learns to stop.
  EXPECT_FALSE(view.Step(20, 100));
}

// Paused time does not count towards the delay: after kAfter + 100 ms paused, the dialog is still
// hidden once resumed. It shows only after a further kAfter + 50 ms of running time. Pausing a
// shown dialog hides it, and resuming shows it again at once.
TEST(ProgressDialogView, TimePausedDoesNotCountTowardsAppearing) {
  constexpr int kAfter = 200;
  ProgressDialogView view(nullptr, QStringLiteral("Importing"), kAfter);
  view.SetPaused(true);
  QTest::qWait(kAfter + 100);
  view.Step(1, 100);
  EXPECT_FALSE(view.Dialog()->isVisible()) << "paused";
  view.SetPaused(false);
  view.Step(2, 100);
  EXPECT_FALSE(view.Dialog()->isVisible()) << "the paused time was counted";
  QTest::qWait(kAfter + 50);
  view.Step(3, 100);
  EXPECT_TRUE(view.Dialog()->isVisible());
  // A question while it shows: it gives way, then comes back.
  view.SetPaused(true);
  EXPECT_FALSE(view.Dialog()->isVisible());
  view.SetPaused(false);
  EXPECT_TRUE(view.Dialog()->isVisible());
}

// The first visible top-level window of type W, if any.
template <typename W>
W* VisibleWindow() {
  // Only top-level widgets are searched, in QApplication's order.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<W*>(widget); window != nullptr && window->isVisible()) return window;
  }
  return nullptr;
}

// A real run with every window but the file dialog real. The first headword needs Unicode, so the
// question is asked during the import, after the progress dialog's show delay would have passed.
TEST(ImportWindows, TheUnicodeQuestionIsNeverCoveredByTheProgress) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("fr.tsv"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("c\xC5\x93ur\theart\nmaison\thouse\n");  // Windows-1250 has no "\xC5\x93"
  file.close();
  // Real windows but the file dialog: the import dialog, the question, the progress, the summary.
  ScriptedFileDialogs files;
  files.imports.push_back(SaveChoice{path, kTsvFilter});
  MainWindow window;
  window.SetFileDialogs(&files);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QElapsedTimer questionOpen;
  bool covered = false;
  bool focused = false;
  QString summary;
  QTimer answer;
  // The callback runs every 20 ms inside whichever modal loop is running. It presses Return on the
  // import dialog, records and dismisses the summary, and holds the question open until three
  // times kShowAfterMs have passed. On each tick it checks that the progress dialog is not showing
  // over the question.
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* dialog = VisibleWindow<ImportDialog>()) {
      QTest::keyClick(dialog, Qt::Key_Return);
      return;
    }
    auto* box = VisibleWindow<QMessageBox>();
    if (box == nullptr) return;
    if (box->text().startsWith(QStringLiteral("Added:"))) {
      summary = box->text();
      QTest::keyClick(box, Qt::Key_Return);
      return;
    }
    // Timing starts the first time the question is seen, not when the import began.
    if (!questionOpen.isValid()) questionOpen.start();
    const auto* progress = window.findChild<QProgressDialog*>(QStringLiteral("ExchangeProgress"));
    if (progress != nullptr && progress->isVisible()) covered = true;
    // Answered well after the progress would have appeared.
    if (questionOpen.elapsed() < 3 * ProgressDialogView::kShowAfterMs) return;
    focused = QApplication::activeModalWidget() == box && QApplication::activeWindow() == box;
    // Return goes to the focused widget, normally the default button, and falls back to the box
    // itself.
    QWidget* keys = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : box;
    QTest::keyClick(keys, Qt::Key_Return);
  });
  answer.start(20);
  // trigger returns only after the whole chain of modal windows has ended, so the timer is stopped
  // afterwards.
  Item(window, "MImport")->trigger();
  answer.stop();

  EXPECT_TRUE(questionOpen.isValid()) << "the question was asked";
  EXPECT_FALSE(covered);
  EXPECT_TRUE(focused);
  EXPECT_EQ(DictionaryEncoding(window.Dic()), TextEncoding::Unicode) << "the answer was yes";
  EXPECT_TRUE(summary.startsWith(QStringLiteral("Added: 2\n"))) << summary.toStdString();
  // Marking the imported changes as saved lets the window be destroyed at scope end without
  // unsaved changes.
  window.Doc().MarkSaved();
}

} // namespace
} // namespace lexarion
