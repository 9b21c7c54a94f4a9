/*
 * Tests the word-deletion window against a real Document. Each test loads a dictionary, opens the
 * window and selects rows through the view's selection model or by keys. It then checks both the
 * document's entries and the window's list model. The fixture replaces the prompt checkbox and the
 * confirmation question with lambdas over its own fields, so a test sets promptOn_ and answerOk_
 * before acting and reads questions_ afterwards. A QAbstractItemModelTester watches the window's
 * model throughout, so every insertion and removal signal is checked against the model's contents
 * as well. NormalizeRanges is tested on its own first.
 */
#include "document/document.h"
#include "ui/dialogs/delete_words_dialog.h"

#include <QAbstractItemModelTester>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "model/lookup.h"
#include "ui/support/document_signals.h"

namespace lexarion {
namespace {

// Gives each headword the description "d:" plus itself, e.g. {"kiwi"} becomes {"kiwi", "d:kiwi"},
// so every description is distinct and tied to its headword.
EntryList MakeWords(const std::vector<std::string>& heads) {
  EntryList words;
  for (const std::string& h : heads) words.push_back({h, "d:" + h});
  return words;
}

// Reduces entries to their headwords in order, so expectations can be written as plain string
// lists.
std::vector<std::string> Heads(const EntryList& words) {
  std::vector<std::string> heads;
  for (const Entry& w : words) heads.push_back(w.Word);
  return heads;
}

// The expectations show inclusive [first, last] ranges: {9, 8} is dropped as empty, {0,1} and
// {2,3} touch and merge to {0,3}, {5,6} and {6,7} overlap into {5,7}, and the output is sorted.
// Single rows {0,0}, {2,2}, {4,4} stay apart because rows 1 and 3 lie between them.
TEST(NormalizeRanges, SortsMergesAndDropsEmpty) {
  EXPECT_EQ(NormalizeRanges({{5, 6}, {0, 1}, {2, 3}, {9, 8}, {6, 7}}),
            (std::vector<RowRange>{{0, 3}, {5, 7}}));
  EXPECT_EQ(NormalizeRanges({{4, 4}, {0, 0}, {2, 2}}),
            (std::vector<RowRange>{{0, 0}, {2, 2}, {4, 4}}));
  EXPECT_TRUE(NormalizeRanges({}).empty());
}

// The window with counting hooks and an owner to centre on.
class DeleteWindowTest : public testing::Test {
 protected:
  // Tests that reuse the fixture across table rows rely on this window being built once and
  // reopened, never rebuilt.
  void SetUp() override {
    owner_ = std::make_unique<QWidget>();
    // A fixed owner rectangle gives the centring test known coordinates to compare against.
    owner_->setGeometry(200, 150, 400, 380);
    DeleteWindowHooks hooks;
    // The hooks read the fixture's fields when called, not when built, so a test may change
    // promptOn_ and answerOk_ at any point before DeleteSelected.
    hooks.deletePromptChecked = [this] { return promptOn_; };
    // Every question text is recorded, letting tests count how often the window asked and check
    // its wording.
    hooks.confirm = [this](const QString& text) {
      questions_.push_back(text);
      return answerOk_;
    };
    window_ = new DeleteWordsDialog(signals_, std::move(hooks), owner_.get());
    // Warning mode reports a broken model contract as a Qt warning instead of aborting the test at
    // that point.
    tester_ = std::make_unique<QAbstractItemModelTester>(
        window_->Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  }

  void Load(const std::vector<std::string>& heads) {
    // Replaces the document's whole dictionary; the window's list is refilled when a test calls
    // Open afterwards.
    doc_.Reset(Dictionary({.Entries = MakeWords(heads)}));
  }

  // Clears first and then adds each row, so the selection is exactly the given rows, which may be
  // scattered; an empty vector leaves nothing selected.
  void Select(const std::vector<int>& rows) {
    auto* sel = window_->ListView->selectionModel();
    sel->clearSelection();
    for (int r : rows) sel->select(window_->Model()->index(r, 0), QItemSelectionModel::Select);
  }

  // Reads the text each row displays, which for a filtered list is only the rows the filter lets
  // through.
  std::vector<std::string> ListItems() const {
    std::vector<std::string> items;
    for (int r = 0; r < window_->Model()->rowCount(); ++r) {
      items.push_back(window_->Model()->index(r, 0).data().toString().toStdString());
    }
    return items;
  }

  // Declared first so that signals_ and dic_, which bind to it during construction, find it
  // already built.
  Document doc_;
  DocumentSignals signals_{doc_, nullptr};
  const Dictionary& dic_ = doc_.Dic();
  std::unique_ptr<QWidget> owner_;
  DeleteWordsDialog* window_ = nullptr;  // owned by owner_
  // Declared after owner_, so it is destroyed before owner_ and never watches a model that is
  // already gone.
  std::unique_ptr<QAbstractItemModelTester> tester_;
  // The defaults make a plain DeleteSelected ask once and then delete.
  bool promptOn_ = true;
  bool answerOk_ = true;
  std::vector<QString> questions_;
};

// Pins the designed window: a tool window with extended selection, children named BDelete and
// ListBox for lookup by name, and a size of 170 by 391.
TEST_F(DeleteWindowTest, DesignedWindow) {
  EXPECT_EQ(window_->windowTitle(), "Delete words");
  EXPECT_TRUE(window_->windowFlags() & Qt::Tool);
  EXPECT_EQ(window_->ListView->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(window_->findChild<QPushButton*>("BDelete")->text(), "Delete");
  EXPECT_EQ(window_->findChild<QListView*>("ListBox"), window_->ListView);
  EXPECT_EQ(window_->size(), QSize(170, 391));
}

// Open(false) lists the entries in their order, selects nothing and starts the deletion count at
// zero.
TEST_F(DeleteWindowTest, OpenListsEveryEntryAndClearsTheSelection) {
  Load({"apple", "kiwi", "zebra"});
  window_->Open(false);
  EXPECT_EQ(ListItems(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
  EXPECT_FALSE(window_->ListView->selectionModel()->hasSelection());
  EXPECT_EQ(window_->WordsDeleted(), 0);
}

// One DeleteSelected counts as one deletion however many rows it removes. For example, rows 0, 2
// and 4 of a to e leave b and d, and WordsDeleted is 1.
TEST_F(DeleteWindowTest, DeletesTheSelectionFromEntriesAndList) {
  struct Row {
    const char* name;
    std::vector<int> selected;
    std::vector<std::string> left;
  };
  const std::vector<Row> rows = {
      {"first, middle and last", {0, 2, 4}, {"b", "d"}},
      {"first", {0}, {"b", "c", "d", "e"}},
      {"middle", {2}, {"a", "b", "d", "e"}},
      {"last", {4}, {"a", "b", "c", "d"}},
  };
  for (const Row& row : rows) {
    // Each row reloads the same five entries and reopens the window, so no row depends on the one
    // before.
    Load({"a", "b", "c", "d", "e"});
    window_->Open(false);
    Select(row.selected);
    window_->DeleteSelected();
    EXPECT_EQ(Heads(dic_.Entries()), row.left) << row.name;
    EXPECT_EQ(ListItems(), row.left) << row.name;
    EXPECT_EQ(window_->WordsDeleted(), 1) << row.name;
    window_->close();
  }
}

// Removing all five entries is a single undo step whose name carries the count 5, and it leaves
// the index equal to the empty index. Undoing after close brings all five back and clears
// Modified.
TEST_F(DeleteWindowTest, DeletingEverythingIsOneStepDoneAtOnce) {
  Load({"a", "b", "c", "d", "e"});
  window_->Open(false);
  window_->ListView->selectAll();
  window_->DeleteSelected();
  EXPECT_TRUE(dic_.Entries().empty());
  EXPECT_TRUE(doc_.Modified());
  EXPECT_EQ(dic_.Index(), Dictionary::EmptyIndex());
  EXPECT_EQ(doc_.UndoName()->Count, 5u);
  window_->close();
  doc_.Undo();
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  EXPECT_FALSE(doc_.Modified());
}

// Each deletion goes through the document at once: the index is in step while the window is open.
TEST_F(DeleteWindowTest, TwoDeletionsInOneOpeningAreTwoStepsInStep) {
  Load({"apple", "banana", "cherry", "kiwi", "zebra"});
  window_->Open(false);
  Select({1});
  window_->DeleteSelected();
  // Comparing with an index rebuilt from scratch shows that the live index was brought up to date
  // by this deletion alone, while the window is still open.
  EXPECT_EQ(dic_.Index(), BuildFirstIndex(dic_.Entries()));
  EXPECT_EQ(FindWord(dic_, "cherry"), 1);
  Select({2});  // "kiwi" now
  window_->DeleteSelected();
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"apple", "cherry", "zebra"}));
  EXPECT_EQ(dic_.Index(), BuildFirstIndex(dic_.Entries()));
  // Two DeleteSelected calls in one opening give two separate done steps, not one merged step.
  EXPECT_EQ(doc_.DoneSteps(), 2u);
  window_->close();
  // Both deletions asked, because promptOn_ keeps its default of true.
  EXPECT_EQ(questions_.size(), 2u);
}

// The question is asked even when nothing is selected, as long as the prompt is on. With the
// prompt off, answerOk_ is never consulted and the selection goes. Modified is checked after close
// and is set exactly when some entry was removed (left != 3).
TEST_F(DeleteWindowTest, PromptAnswersAndNothingSelected) {
  struct Row {
    const char* name;
    bool promptOn;
    bool answerOk;
    std::vector<int> selected;
    std::size_t questions;
    std::size_t left;
  };
  const std::vector<Row> rows = {
      {"cancel removes nothing", true, false, {0, 1}, 1, 3},
      {"OK removes", true, true, {0, 1}, 1, 1},
      {"prompt off removes without a question", false, false, {0, 1}, 0, 1},
      {"nothing selected still asks", true, true, {}, 1, 3},
      {"nothing selected, prompt off", false, true, {}, 0, 3},
  };
  for (const Row& row : rows) {
    Load({"apple", "kiwi", "zebra"});
    questions_.clear();
    promptOn_ = row.promptOn;
    answerOk_ = row.answerOk;
    window_->Open(false);
    Select(row.selected);
    window_->DeleteSelected();
    EXPECT_EQ(questions_.size(), row.questions) << row.name;
    if (!questions_.empty()) {
      EXPECT_EQ(questions_.front(), "Delete selected words?") << row.name;
    }
    EXPECT_EQ(dic_.Entries().size(), row.left) << row.name;
    EXPECT_EQ(window_->Model()->rowCount(), static_cast<int>(row.left)) << row.name;
    window_->close();
    EXPECT_EQ(doc_.Modified(), row.left != 3) << row.name;
  }
}

// MarkSaved makes the reopen the baseline: opening and closing again without deleting must not set
// Modified, and WordsDeleted restarts at 0.
TEST_F(DeleteWindowTest, ReopeningWithoutDeletingLeavesModifiedAlone) {
  Load({"apple", "kiwi", "zebra"});
  window_->Open(false);
  Select({0});
  window_->DeleteSelected();
  window_->close();
  doc_.MarkSaved();
  window_->Open(false);
  EXPECT_EQ(ListItems(), (std::vector<std::string>{"kiwi", "zebra"}));
  EXPECT_EQ(window_->WordsDeleted(), 0);
  window_->close();
  EXPECT_FALSE(doc_.Modified());
}

TEST_F(DeleteWindowTest, EqualHeadwordsHaveOneItemEach) {
  // Three equal headwords must still be three rows, so one of them can be deleted alone and both
  // the entries and the model drop to 2.
  Load({"kiwi", "kiwi", "kiwi"});
  window_->Open(false);
  Select({1});
  window_->DeleteSelected();
  EXPECT_EQ(dic_.Entries().size(), 2u);
  EXPECT_EQ(window_->Model()->rowCount(), 2);
  window_->close();
}

TEST_F(DeleteWindowTest, ScatteredSelectionTakesTheOnePassPath) {
  std::vector<std::string> heads;
  // This gives 80 headwords, w100 to w179. Selecting every odd row makes 40 separate one-row
  // ranges, more than kMaxSignalledRanges. The survivors are the even rows w100, w102, … w178, and
  // the list must match the entries exactly while the model tester checks every signal.
  for (int i = 0; i < 80; ++i) heads.push_back("w" + std::to_string(100 + i));
  Load(heads);
  window_->Open(false);
  std::vector<int> odd;
  for (int i = 1; i < 80; i += 2) odd.push_back(i);
  ASSERT_GT(odd.size(), EntryListModel::kMaxSignalledRanges);
  Select(odd);
  window_->DeleteSelected();
  ASSERT_EQ(dic_.Entries().size(), 40u);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(dic_.Entries()[i].Word, "w" + std::to_string(100 + 2 * i));
  EXPECT_EQ(ListItems(), Heads(dic_.Entries()));
  window_->close();
}

// With the prompt off, Delete with Shift or with Control both delete the selection and leave the
// window open; Escape then hides it.
TEST_F(DeleteWindowTest, DeleteAndEscapeKeys) {
  Load({"apple", "kiwi", "zebra"});
  promptOn_ = false;
  window_->Open(false);
  Select({0});
  QTest::keyClick(window_->ListView, Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"kiwi", "zebra"}));
  Select({0});
  QTest::keyClick(window_->ListView, Qt::Key_Delete, Qt::ControlModifier);
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"zebra"}));
  EXPECT_TRUE(window_->isVisible());
  QTest::keyClick(window_->ListView, Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
}

