#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "exchange/dictzip.h"
#include "files/dictionary_io.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "ui/exchange_dialogs.h"
#include "ui/main_window.h"
#include "ui/qt_text.h"
#include "ui/word_list_model.h"
#include "ui_fakes.h"

namespace lexarion {
namespace {

using testing::ScriptedFileDialogs;
using testing::ScriptedPrompts;

// Answers the import dialog from a queue (none left: Cancel) and counts progress steps,
// cancelling at the step `cancelAt` (1-based; 0 never).
class ScriptedExchangeDialogs final : public ExchangeDialogs {
 public:
  std::optional<DuplicatePolicy> AskPolicy(DuplicatePolicy initial) override {
    initials.push_back(initial);
    if (policies.empty()) return std::nullopt;
    const auto policy = policies.front();
    policies.pop_front();
    return policy;
  }
  std::unique_ptr<ProgressView> ShowProgress(const QString& label) override {
    labels << label;
    struct View final : ProgressView {
      explicit View(ScriptedExchangeDialogs& owner) : owner(owner) {}
      bool Step(std::uint64_t, std::uint64_t) override { return ++owner.steps != owner.cancelAt; }
      ScriptedExchangeDialogs& owner;
    };
    return std::make_unique<View>(*this);
  }

  std::deque<std::optional<DuplicatePolicy>> policies;
  std::vector<DuplicatePolicy> initials;
  QStringList labels;
  int steps = 0;
  int cancelAt = 0;
};

class ExchangeWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    tester.reset();
    window = std::make_unique<TFMain>();
    window->SetPrompts(&prompts);
    window->SetFileDialogs(&files);
    window->SetExchangeDialogs(&dialogs);
    tester = std::make_unique<QAbstractItemModelTester>(window->WordList(),
                                                        QAbstractItemModelTester::FailureReportingMode::Warning);
    Dictionary& dic = window->Dic();
    dic.Words = {{"cat", "a cat"}, {"dog", "a dog"}};
    SortDictionary(dic);
    window->FillWordList();
    window->ShowWord(0);
    window->ShowWordCount();
  }

  QString Put(const char* name, const std::string& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
  }

  std::string Get(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "(missing)";
    return file.readAll().toStdString();
  }

  // Dictionary -> Import... of `bytes` as TSV with `policy`.
  void Import(const std::string& bytes, DuplicatePolicy policy) {
    files.imports.push_back(SaveChoice{Put("in.tsv", bytes), kTsvFilter});
    dialogs.policies.push_back(policy);
    window->MImport->trigger();
  }

  QTemporaryDir dir;
  ScriptedPrompts prompts;
  ScriptedFileDialogs files;
  ScriptedExchangeDialogs dialogs;
  std::unique_ptr<TFMain> window;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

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
    SetUp();
    prompts.asked.clear();
    Import("CAT\tkitten\nbird\tpt\xC3\xA1k\n", c.policy);
    const TWordList want = {{"bird", "pt\xE1k"}, {"cat", c.cat}, {"dog", "a dog"}};
    EXPECT_EQ(window->Dic().Words, want) << c.name;
    EXPECT_TRUE(window->Dic().Modified) << c.name;
    ASSERT_EQ(prompts.asked.size(), 1u) << c.name;
    EXPECT_EQ(prompts.asked[0].text, c.summary) << c.name;
    EXPECT_EQ(prompts.asked[0].kind, PromptKind::Information);
    // The list, the count and the shown entry follow.
    EXPECT_EQ(window->WordList()->rowCount(), 3) << c.name;
    EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));
    EXPECT_EQ(window->LWord()->text(), QStringLiteral("cat"));
    EXPECT_EQ(window->Memo()->toPlainText(), QString::fromStdString(c.cat).replace('\r', '\n')) << c.name;
  }
  // The next import starts from the same file and policy.
  EXPECT_EQ(dialogs.initials.back(), DuplicatePolicy::Keep);
  files.imports.push_back(std::nullopt);
  window->MImport->trigger();
  EXPECT_EQ(files.importInitial.back(), dir.filePath(QStringLiteral("in.tsv")));
}