// Letters typed within kPrefixIntervalMs build one prefix whose match replaces the whole
// selection: "kiwif" picks kiwifruit at row 2 and drops rows 0 and 4. After the interval, "KU"
// starts a new prefix and finds Kumquat at row 3, so the match ignores case.
TEST_F(DeleteWindowTest, TypedLettersSelectByPrefix) {
  Load({"apple", "kiwi", "kiwifruit", "Kumquat", "zebra"});
  window_->Open(false);
  Select({0, 4});
  QTest::keyClicks(window_->ListView, "kiwif");
  auto selected = window_->ListView->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 2);

  QTest::qWait(DeleteListView::kPrefixIntervalMs + 150);
  QTest::keyClicks(window_->ListView, "KU");
  selected = window_->ListView->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected.front().row(), 3);
  window_->close();
}

TEST_F(DeleteWindowTest, ShiftExtendsFromTheItemFoundByTyping) {
  Load({"apple", "banana", "cherry", "kiwi", "kiwifruit", "zebra"});
  window_->Open(false);
  // Two Down presses reach cherry, typing "kiwi" makes row 3 current, and Shift+Down then extends
  // to row 4. The typed match is therefore the anchor of the range, not cherry.
  QTest::keyClick(window_->ListView, Qt::Key_Down);
  QTest::keyClick(window_->ListView, Qt::Key_Down);  // "cherry"
  QTest::keyClicks(window_->ListView, "kiwi");
  QTest::keyClick(window_->ListView, Qt::Key_Down, Qt::ShiftModifier);
  auto selectedRows = [this] {
    std::vector<int> rows;
    for (const QModelIndex& index : window_->ListView->selectionModel()->selectedRows()) rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
  };
  EXPECT_EQ(selectedRows(), (std::vector<int>{3, 4}));

  // A capital typed with Shift held selects the item found and nothing else.
  QTest::qWait(DeleteListView::kPrefixIntervalMs + 150);
  QTest::keyClick(window_->ListView, 'Z', Qt::ShiftModifier);
  EXPECT_EQ(selectedRows(), (std::vector<int>{5}));
  window_->close();
}

// Centring happens only at the first Open, since the position (7, 9) set afterwards survives a
// close and reopen. An owner at (0, 0) measuring 100 by 100 has its centre at 50, which is less
// than half the 170-wide window, so centring would give a negative x; the window is expected at
// (0, 0) instead.
TEST_F(DeleteWindowTest, CentredOverTheOwnerAtFirstShowOnlyAndNeverNegative) {
  Load({"apple"});
  window_->Open(false);
  const QRect owner = owner_->frameGeometry();
  const QRect placed = window_->frameGeometry();
  // Decorations are guessed before the first show, so allow a few pixels.
  EXPECT_NEAR(placed.center().x(), owner.center().x(), 4);
  EXPECT_NEAR(placed.center().y(), owner.center().y(), 4);
  window_->move(7, 9);
  window_->close();
  window_->Open(false);
  EXPECT_EQ(window_->pos(), QPoint(7, 9));
  window_->close();

  // A fresh window over an owner at the top-left corner lands at 0, not above it.
  owner_->setGeometry(0, 0, 100, 100);
  DeleteWindowHooks hooks;
  // Default hooks suffice because this window never deletes; it is given the same owner as the
  // fixture's window.
  auto* fresh = new DeleteWordsDialog(signals_, std::move(hooks), owner_.get());
  fresh->Open(false);
  EXPECT_EQ(fresh->pos(), QPoint(0, 0));
  fresh->close();
}