TEST_F(ExchangeWindowTest, TheSummaryListsTenRefusedLinesWithTheirReasons) {
  std::string input = "#deck\nok\t1\n";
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
  EXPECT_TRUE(window->Dic().Modified);
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));

  // No: those lines are refused and listed, never stored with "?".
  SetUp();
  prompts.asked.clear();
  prompts.answers = {PromptAnswer::No};
  Import(input, DuplicatePolicy::Replace);
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(window->Dic().Words, (TWordList{{"cat", "kitten"}, {"dog", "a dog"}}));
  EXPECT_TRUE(prompts.asked[1].text.contains(
      QString::fromUtf8("Refused: 1\n\nRefused lines:\nline 1: the character '\xC3\xB1' (U+00F1) cannot be held by Windows-1250")))
      << prompts.asked[1].text.toStdString();
}

TEST_F(ExchangeWindowTest, ACancelledImportLeavesTheDictionaryExactlyAsItWas) {
  const TWordList before = window->Dic().Words;
  std::string input;
  for (int i = 0; i < 120000; ++i) input += "w" + std::to_string(i) + "\tword\ncat\treplaced\n";
  dialogs.cancelAt = 2;
  Import(input, DuplicatePolicy::Replace);
  EXPECT_EQ(window->Dic().Words, before);
  EXPECT_FALSE(window->Dic().Modified);
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(window->WordList()->rowCount(), 2);

  // Cancelling the file or the policy changes nothing either.
  dialogs.cancelAt = 0;
  files.imports.push_back(SaveChoice{Put("in.tsv", "new\tx\n"), kTsvFilter});
  window->MImport->trigger();  // no policy queued: the dialog is cancelled
  EXPECT_EQ(window->Dic().Words, before);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(ExchangeWindowTest, ExportWritesTheChosenFormat) {
  window->Dic().DicTitle = "Animals";
  window->Dic().Words.push_back({"zebra", ""});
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
    window->MExport->trigger();
    EXPECT_EQ(Get(path), c.content) << c.name;
  }
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(files.exportFilters, (std::vector<int>{kTsvFilter, kTsvFilter}));

  files.exports.push_back(SaveChoice{dir.filePath(QStringLiteral("animals.ifo")), kStarDictFilter});
  window->MExport->trigger();
  const std::string ifo = Get(dir.filePath(QStringLiteral("animals.ifo")));
  EXPECT_NE(ifo.find("\nbookname=Animals\n"), std::string::npos) << ifo;
  EXPECT_NE(ifo.find("\nwordcount=2\n"), std::string::npos) << ifo;
  const std::string dz = Get(dir.filePath(QStringLiteral("animals.dict.dz")));
  EXPECT_EQ(DictzipReader(dz, "animals.dict.dz").ReadAll(), "a cata dog");
  ASSERT_EQ(prompts.asked.size(), 1u);  // the entry left out is told
  EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral("1 entries with an empty description were left out")));

  // Cancelled: the file that was there stays.
  dialogs.cancelAt = dialogs.steps + 1;
  files.exports.push_back(SaveChoice{dir.filePath(QStringLiteral("out.tsv")), kTsvFilter});
  window->Dic().Words.push_back({"zzz", "new"});
  window->MExport->trigger();
  EXPECT_EQ(Get(dir.filePath(QStringLiteral("out.tsv"))), cases[0].content);
  EXPECT_EQ(files.exportInitial.back(), dir.filePath(QStringLiteral("animals.ifo")));
}

TEST_F(ExchangeWindowTest, AFileThatCannotBeReadIsAnErrorAndChangesNothing) {
  files.imports.push_back(SaveChoice{dir.filePath(QStringLiteral("missing.tsv")), kTsvFilter});
  dialogs.policies.push_back(DuplicatePolicy::Keep);
  window->MImport->trigger();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
  EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("missing.tsv"))) << prompts.asked[0].text.toStdString();
  EXPECT_FALSE(window->Dic().Modified);
}

TEST(ImportFormatFor, FollowsTheFilterThenTheExtension) {
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.csv"), kTsvFilter), ImportFormat::Tsv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), kCsvFilter), ImportFormat::Csv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.CSV"), 3), ImportFormat::Csv);
  EXPECT_EQ(ImportFormatFor(QStringLiteral("a.txt"), 3), ImportFormat::Tsv);
}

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

TEST(ProgressDialogView, CancelStopsTheRun) {
  ProgressDialogView view(nullptr, QStringLiteral("Importing"));
  EXPECT_EQ(view.Dialog()->minimumDuration(), ProgressDialogView::kShowAfterMs);
  EXPECT_TRUE(view.Step(10, 100));
  EXPECT_EQ(view.Dialog()->value(), 100);
  view.Dialog()->cancel();
  EXPECT_FALSE(view.Step(20, 100));
}

} // namespace
} // namespace lexarion