TEST_F(DeleteWindowTest, OpensOnTheShownEntry) {
  Load({"apple", "kiwi", "zebra"});
  // The second argument makes row 1 current and the only selected row, so a bare Delete removes
  // kiwi.
  window_->Open(false, 1);
  EXPECT_EQ(window_->ListView->currentIndex().row(), 1);
  EXPECT_EQ(window_->ListView->selectionModel()->selectedRows().size(), 1);
  promptOn_ = false;
  QTest::keyClick(window_->ListView, Qt::Key_Delete);
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"apple", "zebra"}));
  window_->close();
}

// Filtering is a case-insensitive prefix match. "KI" keeps kiwi and kiwifruit, while "q" matches
// nothing even though Kumquat contains a q.
TEST_F(DeleteWindowTest, FilterNarrowsTheListAndEscapeCloses) {
  Load({"apple", "kiwi", "kiwifruit", "Kumquat", "zebra"});
  window_->Open(false);
  window_->Filter->setFocus();
  QTest::keyClicks(window_->Filter, "KI");
  EXPECT_EQ(ListItems(), (std::vector<std::string>{"kiwi", "kiwifruit"}));
  // Rows of a narrowed list delete the entries they show.
  promptOn_ = false;
  Select({1});
  // Row 1 of the narrowed list is kiwifruit, so the document loses kiwifruit and not its own row-1
  // entry kiwi.
  window_->DeleteSelected();
  EXPECT_EQ(Heads(dic_.Entries()), (std::vector<std::string>{"apple", "kiwi", "Kumquat", "zebra"}));
  EXPECT_EQ(ListItems(), std::vector<std::string>{"kiwi"});
  EXPECT_EQ(doc_.DoneSteps(), 1u);
  // Typing into the list finds only what the filter shows.
  QTest::keyClick(window_->Filter, Qt::Key_Down);
  EXPECT_EQ(window_->focusWidget(), window_->ListView);
  QTest::keyClicks(window_->ListView, "z");
  EXPECT_EQ(window_->ListView->currentIndex().row(), 0);
  window_->Filter->clear();
  QTest::keyClicks(window_->Filter, "q");
  EXPECT_TRUE(ListItems().empty());
  // Backspace empties the filter and all four remaining entries come back.
  QTest::keyClick(window_->Filter, Qt::Key_Backspace);
  EXPECT_EQ(ListItems().size(), 4u);
  // Escape in the filter box closes the whole window, not just the filter.
  QTest::keyClick(window_->Filter, Qt::Key_Escape);
  EXPECT_FALSE(window_->isVisible());
  // Opened again, it lists everything.
  window_->Open(false);
  EXPECT_TRUE(window_->Filter->text().isEmpty());
  EXPECT_EQ(ListItems().size(), 4u);
  window_->close();
}

} // namespace
} // namespace lexarion
