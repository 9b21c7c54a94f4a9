/*
 * Drives the main window through its widgets as a user would: keys in the combo box's edit field
 * and the description memo, menu items triggered by object name, and scripted answers for prompts,
 * file dialogs and the title dialog. MainWindowTest shows a fresh window per test with immediate
 * refresh, so each keystroke looks up at once, and watches the word list with a model tester.
 * SetWords stands in for a completed load, while WriteFile and ReadFile use the real dictionary
 * I/O in a temporary folder. FindPanelTest and MergeWindowTest build on this fixture for the find
 * panel and for merging.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTableView>
#include <QTableWidget>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "files/dictionary_io.h"
#include "model/encoding.h"
#include "files/file_identity.h"
#include "journal/file_lock.h"
#include "journal/journal.h"
#include "model/lookup.h"
#include "merge/merge.h"
#include "ui/dialogs/conflicts_dialog.h"
#include "ui/dialogs/title_dialog.h"
#include "ui/main/main_window.h"
#include "model/collation.h"
#include "model/search.h"
#include "ui/support/language_menu.h"
#include "ui/main/main_logic.h"
#include "ui/support/qt_text.h"
#include "ui/main/search_panel.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"
#include "ui/models/word_list_model.h"
#include "ui_fakes.h"
#include "window_state.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

using testing::LoadInto;

using testing::ScriptedFileDialogs;
using testing::ScriptedPrompts;
using lexarion::testing::ChangeDictionary;
using lexarion::testing::GiveDictionary;
using lexarion::testing::MarkModified;
using lexarion::testing::ScriptedExchangeDialogs;
using Answer = PromptAnswer;
using Entries = std::vector<std::pair<std::string, std::string>>;

// Converts a Qt path to the file system's byte form, the form the core I/O takes and
// Dictionary::FileName holds.
std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Types any text; QTest::keyClicks takes ASCII only.
void TypeText(QWidget* widget, const QString& text) {
  // ASCII goes through keyClick with the character so Qt fills in the key code; anything else is
  // sent as Key_unknown carrying the text, which the editors still insert. A character outside the
  // BMP is two QChars, sent one after the other.
  for (const QChar c : text) {
    if (c.unicode() < 0x80) {
      QTest::keyClick(widget, c.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
  }
}

// A shown main window with scripted prompts and file dialogs and a TitleDialog parented to it; the
// widgets tests drive are looked up once by object name. listTester is declared after window so it
// is destroyed first, before the model it watches, and window goes before the prompts and dialogs
// it points to.
class MainWindowTest : public ::testing::Test {
 protected:
  // Each test gets a new window; qWaitForWindowExposed makes sure the first show has finished
  // before anything is set.
  void SetUp() override {
    window = std::make_unique<MainWindow>();
    // The dialog is parented to the window, so the window deletes it.
    titleDialog = new TitleDialog(window->Dic(), window.get());
    window->SetTitleDialog(titleDialog);
    window->SetPrompts(&prompts);
    window->SetFileDialogs(&dialogs);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // M00 overrides the default refresh delay, so lookups run on each keystroke and tests need not
    // wait.
    window->SetRefresh(Item(*window, "M00"));
    // If an object name changes, SetUp fails here instead of tests dereferencing null.
    edit = window->findChild<QLineEdit*>(QStringLiteral("ComboBoxEdit"));
    list = window->findChild<QAbstractItemView*>(QStringLiteral("ComboBoxList"));
    memo = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo"));
    lWord = window->findChild<QLabel*>(QStringLiteral("LWord"));
    ASSERT_TRUE(edit && list && memo && lWord);
    // Every change reaches the word list as rows inserted, removed or reset: checked throughout.
    listTester = std::make_unique<QAbstractItemModelTester>(window->WordList(),
                                                            QAbstractItemModelTester::FailureReportingMode::Warning);
  }

  // Puts entries in place as a completed load does.
  void SetWords(const Entries& entries, bool modified = false) {
    // Builds the entries in the given order, which is taken as already sorted.
    EntryList words;
    for (const auto& [word, description] : entries) words.push_back({word, description});
    // The three calls after this bring the word list, the entry view and the count in line,
    // leaving no entry shown.
    GiveDictionary(*window, Dictionary({.Entries = std::move(words)}), modified);
    window->FillWordList();
    window->EntryView()->ShowWord(-1);
    window->ShowWordCount();
  }

  void Type(const QString& text) {
    // Ctrl+A selects the whole field, so the first typed key replaces the old text and each
    // following key is its own edit, each looked up in turn.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
      // An empty text is a Backspace over the selection.
      QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
      TypeText(edit, text);
    }
  }

  // Replaces the whole text in one edit, as pasting does.
  void Paste(const QString& text) {
    // Unlike Type, the field goes from the old text to the new one in one change, with no prefixes
    // in between.
    QApplication::clipboard()->setText(text);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  }

  void Enter(const QString& text) {
    // Return after the text is the add-or-show command.
    Type(text);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  QStringList ListItems() const {
    QStringList items;
    // Reads the popup list's model, what the user sees, rather than the dictionary.
    for (int row = 0; row < list->model()->rowCount(); ++row) items << list->model()->index(row, 0).data().toString();
    return items;
  }

  std::vector<std::string> Headwords() const {
    std::vector<std::string> words;
    // Reads the dictionary itself, in its stored order.
    for (const auto& entry : window->Dic().Entries()) words.emplace_back(entry.Word);
    return words;
  }

  // Answers the title dialog once it is shown: OK with `title`, or Cancel when nullopt.
  // Records the text the dialog showed.
  void AnswerTitleDialog(std::optional<QString> title) {
    // Queued before the call that opens the dialog, the timer fires inside the dialog's exec loop;
    // parented to titleDialog, it dies with it.
    QTimer::singleShot(0, titleDialog, [this, title] {
      // A dialog that never appeared records nothing, so titleShown stays empty; tests use that to
      // show no title dialog came.
      if (!titleDialog->isVisible()) return;
      titleShown << titleDialog->TitleEdit()->text();
      if (title) {
        titleDialog->TitleEdit()->setText(*title);
        titleDialog->OkButton()->click();
      } else {
        titleDialog->CancelButton()->click();
      }
    });
  }

  // A dictionary file on disk, written by the core.
  QString WriteFile(const QString& name, const Entries& entries, const std::string& title, bool packed) {
    // packed picks the packed or the text format; writing the same name again is how tests change
    // a file behind the window's back.
    EntryList words;
    for (const auto& [word, description] : entries) words.push_back({word, description});
    const Dictionary dic({.Entries = std::move(words)});
    const QString path = dir.filePath(name);
    EXPECT_TRUE(SaveDictionary(dic, Native(path), title, packed).saved);
    return path;
  }

  Dictionary ReadFile(const QString& path) {
    // Fails the test unless the status is Loaded; returns whatever was read either way.
    Dictionary dic;
    EXPECT_EQ(LoadInto(dic, Native(path)).status, LoadStatus::Loaded);
    return dic;
  }

  ScriptedPrompts prompts;
  ScriptedFileDialogs dialogs;
  std::unique_ptr<MainWindow> window;
  std::unique_ptr<QAbstractItemModelTester> listTester;
  TitleDialog* titleDialog = nullptr;
  QLineEdit* edit = nullptr;
  QAbstractItemView* list = nullptr;
  QPlainTextEdit* memo = nullptr;
  QLabel* lWord = nullptr;
  QStringList titleShown;
  QTemporaryDir dir;
};

// Three entries in order; kiwi's description holds "fruit", which the find tests search for.
const Entries kFruit = {{"apple", "jablko"}, {"kiwi", "kiwi fruit"}, {"zebra", "zebra"}};

// ---- The window as created and after the first show

TEST_F(MainWindowTest, FirstShowStartsANewDictionary) {
  // The caption is the bare program name until a file or title exists; a new dictionary starts
  // packed, shows no entry and is not modified.
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lexarion"));
  EXPECT_EQ(window->ApplicationTitle(), QStringLiteral("Lexarion"));
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 0"));
  EXPECT_EQ(lWord->text(), QString());
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_TRUE(window->Dic().Packed());
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, MenuItemsCarryTheirCaptionsHintsShortcutsAndChecks) {
  struct Row {
    const char* name;
    QString caption;
    QString hint;
    QKeySequence shortcut;
    int checked;  // -1: not checkable
  };
  // Caption with its access key, status hint, shortcut and default mark for each item; an empty
  // QKeySequence means no shortcut.
  const std::vector<Row> rows = {
      {"MNew", "&New", "Deletes all words", QKeySequence("Ctrl+N"), -1},
      {"MOpen", "&Open...", "Loads dictionary from a file", QKeySequence("Ctrl+O"), -1},
      {"MSave", "&Save", "Saves dictionary to the file", QKeySequence("Ctrl+S"), -1},
      {"MSaveAs", "Save &as...", "Saves dictionary to a file", QKeySequence("Ctrl+Shift+S"), -1},
      {"MTitle", "Set &title...", "", {}, -1},
      {"MProperties", "Dictionar&y properties...",
       "Shows and edits the dictionary's description, author, website and e-mail", {}, -1},
      {"MDelete", "&Delete words...", "Deletes one or more words", QKeySequence("Ctrl+D"), -1},
      {"MFind", "&Find...", "Finds a text in words and descriptions", QKeySequence("Ctrl+F"), -1},
      {"MExit", "E&xit", "Exits the program", QKeySequence("Ctrl+Q"), -1},
      {"MAddPrompt", "&Add new word", "Asks to add new word when Enter was pressed", {}, 0},
      {"MModifyPrompt", "&First modification", "Asks to make the first modification to the dictionary", {}, 1},
      {"MDeletePrompt", "&Delete word(s)", "Asks to delete selected words", {}, 1},
      {"MSavePrompt", "&Save changes", "Asks to save the modified dictionary", {}, 1},
      {"MExitPrompt", "&Exit program", "Asks to exit the program", {}, 0},
      {"M00", "Refresh &immediately", "Refreshes the description panel immediately (after 0 sec)", {}, 1},
      {"M05", "Refresh after 0.&5 sec", "Refreshes the description panel after 0.5 (1/2) sec", {}, 0},
      {"MOnTop", "Always on &top", "Makes the panel visible even if inactive", {}, 0},
      {"MStatusBar", "Show status &bar", "Shows status bar at the bottom of the form", {}, 1},
      {"MWordWrap", "&Word wrap", "Wraps the lines that are longer than the window", {}, 1},
      {"MAutosave", "Autosave s&ettings", "Saves settings on exit", {}, 1},
      {"MAbout", "&About", "About this program", QKeySequence("F1"), -1},
  };
  for (const auto& row : rows) {
    auto* item = window->findChild<QAction*>(QString::fromLatin1(row.name));
    ASSERT_NE(item, nullptr) << row.name;
    EXPECT_EQ(item->text(), row.caption) << row.name;
    EXPECT_EQ(item->statusTip(), row.hint) << row.name;
    EXPECT_EQ(item->shortcut(), row.shortcut) << row.name;
    EXPECT_EQ(item->isCheckable() ? int(item->isChecked()) : -1, row.checked) << row.name;
  }
  // RefreshItems holds five items whose data are the delays in milliseconds, in this order.
  const std::vector<int> delays = {0, 100, 200, 500, 1000};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(window->RefreshItems()[i]->data().toInt(), delays[i]);
  // The submenus are found by object name too, so the menu tree has them as QMenu children.
  for (const char* name : {"MDictionary", "MOptions", "MConfirmations", "MInterval", "MHelp"}) {
    EXPECT_NE(window->findChild<QMenu*>(QString::fromLatin1(name)), nullptr) << name;
  }
}

TEST_F(MainWindowTest, RefreshItemsFormOneRadioGroup) {
  // Triggering one refresh item unchecks the others and sets the timer to its delay: 500 ms for
  // M05, 1000 ms for M10.
  Item(*window, "M05")->trigger();
  EXPECT_TRUE(Item(*window, "M05")->isChecked());
  EXPECT_FALSE(Item(*window, "M00")->isChecked());
  EXPECT_EQ(window->EntryView()->RefreshTimer()->interval(), 500);
  Item(*window, "M10")->trigger();
  EXPECT_EQ(window->EntryView()->RefreshTimer()->interval(), 1000);
  EXPECT_FALSE(Item(*window, "M05")->isChecked());
}

TEST_F(MainWindowTest, CheckItemsOnlyFlipTheirMark) {
  // Option and confirmation items only toggle: no prompt, and the dictionary keeps its entries and
  // its modified flag.
  SetWords(kFruit, true);
  for (QAction* item : {Item(*window, "MAddPrompt"), Item(*window, "MModifyPrompt"), Item(*window, "MDeletePrompt"), Item(*window, "MSavePrompt"),
                        Item(*window, "MExitPrompt"), Item(*window, "MAutosave")}) {
    const bool before = item->isChecked();
    item->trigger();
    EXPECT_NE(item->isChecked(), before) << item->objectName().toStdString();
  }
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
}

TEST_F(MainWindowTest, StatusBarOptionKeepsItsTexts) {
  // Hiding the status bar gives it height 0.
  Item(*window, "MStatusBar")->trigger();
  EXPECT_EQ(window->StatusBar()->height(), 0);
  // Ok answers "Modify dictionary?", which is on by default for an unmodified dictionary; the
  // count still updates while the bar is hidden and shows once it is back.
  prompts.answers = {Answer::Ok};
  Enter(QStringLiteral("mango"));
  Item(*window, "MStatusBar")->trigger();
  QApplication::processEvents();
  EXPECT_EQ(window->StatusBar()->height(), StatusPanels::kHeight);
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 1"));
}

TEST_F(MainWindowTest, AlwaysOnTopKeepsTheWindowShown) {
  // Changing window flags hides a Qt window until shown again, so visibility is checked after each
  // toggle.
  Item(*window, "MOnTop")->trigger();
  EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window->isVisible());
  Item(*window, "MOnTop")->trigger();
  EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowTest, WordWrapDecidesTheScrollBars) {
  // With wrapping only the vertical bar shows; without it both bars are always on.
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  Item(*window, "MWordWrap")->trigger();
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(MainWindowTest, CountPanelKeepsItsWidthAfterAResize) {
  // The count panel keeps 100 pixels at every width, and panel 0 takes the rest.
  for (int width : {402, 700, 250}) {
    window->resize(width, 380);
    QApplication::processEvents();
    EXPECT_EQ(window->StatusBar()->PanelWidth(1), 100);
    EXPECT_EQ(window->StatusBar()->PanelWidth(0), window->StatusBar()->width() - 100);
  }
}

TEST_F(MainWindowTest, StatusPanelsFitTheirText) {
  auto* note = window->findChild<QLabel*>(QStringLiteral("StatusPanel0"));
  auto* count = window->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
  ASSERT_TRUE(note && count);
  // A long count makes the count panel need more than its usual width.
  window->SetStatusText(1, QStringLiteral("words: 1000001"));
  for (int width : {394, 900}) {
    window->resize(width, 380);
    QApplication::processEvents();
    // Set once the window has its size, as a note is while typing.
    window->SetStatusText(0, QString());
    QApplication::processEvents();
    // ReplacedNote builds the note about a replaced character, longer than one line at the narrow
    // width.
    window->SetStatusText(0, ReplacedNote(QStringLiteral(u"\u00F8")));
    QApplication::processEvents();
    // The note may grow the bar taller, and the note fills the bar's height.
    EXPECT_EQ(note->height(), window->StatusBar()->height()) << width;
    EXPECT_GE(count->width(), count->sizeHint().width()) << width;
    // The note's lines at the width it has hold all of its text.
    const QFontMetrics metrics = note->fontMetrics();
    // Lines that fit: the label's inner height over the line spacing. Those lines times the inner
    // width less the indent must cover the note's whole advance, so the note wraps and nothing is
    // cut off.
    const int lines = (note->height() - 2 * note->frameWidth()) / metrics.lineSpacing();
    EXPECT_GE(lines * (note->width() - 2 * note->frameWidth() - note->indent()),
              metrics.horizontalAdvance(note->text())) << width;
    // The two panels share the bar's width exactly, whatever the count panel took.
    EXPECT_EQ(note->width() + count->width(), window->StatusBar()->width());
  }
  // A short text needs one line again.
  window->SetStatusText(0, QStringLiteral("Splitter"));
  QApplication::processEvents();
  // After a short note the bar is back to one line.
  EXPECT_EQ(window->StatusBar()->height(), StatusPanels::kHeight);
}

TEST_F(MainWindowTest, TabInTheDescriptionMovesTheFocusOn) {
  // Tab moves the focus on instead of inserting a tab, so the description is neither changed nor
  // marked modified.
  SetWords(kFruit);
  window->EntryView()->ShowWord(0);
  memo->setFocus();
  const QString before = memo->toPlainText();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_EQ(memo->toPlainText(), before);
  EXPECT_FALSE(memo->hasFocus());
  EXPECT_FALSE(window->Doc().Modified());
}

TEST_F(MainWindowTest, HintsShowInStatusPanelZero) {
  // A status tip event, an action's showStatusText and the mouse entering the memo each put their
  // text in panel 0.
  QStatusTipEvent tip(QStringLiteral("Deletes all words"));
  QApplication::sendEvent(window.get(), &tip);
  EXPECT_EQ(window->StatusText(0), QStringLiteral("Deletes all words"));
  Item(*window, "MSave")->showStatusText(window->menuBar());
  EXPECT_EQ(window->StatusText(0), QStringLiteral("Saves dictionary to the file"));
  // The memo has a hint of its own.
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QApplication::sendEvent(memo, &enter);
  EXPECT_EQ(window->StatusText(0), QStringLiteral("Word description (translation)"));
}

// Claims every key for the editor, as line edits do with Ctrl+D under the X11 key scheme.
class GreedyEditor final : public QObject {
 protected:
  // Accepting ShortcutOverride is how a widget asks for a key before the window's shortcuts get
  // it; returning false lets the event go on.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride) event->accept();
    return false;
  }
};

TEST_F(MainWindowTest, ShortcutsWorkFromEveryControl) {
  // The spies count triggers of the delete and about items.
  QSignalSpy deletes(Item(*window, "MDelete"), &QAction::triggered);
  QSignalSpy abouts(Item(*window, "MAbout"), &QAction::triggered);
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  // Shortcuts need the window active; the test fails here if it never becomes so.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  GreedyEditor greedy;
  // Each key goes once from the edit and once from the memo, both claiming every key, so the
  // window must still take these shortcuts.
  for (QWidget* control : std::initializer_list<QWidget*>{edit, memo}) {
    control->installEventFilter(&greedy);
    control->setFocus();
    QTest::keyClick(control, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_F1);
  }
  // Each Ctrl+O reached the open dialog; each Ctrl+S, on a dictionary with no file, reached the
  // save dialog.
  EXPECT_EQ(dialogs.openInitial.size(), 2);
  EXPECT_EQ(dialogs.saveFilters.size(), 2u);  // Save on a new dictionary is Save As
  EXPECT_EQ(deletes.count(), 2);
  EXPECT_EQ(abouts.count(), 2);
}

// ---- Browsing

TEST_F(MainWindowTest, BrowsingShowsTheMatchOrTheFollowingEntry) {
  // Each row starts from apple shown, then replaces the text: a match ignores case, a prefix or a
  // text between entries shows the following entry, a text past the end shows the last, and one
  // before the first entry or an empty field leaves apple shown.
  SetWords(kFruit);
  struct Row {
    QString typed;
    QString shown;
  };
  // Each row starts with 'apple' shown.
  const std::vector<Row> rows = {
      {QStringLiteral("KIWI"), QStringLiteral("kiwi")},   {QStringLiteral("kiw"), QStringLiteral("kiwi")},
      {QStringLiteral("b"), QStringLiteral("kiwi")},      {QStringLiteral("zz"), QStringLiteral("zebra")},
      {QStringLiteral("a"), QStringLiteral("apple")},     {QStringLiteral("aardvark"), QStringLiteral("apple")},
      {QString(), QStringLiteral("apple")},
  };
  for (const auto& row : rows) {
    Type(QStringLiteral("apple"));
    ASSERT_EQ(window->EntryView()->ShownIndex(), 0);
    Type(row.typed);
    EXPECT_EQ(lWord->text(), row.shown) << row.typed.toStdString();
    // The memo holds the shown entry's description as converted by ToQt.
    EXPECT_EQ(memo->toPlainText(), ToQt(window->Dic().Entries()[window->EntryView()->ShownIndex()].Description));
    EXPECT_TRUE(memo->isEnabled());
  }
  // With nothing shown, a text at insertion position 0 still shows nothing.
  window->EntryView()->ShowWord(-1);
  // "aa" falls before every entry, which never shows the first one.
  Type(QStringLiteral("aa"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
}

TEST_F(MainWindowTest, AMatchReloadsItsDescriptionAFollowingEntryIsLeftAlone) {
  // Typing a headword that matches exactly reloads its description from the dictionary.
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  // SetDescriptions changes entry 1 through the document, as an edit from elsewhere would; the
  // StepName names the undo step.
  window->Doc().Apply({SetDescriptions{{1}, {"changed"}}}, {StepName::Kind::Description, "kiwi", 1});
  Type(QStringLiteral("kiwi"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("changed"));

  Type(QStringLiteral("zebra"));
  window->Doc().Apply({SetDescriptions{{2}, {"changed too"}}}, {StepName::Kind::Description, "zebra", 1});
  // One change to "kiwis" leads to zebra, the entry already shown.
  Paste(QStringLiteral("kiwis"));
  ASSERT_EQ(edit->text(), QStringLiteral("kiwis"));
  EXPECT_EQ(lWord->text(), QStringLiteral("zebra"));
  // The shown entry follows every change the document tells of, whatever is typed above it.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("changed too"));
}

TEST_F(MainWindowTest, WithASingleEntryOnlyAMatchShowsIt) {
  // With one entry, "zz" past it shows nothing, while a case-insensitive match shows it.
  SetWords({{"only", "x"}});
  Type(QStringLiteral("zz"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  Type(QStringLiteral("ONLY"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 0);
}

TEST_F(MainWindowTest, ADelayLooksUpOnceAfterTheLastKeystroke) {
  // With M05 each keystroke restarts a 500 ms timer, so five keys 100 ms apart give no lookup
  // until 500 ms after the last.
  SetWords(kFruit);
  window->SetRefresh(Item(*window, "M05"));
  QSignalSpy lookups(window->EntryView()->RefreshTimer(), &QTimer::timeout);
  edit->setFocus();
  QElapsedTimer gap;
  qint64 longestGap = 0;
  for (const char c : std::string("zebra")) {
    gap.start();
    QTest::keyClick(edit, c);
    QTest::qWait(100);
    longestGap = std::max(longestGap, gap.elapsed());
  }
  QElapsedTimer sinceLast;
  sinceLast.start();
  // A gap of 450 ms or more might have let the timer fire between keys, so the test skips rather
  // than fail on a slow machine.
  if (longestGap >= 450) GTEST_SKIP() << "the machine stalled between keystrokes";
  EXPECT_EQ(lookups.count(), 0);
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  EXPECT_TRUE(lookups.wait(2000));
  EXPECT_GE(sinceLast.elapsed(), 350);  // 500 ms from the fifth key, less the 100 ms already waited
  EXPECT_EQ(lWord->text(), QStringLiteral("zebra"));
  // 600 ms more with still one timeout shows the timer fires once, not repeatedly.
  QTest::qWait(600);
  EXPECT_EQ(lookups.count(), 1);
}

TEST_F(MainWindowTest, ChangingTheDelayRestartsOrDropsAPendingRefresh) {
  // M10 is a 1000 ms delay, so the lookup for kiwi is still pending.
  SetWords(kFruit);
  window->SetRefresh(Item(*window, "M10"));
  Type(QStringLiteral("kiwi"));
  EXPECT_TRUE(window->EntryView()->RefreshTimer()->isActive());
  window->SetRefresh(Item(*window, "M00"));
  EXPECT_FALSE(window->EntryView()->RefreshTimer()->isActive());
  // Switching to immediate dropped the pending lookup: 50 ms later nothing is shown.
  QTest::qWait(50);
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);

  window->SetRefresh(Item(*window, "M10"));
  Type(QStringLiteral("zebra"));
  // Switching to another delay restarts the pending lookup with the new interval, 100 ms.
  window->SetRefresh(Item(*window, "M01"));
  EXPECT_TRUE(window->EntryView()->RefreshTimer()->isActive());
  EXPECT_EQ(window->EntryView()->RefreshTimer()->interval(), 100);
  QTRY_COMPARE_WITH_TIMEOUT(window->EntryView()->ShownIndex(), 2, 2000);

  // Choosing the delay already in force keeps the pending count going.
  window->SetRefresh(Item(*window, "M05"));
  Type(QStringLiteral("kiwi"));
  // 300 ms plus 300 ms passes the 500 ms delay only if the second SetRefresh kept the running
  // count.
  QTest::qWait(300);
  window->SetRefresh(Item(*window, "M05"));
  QTest::qWait(300);
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
}

TEST_F(MainWindowTest, PickingAnItemPutsItsHeadwordIntoTheEditField) {
  // Clicking row 2 in the popup puts zebra into the edit and shows it, though the memo had the
  // focus.
  SetWords(kFruit);
  const QRect rect = list->visualRect(list->model()->index(2, 0));
  memo->setFocus();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  EXPECT_EQ(edit->text(), QStringLiteral("zebra"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 2);

  // The keyboard stays with the edit field, so typing and Enter go on there.
  EXPECT_TRUE(edit->hasFocus());
  // With the modify prompt off and the add prompt off by default, "s" and Enter add zebras without
  // asking.
  Item(*window, "MModifyPrompt")->setChecked(false);
  QTest::keyClicks(QApplication::focusWidget(), "s");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra", "zebras"}));
}

TEST_F(MainWindowTest, UpAndDownInTheEditFieldMoveThroughTheList) {
  // Down from an empty field shows the first entry.
  SetWords(kFruit);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("apple"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 0);
  QTest::keyClick(edit, Qt::Key_Down);
  QTest::keyClick(edit, Qt::Key_Down);
  // Down at the last entry stays there: three Downs from apple end on zebra.
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("zebra"));
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(edit->text(), QStringLiteral("kiwi"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
  EXPECT_EQ(window->ComboBox()->SelectedItem(), 1);

  // They go on from the entry that typing showed.
  Type(QStringLiteral("b"));
  ASSERT_EQ(window->EntryView()->ShownIndex(), 1);
  // Down goes on from the shown kiwi, to zebra.
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("zebra"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 2);
}

// Of repeated headwords (a Windows-1250 file may hold them), picking a row shows that row's
// entry after the delay, and its description is the one edited; typing shows the first match.
TEST_F(MainWindowTest, PickingARepeatedHeadwordShowsAndEditsThatEntry) {
  SetWords({{"apple", "first"}, {"apple", "second"}, {"Apple", "third"}, {"kiwi", ""}});
  Item(*window, "MModifyPrompt")->setChecked(false);
  // M01 makes lookups wait 100 ms, so a pick shown by the timer can be told apart from one shown
  // at once.
  window->SetRefresh(Item(*window, "M01"));
  // The timer's lookup has shown `index` (a row shown at once would not be waited for).
  const auto shownAfterTheDelay = [this](int index) {
    // qWaitFor gives false if the timer is still active after 2 s, which fails the check.
    return QTest::qWaitFor([this] { return !window->EntryView()->RefreshTimer()->isActive(); }, 2000) && window->EntryView()->ShownIndex() == index;
  };
  // Row 1 is the second "apple"; the edit shows the same text as row 0, yet the timer's lookup
  // shows index 1.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 0)).center());
  EXPECT_EQ(edit->text(), QStringLiteral("apple"));
  EXPECT_TRUE(shownAfterTheDelay(1));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("second"));
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  // Typing in the memo edits the shown entry, index 1, and leaves index 0 alone.
  QTest::keyClicks(memo, " pie");
  EXPECT_EQ(window->Dic().Entries()[1].Description, "second pie");
  EXPECT_EQ(window->Dic().Entries()[0].Description, "first");

  edit->setFocus();
  // Down goes on from the picked row 1 to row 2, not from the first match.
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), QStringLiteral("Apple"));
  EXPECT_TRUE(shownAfterTheDelay(2));
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_TRUE(shownAfterTheDelay(1));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("second pie"));
  // Enter on the picked one keeps it.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);

  // Typing the headword finds its first match, index 0, with its own description.
  Type(QStringLiteral("apple"));
  EXPECT_TRUE(shownAfterTheDelay(0));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("first"));
}

TEST_F(MainWindowTest, ALongHeadwordIsNotCutInTheEditField) {
  // QLineEdit's default maximum length is 32767, so a 40000-character headword arrives whole only
  // if the field allows more.
  const std::string longWord(40000, 'a');
  SetWords({{longWord, ""}, {"kiwi", ""}});
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text().size(), 40000);
  // Enter finds the long headword as a match, so nothing is added and nothing asked.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(window->Dic().Entries().size(), 2u);
  EXPECT_EQ(window->EntryView()->ShownIndex(), 0);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, ShowWordWithNoEntryEmptiesTheRightSide) {
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  // ShowWord(-1) empties the label and the memo, disables the memo and leaves LoadingDescription
  // false.
  window->EntryView()->ShowWord(-1);
  EXPECT_EQ(lWord->text(), QString());
  EXPECT_EQ(memo->toPlainText(), QString());
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_FALSE(window->EntryView()->LoadingDescription());
}

// ---- Adding words

TEST_F(MainWindowTest, EnterOnAHeadwordShowsAndSelectsIt) {
  SetWords(kFruit);
  // Enter on a case variant of an existing headword shows and selects it, adding nothing and
  // changing nothing.
  Enter(QStringLiteral("Apple"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 0);
  EXPECT_EQ(window->ComboBox()->SelectedItem(), 0);
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, EnterAddsAccordingToTheConfirmations) {
  struct Row {
    const char* name;
    bool addPrompt, modifyPrompt, modified;
    std::deque<Answer> answers;
    QStringList asked;
    bool added;
  };
  const QString add = QStringLiteral("Add new word?");
  const QString modify = QStringLiteral("Modify dictionary?");
  // add Cancel with the modify prompt off and the dictionary modified asks only the add question.
  const std::vector<Row> rows = {
      {"both off", false, false, false, {}, {}, true},
      {"modify OK", false, true, false, {Answer::Ok}, {modify}, true},
      {"modify Cancel, add OK", false, true, false, {Answer::Cancel, Answer::Ok}, {modify, add}, true},
      {"modify Cancel, add Cancel", false, true, false, {Answer::Cancel, Answer::Cancel}, {modify, add}, false},
      {"add OK", true, true, false, {Answer::Ok}, {add}, true},
      {"add Cancel", true, false, true, {Answer::Cancel}, {add}, false},
      {"already modified", false, true, true, {}, {}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row resets the words with its own modified flag and both prompts; the answers hold
    // exactly those the row expects to be asked.
    SetWords(kFruit, row.modified);
    Item(*window, "MAddPrompt")->setChecked(row.addPrompt);
    Item(*window, "MModifyPrompt")->setChecked(row.modifyPrompt);
    prompts.asked.clear();
    prompts.answers = row.answers;
    Enter(QStringLiteral("mango"));
    EXPECT_EQ(prompts.Texts(), row.asked);
    if (row.added) {
      EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "mango", "zebra"}));
      EXPECT_EQ(ListItems(), (QStringList{"apple", "kiwi", "mango", "zebra"}));
      // mango goes to index 2, between kiwi and zebra; the memo gets the focus, empty and ready
      // for its description.
      EXPECT_EQ(window->EntryView()->ShownIndex(), 2);
      EXPECT_EQ(lWord->text(), QStringLiteral("mango"));
      EXPECT_TRUE(memo->isEnabled());
      EXPECT_EQ(memo->toPlainText(), QString());
      EXPECT_TRUE(memo->hasFocus());
      EXPECT_TRUE(window->Doc().Modified());
      EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 4"));
      // The dictionary's index finds zebra at its new position 3, so the index was rebuilt after
      // the insert.
      EXPECT_EQ(FindWord(window->Dic().Entries(), window->Dic().Index(), "zebra"), 3);
    } else {
      EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
      EXPECT_EQ(ListItems().size(), 3);
      EXPECT_EQ(window->Doc().Modified(), row.modified);
      EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));
    }
    for (const auto& prompt : prompts.asked) {
      EXPECT_EQ(prompt.buttons, PromptButtons::OkCancel);
      // "Add new word?" is a Confirmation, "Modify dictionary?" a Warning, both with OK and
      // Cancel.
      EXPECT_EQ(prompt.kind, prompt.text == add ? PromptKind::Confirmation : PromptKind::Warning);
    }
  }
}

TEST_F(MainWindowTest, EnterWithAnEmptyFieldAddsNothing) {
  // An empty field on Enter adds nothing and asks nothing.
  SetWords(kFruit);
  Enter(QString());
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, AWordGoesToItsPlaceInARunOfEqualSimplifiedForms) {
  // Of two headwords equal in simplified form, the plain one comes first: the form ending in 0xE9
  // goes after "cafe", and "cafe" entered later goes before it.
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords({{"cafe", ""}});
  Enter(ToQt("caf\xE9"));
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"cafe", "caf\xE9"}));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
  SetWords({{"caf\xE9", ""}});
  Enter(QStringLiteral("cafe"));
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"cafe", "caf\xE9"}));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 0);
  EXPECT_EQ(ListItems(), (QStringList{QStringLiteral("cafe"), ToQt("caf\xE9")}));
}

// In a Unicode dictionary Enter finds a headword that differs in letter case alone, and adds one
// that differs in more, however close: "maß" is not "Masse".
TEST_F(MainWindowTest, EnterMatchesUnicodeHeadwordsByLetterCaseOnly) {
  struct Row {
    const char* typed;
    const char* shown;  // the headword shown afterwards
    bool added;
  };
  const Row rows[] = {
      {"maß", "maß", true},   {"MASSE", "Masse", false}, {"busse", "busse", true},
      {"BUSSE", "busse", false}, {"fix", "fix", true},   {"ﬁx", "ﬁx", false},
  };
  // Both prompts off, so each row's Enter only adds or shows.
  Item(*window, "MModifyPrompt")->setChecked(false);
  Item(*window, "MAddPrompt")->setChecked(false);
  // German collation on a Unicode dictionary; each row either finds a headword differing in case
  // alone or adds a new one.
  Dictionary dic({.Entries = {{"Masse", "mass"}, {"Buße", "penance"}, {"ﬁx", "ligature"}}, .Order = Collation::For("de")});
  GiveDictionary(*window, std::move(dic));
  window->FillWordList();
  std::size_t size = window->Dic().Entries().size();
  for (const Row& row : rows) {
    Enter(QString::fromUtf8(row.typed));
    size += row.added ? 1 : 0;
    EXPECT_EQ(window->Dic().Entries().size(), size) << row.typed;
    EXPECT_EQ(lWord->text(), QString::fromUtf8(row.shown)) << row.typed;
  }
}

TEST_F(MainWindowTest, ACharacterOutsideTheCodePageIsStoredAsAQuestionMark) {
  // The Cyrillic letter is stored as '?', which sorts before every other headword, and the note in
  // panel 0 names the replaced character.
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  Enter(QStringLiteral(u"\u0436uk"));
  EXPECT_EQ(Headwords().front(), "?uk");
  EXPECT_TRUE(window->StatusText(0).contains(QStringLiteral(u"\u0436")));
  // The memo's text is stored the same way: the character the code page lacks becomes '?', the one
  // it has becomes its byte.
  TypeText(memo, QStringLiteral(u"\u4E2D\u00E1"));
  EXPECT_EQ(window->Dic().Entries()[0].Description, "?\xE1");
}

// ---- Editing descriptions

TEST_F(MainWindowTest, TheFirstModificationOfADescriptionAsks) {
  // Runs for a non-empty and an empty description.
  for (const std::string description : {"jablko", ""}) {
    SCOPED_TRACE(description);
    SetWords({{"apple", description}});
    Type(QStringLiteral("apple"));
    prompts.asked.clear();
    // Cancel at "Modify description?" takes back the typed key, in the memo and in the dictionary.
    prompts.answers = {Answer::Cancel};
    memo->moveCursor(QTextCursor::End);
    TypeText(memo, QStringLiteral("x"));
    EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Modify description?")});
    EXPECT_EQ(prompts.asked.back().kind, PromptKind::Warning);
    EXPECT_EQ(memo->toPlainText(), ToQt(description));
    EXPECT_EQ(window->Dic().Entries()[0].Description, description);
    EXPECT_FALSE(window->Doc().Modified());

    // After OK, later keys ask no more: two prompts in all, the second being the OK.
    prompts.answers = {Answer::Ok};
    TypeText(memo, QStringLiteral("y"));
    TypeText(memo, QStringLiteral("z"));
    EXPECT_EQ(prompts.asked.size(), 2u);
    EXPECT_EQ(window->Dic().Entries()[0].Description, description + "yz");
    EXPECT_TRUE(window->Doc().Modified());
  }
}

TEST_F(MainWindowTest, DescriptionsAreStoredNormalised) {
  // The prompt is off so only normalising is checked.
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords({{"apple", ""}, {"kiwi", ""}});
  Type(QStringLiteral("apple"));
  memo->setFocus();
  TypeText(memo, QStringLiteral("abc "));
  QTest::keyClick(memo, Qt::Key_Return);
  // Trailing spaces and line breaks are dropped from what is stored, while the memo keeps what was
  // typed.
  EXPECT_EQ(window->Dic().Entries()[0].Description, "abc");
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("abc \n"));

  Type(QStringLiteral("kiwi"));
  TypeText(memo, QStringLiteral("one"));
  QTest::keyClick(memo, Qt::Key_Return);
  TypeText(memo, QStringLiteral(u"two\u00A0\u017E"));
  // A line break is stored as '\r', and non-ASCII characters as their Windows-1250 bytes.
  EXPECT_EQ(window->Dic().Entries()[1].Description, "one\rtwo\xA0\x9E");
  Type(QStringLiteral("apple"));
  // Shown again, the entry shows its stored form.
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("abc"));
}

// Merely looking at an entry never changes it, however its text differs from the editor's.
TEST_F(MainWindowTest, ShowingADescriptionWritesNothing) {
  // Each description has a form the editor would normalise, a trailing '\r', a '\n' or a '\r\n',
  // yet showing them records no step.
  SetWords({{"apple", "red \r\r"}, {"lime", "sour\n"}, {"pear", "a\r\nb"}});
  Type(QStringLiteral("apple"));
  Type(QStringLiteral("lime"));
  Type(QStringLiteral("pear"));
  EXPECT_EQ(window->Dic().Entries()[0].Description, "red \r\r");
  EXPECT_EQ(window->Dic().Entries()[1].Description, "sour\n");
  EXPECT_EQ(window->Dic().Entries()[2].Description, "a\r\nb");
  EXPECT_FALSE(window->Doc().CanUndo());
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, CentralEuropeanLettersShowInListLabelAndEditor) {
  // Czech, Hungarian and Polish in Windows-1250.
  SetWords({{"\x9Elu\x9Dou\xE8k\xFD", "k\xF9\xF2"}, {"\xF5r", "\xFB"}, {"\xB3\xF3" "d\x9F", "\x9C\xE6"}});
  // The list, the label and the memo show the stored bytes as their Unicode characters.
  Type(QStringLiteral(u"\u0151r"));
  EXPECT_EQ(lWord->text(), QStringLiteral(u"\u0151r"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral(u"\u0171"));
  EXPECT_TRUE(ListItems().contains(QStringLiteral(u"\u017Elu\u0165ou\u010Dk\u00FD")));
  EXPECT_TRUE(ListItems().contains(QStringLiteral(u"\u0142\u00F3d\u017A")));
}

TEST_F(MainWindowTest, WordListModelStaysConsistent) {
  // A second tester watching from before SetWords; adds at the middle, front and end, and a New
  // that empties the list, must all keep the model consistent.
  QAbstractItemModelTester tester(window->WordList(), QAbstractItemModelTester::FailureReportingMode::Warning);
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  for (const char* word : {"mango", "aa", "zz"}) Enter(QString::fromLatin1(word));
  EXPECT_EQ(ListItems(), (QStringList{"aa", "apple", "kiwi", "mango", "zebra", "zz"}));
  // No answers "Save changes?" for the modified dictionary.
  prompts.answers = {Answer::No};
  window->NewFile();
  EXPECT_EQ(list->model()->rowCount(), 0);
}

// ---- Dictionary commands

TEST_F(MainWindowTest, NewAsksToSaveOnlyAModifiedDictionary) {
  // An unmodified dictionary is dropped without asking.
  SetWords(kFruit);
  window->NewFile();
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(window->Dic().Entries().empty());

  SetWords(kFruit, true);
  // With the save prompt off, even a modified dictionary is dropped without asking.
  Item(*window, "MSavePrompt")->setChecked(false);
  window->NewFile();
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_TRUE(window->Dic().Entries().empty());
}

TEST_F(MainWindowTest, SaveChangesNoDropsCancelKeeps) {
  SetWords(kFruit, true);
  Type(QStringLiteral("kiwi"));
  // Cancel keeps the words and the shown entry.
  prompts.answers = {Answer::Cancel};
  window->NewFile();
  EXPECT_EQ(prompts.asked.back().text, QStringLiteral("Save changes?"));
  EXPECT_EQ(prompts.asked.back().kind, PromptKind::Confirmation);
  EXPECT_EQ(prompts.asked.back().buttons, PromptButtons::YesNoCancel);
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);

  // No drops the changes and resets everything to a new dictionary.
  prompts.answers = {Answer::No};
  window->NewFile();
  EXPECT_TRUE(window->Dic().Entries().empty());
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_EQ(edit->text(), QString());
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 0"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Lexarion"));
  EXPECT_FALSE(window->Doc().Modified());
}

TEST_F(MainWindowTest, SaveChangesYesWritesTheFileInItsFormat) {
  // The dictionary is opened from a text file, so it is not packed.
  const QString path = WriteFile(QStringLiteral("text.dic"), kFruit, "Fruit", false);
  dialogs.opens = {path};
  window->Open();
  ASSERT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_FALSE(window->Dic().Packed());
  Item(*window, "MModifyPrompt")->setChecked(false);
  Enter(QStringLiteral("mango"));
  prompts.asked.clear();
  // Yes saves to the file it came from, in text form and with its title, before New empties the
  // window.
  prompts.answers = {Answer::Yes};
  window->NewFile();
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
  EXPECT_TRUE(window->Dic().Entries().empty());
  const Dictionary saved = ReadFile(path);
  EXPECT_EQ(saved.Entries().size(), 4u);
  EXPECT_FALSE(saved.Packed());
  EXPECT_EQ(saved.Title(), "Fruit");
}

TEST_F(MainWindowTest, SaveChangesYesOnANewDictionaryRunsSaveAs) {
  struct Row {
    const char* name;
    bool chooseFile;
    std::optional<QString> title;
    bool goesAhead;
  };
  // Yes on an untitled dictionary with no file runs Save As: the file dialog, then the title
  // dialog; cancelling either stops New.
  const std::vector<Row> rows = {
      {"saved", true, QStringLiteral("My words"), true},
      {"file dialog cancelled", false, std::nullopt, false},
      {"title dialog cancelled", true, std::nullopt, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetWords(kFruit, true);
    // The title is cleared so the title dialog is shown.
    ChangeDictionary(*window, [](DictionaryParts& d) { d.Title.clear(); });
    const QString path = dir.filePath(QString::fromLatin1(row.name) + ".dic");
    if (row.chooseFile) dialogs.saves = {SaveChoice{path, kPackedFilter}};
    titleShown.clear();
    AnswerTitleDialog(row.title);
    prompts.answers = {Answer::Yes};
    window->NewFile();
    // The title dialog comes only after a file is chosen, showing an empty title.
    EXPECT_EQ(titleShown, row.chooseFile ? QStringList{QString()} : QStringList{});
    EXPECT_EQ(window->SaveAsDone(), row.goesAhead);
    EXPECT_EQ(window->Dic().Entries().empty(), row.goesAhead);
    EXPECT_EQ(window->Doc().Modified(), !row.goesAhead);
    EXPECT_EQ(QFile::exists(path), row.goesAhead);
    if (row.goesAhead) {
      EXPECT_EQ(ReadFile(path).Title(), "My words");
    }
  }
}

TEST_F(MainWindowTest, SaveAsPreselectsTheFormatAndMayConvert) {
  Item(*window, "MModifyPrompt")->setChecked(false);
  // The dictionary is titled, so Save As shows no title dialog.
  SetWords(kFruit, true);
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Fruit"; });
  const QString path = dir.filePath(QStringLiteral("fruit.dic"));
  dialogs.saves = {SaveChoice{path, kTextFilter}};
  window->SaveAs();
  // The preselected filter follows the dictionary's current form, packed; choosing text converts
  // it, saves it and clears Modified.
  EXPECT_EQ(dialogs.saveFilters, std::vector<int>{kPackedFilter});
  EXPECT_TRUE(titleShown.isEmpty());  // a titled dictionary shows no title dialog
  EXPECT_FALSE(window->Dic().Packed());
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Fruit - Lexarion"));
  EXPECT_FALSE(ReadFile(path).Packed());

  // Later Saves keep that file and format; the next Save As preselects text.
  Enter(QStringLiteral("mango"));
  // Save now writes to the same file in text form without a dialog.
  window->Save();
  EXPECT_EQ(dialogs.saveFilters.size(), 1u);
  EXPECT_EQ(ReadFile(path).Entries().size(), 4u);
  EXPECT_FALSE(ReadFile(path).Packed());
  // A cancelled dialog: the next Save As starts at the file with text preselected, and SaveAsDone
  // reports it did not finish.
  dialogs.saves = {std::nullopt};
  window->SaveAs();
  EXPECT_EQ(dialogs.saveFilters.back(), kTextFilter);
  EXPECT_EQ(dialogs.saveInitial.back(), path);
  EXPECT_FALSE(window->SaveAsDone());
}

TEST_F(MainWindowTest, SaveOnANewDictionaryIsSaveAs) {
  SetWords(kFruit, true);
  const QString path = dir.filePath(QStringLiteral("new.dic"));
  dialogs.saves = {SaveChoice{path, kPackedFilter}};
  // An empty title in the dialog leaves the caption on the file name.
  AnswerTitleDialog(QString());
  window->Save();
  EXPECT_EQ(dialogs.saveFilters.size(), 1u);
  EXPECT_EQ(titleShown, QStringList{QString()});
  EXPECT_TRUE(ReadFile(path).Packed());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("new.dic - Lexarion"));
  EXPECT_EQ(window->Dic().FileName(), Native(path));
}

TEST_F(MainWindowTest, TheCaptionShowsATitleAsItStands) {
  // "[*]" is shown literally, not taken as Qt's modified placeholder, in the widget and in the
  // native window alike.
  SetWords(kFruit, true);
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Notes [*]"; });
  dialogs.saves = {SaveChoice{dir.filePath(QStringLiteral("notes.dic")), kPackedFilter}};
  window->SaveAs();
  EXPECT_EQ(window->ApplicationTitle(), QStringLiteral("Notes [*] - Lexarion"));
  EXPECT_EQ(window->windowHandle()->title(), QStringLiteral("Notes [*] - Lexarion"));
}

TEST_F(MainWindowTest, PropertiesShowAndEditTheInfoAsOneStep) {
  SetWords(kFruit);
  // InUnicode makes the dictionary Unicode, whose files keep the properties, so LNote stays
  // hidden.
  ChangeDictionary(*window, [](Dictionary& d) { d = InUnicode(d); });
  ChangeDictionary(*window, [](DictionaryParts& d) {
    d.Title = "Fruit";
    d.Info = {"Licence: GPL\n  v2 or later", "Zo\xC3\xAB", "https://x.example", ""};
  });
  Item(*window, "MProperties")->trigger();
  auto* dialog = window->findChild<QDialog*>(QStringLiteral("FProperties"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  auto* description = dialog->findChild<QPlainTextEdit*>(QStringLiteral("DescriptionEdit"));
  auto* author = dialog->findChild<QLineEdit*>(QStringLiteral("AuthorEdit"));
  auto* email = dialog->findChild<QLineEdit*>(QStringLiteral("EmailEdit"));
  ASSERT_TRUE(description && author && email);
  EXPECT_EQ(description->toPlainText(), QStringLiteral("Licence: GPL\n  v2 or later"));
  EXPECT_EQ(author->text(), QStringLiteral(u"Zo\u00EB"));
  EXPECT_FALSE(dialog->findChild<QLabel*>(QStringLiteral("LNote"))->isVisible());  // a Unicode file keeps them

  // Cancel changes nothing; OK without a change neither.
  email->setText(QStringLiteral("a@x.example"));
  // Cancel drops the typed e-mail; reopening shows it empty again.
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BCancel")), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  window->EditProperties();
  EXPECT_EQ(email->text(), QString());
  // OK with nothing changed records no step.
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BOk")), Qt::LeftButton);
  EXPECT_FALSE(window->Doc().Modified());

  window->EditProperties();
  // A real change is one undo step named Properties, taken back in one go.
  email->setText(QStringLiteral("a@x.example"));
  description->setPlainText(QStringLiteral("GPL 3"));
  QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BOk")), Qt::LeftButton);
  EXPECT_EQ(window->Dic().Info(), (DictionaryInfo{"GPL 3", "Zo\xC3\xAB", "https://x.example", "a@x.example"}));
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Properties"));
  window->Undo();
  EXPECT_EQ(window->Dic().Info().Description, "Licence: GPL\n  v2 or later");
  EXPECT_FALSE(window->Doc().Modified());

  // Saved as Windows-1250 the file cannot keep them: the note says so beforehand, a warning after.
  dialogs.saves = {SaveChoice{dir.filePath(QStringLiteral("w.dic")), kPackedFilter}};
  // Save As to a packed Windows-1250 file converts the dictionary and warns once; the file has no
  // properties, while the window keeps them and now shows LNote.
  window->SaveAs();
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Windows1250);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked.front().kind, PromptKind::Warning);
  EXPECT_EQ(prompts.asked.front().text,
            QStringLiteral("The Windows-1250 formats have no place for the dictionary's properties (description, "
                           "author, website): the file was saved without them. Save the dictionary as a Unicode one to "
                           "keep them."));
  EXPECT_TRUE(ReadFile(dir.filePath(QStringLiteral("w.dic"))).Info().Empty());
  window->EditProperties();
  EXPECT_TRUE(dialog->findChild<QLabel*>(QStringLiteral("LNote"))->isVisible());
  EXPECT_EQ(author->text(), QStringLiteral(u"Zo\u00EB"));  // the window keeps them meanwhile
  dialog->reject();
}

TEST_F(MainWindowTest, SetTitleMarksANewTitleModifiedAndShowsItAtOnce) {
  SetWords(kFruit);
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.FileName = "/d/fruit.dic"; });
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Old"; });
  // The dialog shows the current title each time; OK on the same title, or Cancel, records
  // nothing.
  AnswerTitleDialog(QStringLiteral("Old"));
  window->EditTitle();
  EXPECT_FALSE(window->Doc().Modified());  // OK on the same title changes nothing

  AnswerTitleDialog(std::nullopt);
  window->EditTitle();
  EXPECT_EQ(window->Dic().Title(), "Old");
  EXPECT_FALSE(window->Doc().Modified());

  // A new title marks the dictionary modified and shows in the caption at once.
  AnswerTitleDialog(QStringLiteral("New"));
  window->EditTitle();
  EXPECT_EQ(titleShown, (QStringList{QStringLiteral("Old"), QStringLiteral("Old"), QStringLiteral("Old")}));
  EXPECT_EQ(window->Dic().Title(), "New");
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(window->windowTitle(), QStringLiteral("New - Lexarion"));

  // A character the code page lacks is stored as '?', named in panel 0, and the offer to convert
  // to Unicode is shown.
  AnswerTitleDialog(QStringLiteral(u"\u0416ivot"));
  window->EditTitle();
  EXPECT_EQ(window->Dic().Title(), "?ivot");
  EXPECT_TRUE(window->StatusText(0).contains(QStringLiteral(u"\u0416")));
  // The box offering Unicode was closed, which keeps the "?".
  ASSERT_EQ(prompts.Texts().size(), 1);
  EXPECT_TRUE(prompts.Texts().front().contains(QStringLiteral("Convert this dictionary to Unicode?")));
  prompts.asked.clear();

  // The changed title is not lost at closing: the save prompt comes.
  bool canClose = true;
  // MayClose sets canClose false once the save prompt is refused by the empty scripted answers.
  window->MayClose(canClose);
  EXPECT_FALSE(canClose);
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
}

// The dialog only names a title; the dictionary takes it through its document, or a save.
TEST(TitleDialog, EnterGivesTheWholeTitleEscapeAndTheCloseBoxDoNot) {
  // The dialog is built over a dictionary titled T and shows that title.
  const Dictionary dic({.Title = "T"});
  TitleDialog dialog(dic, nullptr);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save as..."));
  EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("T"));
  // Escape leaves the dialog open.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_TRUE(dialog.isVisible());
  dialog.TitleEdit()->setText(ToQt("\xC8" "esko"));
  // The close box rejects, and Title then gives an empty string, not the typed text.
  dialog.close();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.Title(), "");
  dialog.show();
  dialog.TitleEdit()->setText(ToQt("\xC8" "esko"));
  // Return accepts and Title gives the text in stored bytes; the dictionary passed in keeps T.
  QTest::keyClick(dialog.TitleEdit(), Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Title(), "\xC8" "esko");
  EXPECT_EQ(dic.Title(), "T");

  // A title of any length is kept whole.
  dialog.show();
  // 40000 characters, past QLineEdit's default maximum length of 32767.
  dialog.TitleEdit()->setText(QString(40000, QLatin1Char('t')));
  QTest::keyClick(dialog.TitleEdit(), Qt::Key_Return);
  EXPECT_EQ(dialog.Title(), std::string(40000, 't'));
}

TEST_F(MainWindowTest, OpenLoadsTheChosenFile) {
  // An untitled file, so the caption shows its file name.
  const QString path = WriteFile(QStringLiteral("en-de.dic"), kFruit, "", true);
  SetWords({{"old", ""}}, true);
  Type(QStringLiteral("old"));
  prompts.answers = {Answer::No};
  dialogs.opens = {path};
  // The open dialog starts at the file name set here and afterwards holds the file opened.
  window->SetOpenDialogFileName(QStringLiteral("/last/one.dic"));
  window->Open();
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
  EXPECT_EQ(dialogs.openInitial, QStringList{QStringLiteral("/last/one.dic")});
  EXPECT_EQ(window->OpenDialogFileName(), path);
  EXPECT_EQ(ListItems(), (QStringList{"apple", "kiwi", "zebra"}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("en-de.dic - Lexarion"));
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_FALSE(window->Doc().Modified());

  // Cancelling "Save changes?" or the dialog opens nothing.
  SetWords({{"kept", ""}}, true);
  // Cancel at the save prompt stops before the open dialog, so it was shown only once.
  prompts.answers = {Answer::Cancel};
  dialogs.opens = {path};
  window->Open();
  EXPECT_EQ(dialogs.openInitial.size(), 1);
  prompts.answers = {Answer::No};
  // A cancelled open dialog leaves the modified dictionary as it was.
  dialogs.opens = {std::nullopt};
  window->Open();
  EXPECT_EQ(Headwords(), std::vector<std::string>{"kept"});
}

TEST_F(MainWindowTest, OpenReportsFilesItCannotLoad) {
  QFile unknown(dir.filePath(QStringLiteral("v2.dic")));
  ASSERT_TRUE(unknown.open(QIODevice::WriteOnly));
  // Eight bytes the loader does not take for any format it knows.
  unknown.write(QByteArray("Xelm\x03" "abc", 8));
  unknown.close();
  const QString damaged = WriteFile(QStringLiteral("damaged.dic"), kFruit, "Damaged", true);
  // A valid packed file cut to half its size, so reading it fails partway.
  QFile::resize(damaged, QFileInfo(damaged).size() / 2);

  SetWords(kFruit, true);
  Type(QStringLiteral("kiwi"));
  dialogs.opens = {unknown.fileName()};
  prompts.answers = {Answer::No};
  // An unknown format is reported with a plain OK box, and the dictionary stays as it was, words
  // and Modified included; only the entry view is cleared.
  window->Open();
  EXPECT_EQ(prompts.asked.back().text, QStringLiteral("Unknown Xelm format"));
  EXPECT_EQ(prompts.asked.back().kind, PromptKind::None);
  EXPECT_EQ(prompts.asked.back().buttons, PromptButtons::Ok);
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(window->EntryView()->ShownIndex(), -1);
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 3"));

  // A read error resets to a new dictionary without asking to save again.
  prompts.asked.clear();
  prompts.answers = {Answer::No};
  dialogs.opens = {damaged};
  // A read error after No at the save prompt resets to an empty new dictionary with no file name.
  window->Open();
  EXPECT_EQ(prompts.Texts(), (QStringList{QStringLiteral("Save changes?"), QStringLiteral("An error occured.")}));
  EXPECT_EQ(prompts.asked.back().kind, PromptKind::Error);
  EXPECT_TRUE(window->Dic().Entries().empty());
  EXPECT_EQ(list->model()->rowCount(), 0);
  EXPECT_TRUE(window->Dic().FileName().empty());
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 0"));

  // A file that cannot be opened is an error box; nothing changes.
  SetWords(kFruit);
  prompts.asked.clear();
  // A missing file reached through the menu item gives an error box titled with the application
  // title.
  dialogs.opens = {dir.filePath(QStringLiteral("missing.dic"))};
  EXPECT_TRUE(Item(*window, "MOpen")->isEnabled());
  Item(*window, "MOpen")->trigger();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
  EXPECT_EQ(prompts.asked[0].title, window->ApplicationTitle());
  EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("missing.dic")));
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
}

TEST_F(MainWindowTest, LoadsAndSavesThatLoseSomethingSaySo) {
  // A text file whose header never ends loads empty, with a warning naming the file.
  QFile headerless(dir.filePath(QStringLiteral("headerless.dic")));
  // A text file with no empty line after its header.
  ASSERT_TRUE(headerless.open(QIODevice::WriteOnly));
  headerless.write("no header\n@dog\npes\n");
  headerless.close();
  dialogs.opens = {headerless.fileName()};
  window->Open();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Warning);
  EXPECT_EQ(prompts.asked[0].text, QStringLiteral("No entries were read from \"") + headerless.fileName() +
                                       QStringLiteral("\": the header is not ended by an empty line."));
  // The file name is kept though no entries were read.
  EXPECT_EQ(window->Dic().FileName(), headerless.fileName().toStdString());

  // A text save that cannot keep a line break names the first description it changed.
  Item(*window, "MModifyPrompt")->setChecked(false);
  // The second description ends in '\r', which a text file cannot keep; the Information prompt
  // names that entry by its headword.
  SetWords({{"apple", "ok"}, {"\xE8" "aj", "tea\r"}}, true);
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "T"; });
  prompts.asked.clear();
  dialogs.saves = {SaveChoice{dir.filePath(QStringLiteral("t.dic")), kTextFilter}};
  window->SaveAs();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Information);
  EXPECT_EQ(prompts.asked[0].text, QString::fromStdString(InexactDescriptionMessage("\u010Daj")));
}

TEST_F(MainWindowTest, ASaveThatFailsAbandonsTheCommand) {
  // A plain file, so a path under it cannot be created.
  QFile notAFolder(dir.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
  notAFolder.close();
  const QString path = notAFolder.fileName() + QStringLiteral("/words.dic");
  SetWords(kFruit, true);
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Fruit"; });
  prompts.answers = {Answer::Yes};
  dialogs.saves = {SaveChoice{path, kPackedFilter}};
  // Yes at "Save changes?" tries the save; its error stops New, leaving words, Modified and no
  // file name.
  Item(*window, "MNew")->trigger();
  ASSERT_EQ(prompts.asked.size(), 2u);
  EXPECT_EQ(prompts.asked[1].kind, PromptKind::Error);
  EXPECT_EQ(prompts.asked[1].buttons, PromptButtons::Ok);
  EXPECT_EQ(prompts.asked[1].title, QStringLiteral("Lexarion"));
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_TRUE(window->Dic().FileName().empty());

  // The same for a close: the window stays open.
  prompts.asked.clear();
  prompts.answers = {Answer::Yes};
  dialogs.saves = {SaveChoice{path, kPackedFilter}};
  // A close fails the same way, and the window stays open after the same two prompts.
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.asked.size(), 2u);
}

TEST_F(MainWindowTest, ClosingAsksExitFirstThenSave) {
  struct Row {
    const char* name;
    std::deque<Answer> answers;
    QStringList asked;
    bool closed;
  };
  const QString exitText = QStringLiteral("Exit program?");
  const QString saveText = QStringLiteral("Save changes?");
  // Exit is asked first and Save second; Cancel at either keeps the window, and No to saving
  // closes it.
  const std::vector<Row> rows = {
      {"exit cancelled", {Answer::Cancel}, {exitText}, false},
      {"save cancelled", {Answer::Ok, Answer::Cancel}, {exitText, saveText}, false},
      {"changes dropped", {Answer::Ok, Answer::No}, {exitText, saveText}, true},
  };
  Item(*window, "MExitPrompt")->setChecked(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SetWords(kFruit, true);
    // Shown again, since a previous row may have closed it.
    window->show();
    prompts.asked.clear();
    prompts.answers = row.answers;
    Item(*window, "MExit")->trigger();
    EXPECT_EQ(prompts.Texts(), row.asked);
    // "Exit program?" is a Confirmation with OK and Cancel.
    EXPECT_EQ(prompts.asked.front().kind, PromptKind::Confirmation);
    EXPECT_EQ(prompts.asked.front().buttons, PromptButtons::OkCancel);
    EXPECT_EQ(window->isVisible(), !row.closed);
  }
}

TEST_F(MainWindowTest, LogOffAsksOnceAndARefusalKeepsTheProgram) {
  const QString exitText = QStringLiteral("Exit program?");
  const QString saveText = QStringLiteral("Save changes?");
  Item(*window, "MExitPrompt")->setChecked(true);
  SetWords(kFruit, true);
  // Ok to exit, Cancel to save: the log-off is refused after both questions.
  prompts.answers = {Answer::Ok, Answer::Cancel};
  EXPECT_FALSE(window->SessionCloseQuery());
  EXPECT_EQ(prompts.Texts(), (QStringList{exitText, saveText}));

  // A refused log-off leaves the next close asking again.
  prompts.asked.clear();
  // The refusal leaves nothing remembered, so the next close asks again from the start.
  prompts.answers = {Answer::Cancel};
  window->close();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(prompts.Texts(), QStringList{exitText});

  prompts.asked.clear();
  // An accepted log-off lets the close that follows go through without asking again.
  prompts.answers = {Answer::Ok, Answer::No};
  EXPECT_TRUE(window->SessionCloseQuery());
  EXPECT_EQ(prompts.Texts(), (QStringList{exitText, saveText}));
  prompts.asked.clear();
  window->close();
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(prompts.asked.empty());
}

// ---- Unicode dictionaries

TEST_F(MainWindowTest, TypingWhatWindows1250CannotHoldOffersUnicode) {
  // The tester watches the reordering that conversion causes.
  Item(*window, "MModifyPrompt")->setChecked(false);
  QAbstractItemModelTester tester(window->WordList(), QAbstractItemModelTester::FailureReportingMode::Warning);
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  // Yes converts the dictionary in place and adds the word, which marks it modified.
  prompts.answers = {Answer::Yes};
  Enter(QStringLiteral(u"cr\u00E8me"));
  ASSERT_EQ(prompts.Texts().size(), 1);
  EXPECT_EQ(prompts.Texts().front(),
            QStringLiteral(u"This Windows-1250 dictionary cannot hold \"\u00E8\" (U+00E8). Convert this dictionary to Unicode? "
                           u"Older versions cannot open Unicode dictionaries."));
  // The offer has Yes and No only.
  EXPECT_EQ(prompts.asked.front().buttons, PromptButtons::YesNo);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Unicode);
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "crème", "kiwi", "zebra"}));
  EXPECT_EQ(lWord->text(), QStringLiteral(u"cr\u00E8me"));

  // Russian and Japanese go in as they are, and the editor keeps any text.
  Enter(QStringLiteral(u"\u043C\u0438\u0440"));
  TypeText(memo, QStringLiteral(u"\u732B \u0436"));
  Enter(QStringLiteral(u"\u65E5\u672C"));
  // Once Unicode, no further offers come, and the memo takes any text.
  EXPECT_EQ(prompts.Texts().size(), 1);
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "crème", "kiwi", "zebra", "мир", "日本"}));
  EXPECT_EQ(window->Dic().Entries()[4].Description, "猫 ж");
  EXPECT_EQ(ListItems().at(5), QStringLiteral(u"\u65E5\u672C"));

  // The next Save writes the Unicode form of the dictionary's format.
  const QString path = dir.filePath(QStringLiteral("mixed.dic"));
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Mots"; });
  // The save dialog preselects the Unicode packed filter, as the dictionary is packed; the test
  // chooses Unicode text.
  dialogs.saves = {SaveChoice{path, kUnicodeTextFilter}};
  window->Save();
  EXPECT_EQ(dialogs.saveFilters, std::vector<int>{kUnicodePackedFilter});
  const Dictionary saved = ReadFile(path);
  EXPECT_EQ(DictionaryEncoding(saved), TextEncoding::Unicode);
  EXPECT_FALSE(saved.Packed());
  // The saved file holds exactly the entries in the window.
  EXPECT_EQ(saved.Entries(), window->Dic().Entries());
}

TEST_F(MainWindowTest, NoKeepsTheQuestionMarkAndIsNotAskedAgain) {
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  // No keeps the code page and stores '?'; the offer is not made again for this dictionary.
  prompts.answers = {Answer::No};
  Enter(QStringLiteral(u"cr\u00E8me"));
  Enter(QStringLiteral(u"\u00F8l"));
  EXPECT_EQ(prompts.Texts().size(), 1);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Windows1250);
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"?l", "apple", "cr?me", "kiwi", "zebra"}));
  EXPECT_TRUE(window->StatusText(0).contains(QStringLiteral(u"\u00F8")));

  // A new dictionary asks again.
  window->Doc().MarkSaved();
  window->NewFile();
  prompts.asked.clear();
  Enter(QStringLiteral(u"\u00F8l"));
  EXPECT_EQ(prompts.Texts().size(), 1);
}

TEST_F(MainWindowTest, SaveAsConvertsBothWaysAndRefusesWhatWouldBeLost) {
  // The dictionary starts in Windows-1250 with the modify prompt off.
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords({{"\xE8" "aj", "tea"}, {"hotel", ""}, {"chata", ""}});
  ChangeDictionary(*window, [&](DictionaryParts& d) { d.Title = "Slova"; });
  const QString path = dir.filePath(QStringLiteral("u.dic"));
  dialogs.saves = {SaveChoice{path, kUnicodePackedFilter}};
  window->SaveAs();
  EXPECT_EQ(DictionaryEncoding(ReadFile(path)), TextEncoding::Unicode);
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Unicode);
  // After converting, the list follows the default collation, in which chata comes before hotel.
  EXPECT_EQ(ListItems(), (QStringList{QStringLiteral(u"\u010Daj"), QStringLiteral("chata"), QStringLiteral("hotel")}));

  // Czech from the language menu: "č" after "c", "ch" after "h".
  QAction* czech = window->findChild<QAction*>(QStringLiteral("MLanguage_cs"));
  ASSERT_NE(czech, nullptr);
  ASSERT_TRUE(Item<QMenu>(*window, "MLanguage")->isEnabled());
  // Choosing Czech reorders the list and is saved with the dictionary.
  czech->trigger();
  EXPECT_EQ(ListItems(), (QStringList{QStringLiteral(u"\u010Daj"), QStringLiteral("hotel"), QStringLiteral("chata")}));
  EXPECT_EQ(DictionaryLanguage(window->Dic()), "cs");
  window->Save();
  EXPECT_EQ(DictionaryLanguage(ReadFile(path)), "cs");

  // Back to Windows-1250 only while every character fits.
  Enter(QStringLiteral(u"\u65E5"));
  const QString back = dir.filePath(QStringLiteral("w.dic"));
  dialogs.saves = {SaveChoice{back, kPackedFilter}};
  Item(*window, "MSaveAs")->trigger();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked.front().kind, PromptKind::Error);
  // Back to Windows-1250 fails with an error naming the first character that does not fit; no file
  // is written and the dictionary stays Unicode.
  EXPECT_TRUE(prompts.Texts().front().contains(QStringLiteral(u"\"\u65E5\" (\"\u65E5\" (U+65E5))")));
  EXPECT_FALSE(QFile::exists(back));
  EXPECT_EQ(DictionaryEncoding(window->Dic()), TextEncoding::Unicode);
}

// ---- Find panel

class FindPanelTest : public MainWindowTest {
 protected:
  // The result model's tester is Fatal, so any inconsistent change aborts the test.
  void SetUp() override {
    MainWindowTest::SetUp();
    panel = window->Search();
    ASSERT_NE(panel, nullptr);
    tester = std::make_unique<QAbstractItemModelTester>(panel->Model(),
                                                        QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  // Ctrl+F from the edit opens the panel and focuses its field; Ctrl+A there makes the typed text
  // replace the previous search.
  void Find(const QString& text) {
    QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
    QLineEdit* find = panel->Edit();
    QTest::keyClick(find, Qt::Key_A, Qt::ControlModifier);
    TypeText(find, text);
  }
  // Runs slices until the scan ends, so results are complete without waiting on the event loop.
  void Finish() {
    while (panel->Scanning()) panel->RunSlice();
  }
  // Reads one column of the result model, row by row.
  QStringList Column(int column) const {
    QStringList texts;
    for (int row = 0; row < panel->Model()->rowCount(); ++row) {
      texts << panel->Model()->index(row, column).data().toString();
    }
    return texts;
  }
  // What a full search over the current entries gives with the same simplified matcher, to compare
  // the panel's results against.
  std::vector<std::size_t> Expected(const std::string& needle) const {
    return SearchAll(window->Dic().Entries(), *MakeSimplifiedMatcher(needle));
  }
  // The dictionary index each result row stands for, in result order.
  std::vector<std::size_t> Found() const {
    std::vector<std::size_t> entries;
    for (int row = 0; row < panel->Model()->rowCount(); ++row) entries.push_back(panel->Model()->EntryAt(row));
    return entries;
  }
  // Enough entries, most of them matching "a", that a scan of a few entries per slice takes many.
  void SetManyWords() {
    // 400 entries w1000 to w1399; every third, 134 of them, is described "a dog", the rest "a
    // cat".
    Entries many;
    for (int i = 0; i < 400; ++i) many.push_back({"w" + std::to_string(1000 + i), i % 3 == 0 ? "a dog" : "a cat"});
    SetWords(many);
    // 16 entries per slice makes the scan take 25 slices.
    panel->SetSliceEntries(16);
  }

  SearchPanel* panel = nullptr;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FindPanelTest, CtrlFFromTheEditFieldOpensAndEscapeCloses) {
  // Ctrl+F opens the panel with its field focused, and typing finds at once for this small
  // dictionary.
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  EXPECT_FALSE(panel->isVisible());
  QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(panel->Edit()->hasFocus());
  TypeText(panel->Edit(), QStringLiteral("fruit"));
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), QStringList{"kiwi"});
  // Escape closes the panel and gives the focus back to the edit field.
  QTest::keyClick(panel->Edit(), Qt::Key_Escape);
  EXPECT_FALSE(panel->isVisible());
  EXPECT_TRUE(edit->hasFocus());
  // Opened again, its text is selected to be typed over.
  QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(panel->Edit()->selectedText(), QStringLiteral("fruit"));
}

TEST(PanelGrowth, SmallAreasKeepTheirHeightTallOnesLendTheirSurplus) {
  struct Row {
    const char* name;
    int central, panel, growth;
  };
  // The rows fit growth = panel − (central − 400), kept between 0 and the panel's height: 500
  // gives 250 − 100 = 150, 330 gives the whole 250, 1000 gives 0.
  const Row rows[] = {
      {"small area: the window grows by the whole panel", 330, 250, 250},
      {"tall area: the panel takes its surplus", 1000, 250, 0},
      {"between: part and part", 500, 250, 150},
      {"no panel height", 330, 0, 0},
  };
  for (const Row& row : rows) EXPECT_EQ(PanelGrowth(row.central, row.panel, 400), row.growth) << row.name;
}

TEST(GrowForPanel, TallerWithinTheScreen) {
  struct Row {
    const char* name;
    VerticalSpan frame;
    int extra;
    VerticalSpan grown;
  };
  // The screen spans top 0, height 1000; spans are top and height.
  const VerticalSpan screen{0, 1000};
  // 600 + 350 + 250 would end at 1200, past 1000, so the grown frame moves up by 200 to top 400.
  const Row rows[] = {
      {"room below", {100, 350}, 250, {100, 600}},
      {"moves up to stay on the screen", {600, 350}, 250, {400, 600}},
      {"no taller than the screen", {100, 900}, 250, {0, 1000}},
      {"already taller than the screen", {0, 1200}, 250, {0, 1200}},
      {"nothing to add", {100, 350}, 0, {100, 350}},
  };
  for (const Row& row : rows) EXPECT_EQ(GrowForPanel(row.frame, row.extra, screen), row.grown) << row.name;
  // The screen runs from 500 to 1100; height 300 + 200 = 500 must end by 1100, so the top moves
  // from 900 to 600.
  EXPECT_EQ(GrowForPanel({900, 300}, 200, {500, 600}), (VerticalSpan{600, 500})) << "a screen below another";
}

// The panel takes its room from a taller window, not from the word list, and gives it back.
TEST_F(FindPanelTest, WindowGrowsForThePanelAndShrinksBack) {
  // At 350 high the window grows for the panel, the list keeps at least its height, and Escape
  // shrinks the window back.
  window->resize(394, 350);
  QApplication::processEvents();
  const int before = window->height();
  const int listBefore = window->ComboBox()->List()->height();
  QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  EXPECT_GT(window->height(), before);
  EXPECT_GE(window->ComboBox()->List()->height(), listBefore);
  QTest::keyClick(panel->Edit(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(window->height(), before);

  // A tall window lends the panel its room instead.
  window->resize(394, 700);
  QApplication::processEvents();
  QTest::keyClick(edit, Qt::Key_F, Qt::ControlModifier);
  QApplication::processEvents();
  // At 700 the central area lends the panel its room, and the window keeps its height.
  EXPECT_EQ(window->height(), 700);
}

TEST_F(FindPanelTest, ListsHeadwordAndMatchingLineWithTheMatchMarked) {
  // "pes" is "dog" in Czech; Č is 0xC8, á 0xE1.
  SetWords({{"dog", "pes\rhound"}, {"Pes", "a German name"}, {"\xC8" "\xE1" "p", "stork"}, {"cat", "ko\xE8ka"}});
  // Case is ignored: dog matches in its description, Pes in its headword.
  Find(QStringLiteral("PES"));
  Finish();
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), (QStringList{"dog", "Pes"}));
  EXPECT_EQ(Column(SearchResultModel::kLineColumn), (QStringList{"pes", "a German name"}));
  // kHighlightRole gives the match as QPoint(start, length) in that column, or an invalid value
  // where nothing is marked.
  const auto mark = [&](int row, int column) {
    return panel->Model()->index(row, column).data(SearchResultModel::kHighlightRole);
  };
  // "pes" is marked from 0 for 3 in the line column; dog's headword carries no mark.
  EXPECT_EQ(mark(0, SearchResultModel::kLineColumn), QVariant(QPoint(0, 3)));
  EXPECT_FALSE(mark(0, SearchResultModel::kHeadwordColumn).isValid());
  EXPECT_EQ(mark(1, SearchResultModel::kHeadwordColumn), QVariant(QPoint(0, 3)));
  // The count text is plural for two and singular for one.
  EXPECT_EQ(panel->Count()->text(), QStringLiteral("2 entries found"));

  // Accents ignored as the order ignores them; the second line is the one shown.
  Find(QStringLiteral("čap"));
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), QStringList{QStringLiteral("Čáp")});
  Find(QStringLiteral("HOUND"));
  EXPECT_EQ(Column(SearchResultModel::kLineColumn), QStringList{"hound"});
  EXPECT_EQ(panel->Count()->text(), QStringLiteral("1 entry found"));
  Find(QStringLiteral("ñ"));
  EXPECT_EQ(panel->Model()->rowCount(), 0);
}

TEST_F(FindPanelTest, UnicodeDictionariesMatchByTheirLanguage) {
  // Czech collation over a Unicode dictionary.
  Dictionary dic({.Entries = {{"\u010Daj", "tea, \u010Dern\u00FD \u010Daj"}, {"cukr", "sugar"}, {"\u65E5", "sun, \u010CAJ?"}}, .Order = Collation::For("cs")});
  GiveDictionary(*window, std::move(dic));
  window->FillWordList();
  Find(QStringLiteral(u"\u010C"));
  Finish();
  // Czech keeps č apart from c; case is ignored.
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), (QStringList{QStringLiteral(u"\u010Daj"), QStringLiteral(u"\u65E5")}));
  // In "sun, ČAJ?" the match starts at 5, one character long.
  EXPECT_EQ(panel->Model()->index(1, SearchResultModel::kLineColumn).data(SearchResultModel::kHighlightRole),
            QVariant(QPoint(5, 1)));
  Find(QStringLiteral(u"\u010Dern\u00FD"));
  // "černý" starts at 5 in its line and is five characters long.
  EXPECT_EQ(panel->Model()->index(0, SearchResultModel::kLineColumn).data(SearchResultModel::kHighlightRole),
            QVariant(QPoint(5, 5)));
  // Return in the find field picks the first result.
  QTest::keyClick(panel->Edit(), Qt::Key_Return);
  EXPECT_EQ(lWord->text(), QStringLiteral(u"\u010Daj"));
}

// A new order moves the entries: the results follow them, not their old positions.
TEST_F(FindPanelTest, ANewOrderStartsTheSearchOver) {
  // The default collation, in which chata comes first.
  Dictionary dic({.Entries = {{"chata", "cabin"}, {"hrad", "castle"}, {"izba", "room"}}, .Order = Collation::For("")});
  GiveDictionary(*window, std::move(dic));
  window->FillWordList();
  Find(QStringLiteral("cabin"));
  Finish();
  ASSERT_EQ(Column(SearchResultModel::kHeadwordColumn), QStringList{"chata"});
  // In Czech "ch" follows "h".
  window->findChild<QAction*>(QStringLiteral("MLanguage_cs"))->trigger();
  // Czech moves chata to index 1, and the search is run again over the new order.
  ASSERT_EQ(window->Dic().Entries()[1].Word, "chata");
  Finish();
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), QStringList{"chata"});
}

TEST_F(FindPanelTest, PickingShowsTheEntryAsTypingItsHeadwordDoes) {
  // Picking a result shows the entry at once, as typing its headword would.
  SetWords(kFruit);
  Item(*window, "M05")->trigger();  // a delay: a pick still shows at once
  Find(QStringLiteral("fruit"));
  QTest::keyClick(panel->Edit(), Qt::Key_Return);
  EXPECT_EQ(edit->text(), QStringLiteral("kiwi"));
  EXPECT_EQ(lWord->text(), QStringLiteral("kiwi"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("kiwi fruit"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
  // The popup list's current row follows the pick.
  EXPECT_EQ(list->currentIndex().row(), 1);

  Find(QStringLiteral("zebra"));
  const QTableView* results = panel->Results();
  const QRect cell = results->visualRect(panel->Model()->index(0, 0));
  // A click on a result cell picks it too.
  QTest::mouseClick(results->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_EQ(window->EntryView()->ShownIndex(), 2);
}

TEST_F(FindPanelTest, ScansInSlicesAndANewKeystrokeStartsOver) {
  // Many entries and small slices, so the scan for "a" is still running after the first keystroke.
  SetManyWords();
  Find(QStringLiteral("a"));
  EXPECT_TRUE(panel->Scanning());
  EXPECT_TRUE(panel->Count()->text().endsWith(QStringLiteral("so far\u2026")));
  // One slice runs, then two more keystrokes change the search to "a d", which starts it over.
  panel->RunSlice();
  TypeText(panel->Edit(), QStringLiteral(" d"));
  Finish();
  EXPECT_EQ(Found(), Expected("a d"));
  // 134 is the count of entries described "a dog".
  EXPECT_EQ(panel->Count()->text(), QStringLiteral("134 entries found"));
  // Slices also run from the event loop on their own.
  Find(QStringLiteral("cat"));
  // With no RunSlice calls, slices still run from the event loop until the scan ends.
  QTRY_VERIFY(!panel->Scanning());
  EXPECT_EQ(Found(), Expected("cat"));
}

TEST_F(FindPanelTest, EditsDuringAScanNeverLeaveWrongEntries) {
  struct Row {
    const char* name;
    std::function<void()> edit;
  };
  // Each row edits while a scan is running: an add before the scanned part, a scanned description
  // made to match or to stop matching, and a deletion.
  const std::vector<Row> rows = {
      {"a word added before the scanned part", [this] { Enter(QStringLiteral("a dog")); }},
      {"a scanned description now matching",
       [this] {
         Type(QStringLiteral("w1001"));
         memo->setFocus();
         QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
         TypeText(memo, QStringLiteral(" dog"));
       }},
      {"a scanned description no longer matching",
       [this] {
         Type(QStringLiteral("w1000"));
         memo->selectAll();
         TypeText(memo, QStringLiteral("x"));
       }},
      {"an entry deleted", [this] { window->DeleteListEntry(0); }},
  };
  for (const Row& row : rows) {
    SetManyWords();
    // Marked modified so no "Modify dictionary?" question comes; the one Ok answers whatever
    // confirmation the row's edit raises.
    MarkModified(*window);
    prompts.answers = {Answer::Ok};
    Find(QStringLiteral("dog"));
    // One slice, so part of the dictionary is scanned before the edit.
    panel->RunSlice();
    ASSERT_TRUE(panel->Scanning()) << row.name;
    row.edit();
    Finish();
    EXPECT_EQ(Found(), Expected("dog")) << row.name;
    // A fresh search must agree with a full search as well.
    Find(QStringLiteral("dog"));
    Finish();
    EXPECT_EQ(Found(), Expected("dog")) << row.name;
  }
}

// ---- Keyboard

// Every kind of edit is undone and redone through the Edit menu and its shortcuts, each named
// in the menu, the affected entry shown afterwards, and Modified back off at the saved state.
// ---- Merging what another program or a synchronisation program wrote

class MergeWindowTest : public FindPanelTest {
 protected:
  // `fruit.dic` opened, its descriptions changed here as `ours` and on disk as `theirs`, and
  // Save answered with Merge.
  void MergeAtSave(const Entries& base, const Entries& ours, const Entries& theirs) {
    // The file is written, opened and changed here, the change closed as one step, then rewritten
    // on disk as theirs; picks {0} answers the Save's choice with Merge.
    const QString path = WriteFile(QStringLiteral("fruit.dic"), base, "Fruit", true);
    window->OpenFile(path);
    for (std::size_t i = 0; i < ours.size(); ++i) window->Doc().SetDescription(i, ours[i].second);
    // Closes the step of our changes, so the merge becomes its own undo step.
    window->Doc().CloseStep();
    WriteFile(QStringLiteral("fruit.dic"), theirs, "Fruit", true);
    prompts.asked.clear();
    prompts.picks = {0};
    Item(*window, "MSave")->trigger();
  }
  // Null until a merge has opened the conflicts dialog.
  ConflictsDialog* Conflicts() const { return window->Session()->Conflicts(); }
  QStringList Row(int row) const {
    QStringList texts;
    // The table's columns are headword, ours and theirs.
    for (int column = 0; column < 3; ++column) texts << Conflicts()->Table()->item(row, column)->text();
    return texts;
  }
  // Clicks a conflicts dialog button by object name, failing the test if it is missing.
  void Press(const char* button) {
    auto* b = Conflicts()->findChild<QPushButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
  }
  // Headword and description pairs as the dictionary now holds them.
  Entries Words() const {
    Entries words;
    for (const Entry& e : window->Dic().Entries()) words.push_back({e.Word, e.Description});
    return words;
  }
};

TEST_F(MergeWindowTest, MergeAtSaveTakesTheirChangesAsOneStepAndTheNextSaveWrites) {
  // With the add prompt off, the merge asks nothing about their added entry.
  Item(*window, "MAddPrompt")->setChecked(false);
  MergeAtSave(kFruit, {{"apple", "ours"}}, {{"apple", "theirs"}, {"kiwi", "kiwi fruit"}, {"pear", "new"}, {"zebra", "zebra"}});
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].text, QStringLiteral(u"\u201Cfruit.dic\u201D was changed by another program since it was opened."));
  // The four choices, in order.
  EXPECT_EQ(prompts.choices.back(), (QStringList{"&Merge", "&Overwrite", "Save &As...", "Cancel"}));
  // Nothing written yet: the merge waits to be looked at.
  const QString path = dir.filePath(QStringLiteral("fruit.dic"));
  EXPECT_EQ(ReadFile(path).Entries().size(), 4u);
  // apple, changed on both sides, holds both texts as a marked conflict; their pear and the
  // unchanged entries come in.
  EXPECT_EQ(Words(), (Entries{{"apple", MarkedConflict("ours", "theirs")}, {"kiwi", "kiwi fruit"}, {"pear", "new"}, {"zebra", "zebra"}}));
  EXPECT_TRUE(window->Doc().Modified());
  EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Merge"));
  ASSERT_NE(Conflicts(), nullptr);
  EXPECT_TRUE(Conflicts()->isVisible());
  ASSERT_EQ(Conflicts()->Table()->rowCount(), 1);
  EXPECT_EQ(Row(0), (QStringList{"apple", "ours", "theirs"}));
  // Keeping theirs is its own undo step and closes the dialog, with no conflicts left.
  Press("BKeepTheirs");
  EXPECT_EQ(window->Dic().Entries()[0].Description, "theirs");
  EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Description of \"apple\""));
  EXPECT_FALSE(Conflicts()->isVisible());
  // The file on disk is the one merged: Save writes without asking.
  prompts.picks.clear();
  Item(*window, "MSave")->trigger();
  // The prompt count is still the one from the merge.
  EXPECT_EQ(prompts.asked.size(), 1u);
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_EQ(ReadFile(path).Entries().size(), 4u);
  EXPECT_EQ(ReadFile(path).Entries()[0].Description, "theirs");
}

TEST_F(MergeWindowTest, ConflictsAreKeptOneByOneOrAllAtOnceAndFindFindsTheRest) {
  // Each entry is changed on both sides, so three conflicts.
  const Entries base{{"apple", "a"}, {"kiwi", "k"}, {"zebra", "z"}};
  MergeAtSave(base, {{"apple", "a1"}, {"kiwi", "k1"}, {"zebra", "z1"}}, {{"apple", "a2"}, {"kiwi", "k2"}, {"zebra", ""}});
  ASSERT_NE(Conflicts(), nullptr);
  ASSERT_EQ(Conflicts()->Table()->rowCount(), 3);
  // An emptied description on their side still counts as a conflict, shown as an empty cell.
  EXPECT_EQ(Row(2), (QStringList{"zebra", "z1", ""}));
  // Left for later, the markers are found.
  Press("BFindRest");
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->Edit()->text(), QStringLiteral("<<<<<<< ours"));
  Finish();
  EXPECT_EQ(Column(SearchResultModel::kHeadwordColumn), (QStringList{"apple", "kiwi", "zebra"}));
  // One by one: the selected entry.
  Conflicts()->Table()->selectRow(0);
  // Keeping both joins ours and theirs with '\r' and removes that row from the table.
  Press("BKeepBoth");
  EXPECT_EQ(window->Dic().Entries()[0].Description, "a1\ra2");
  ASSERT_EQ(Conflicts()->Table()->rowCount(), 2);
  // All at once, as one step.
  Press("BSelectAll");
  Press("BKeepOurs");
  EXPECT_EQ(Words(), (Entries{{"apple", "a1\ra2"}, {"kiwi", "k1"}, {"zebra", "z1"}}));
  EXPECT_EQ(Conflicts()->Table()->rowCount(), 0);
  EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Merge"));
  // Undoing it brings back the markers for kiwi and leaves apple as kept.
  Item(*window, "MUndo")->trigger();
  EXPECT_EQ(window->Dic().Entries()[1].Description, MarkedConflict("k1", "k2"));
  EXPECT_EQ(window->Dic().Entries()[0].Description, "a1\ra2");
}

TEST_F(MergeWindowTest, SynchronisationCopiesAreOfferedAtOpeningAndSetAsideAfterTheSave) {
  const QString syncthing = QStringLiteral("fruit.sync-conflict-20261217-101010-ABC1234.dic");
  const QString nextcloud = QStringLiteral("fruit (conflicted copy 2026-12-17 101010).dic");
  // Pick 1 is Not now, pick 0 Merge; each run writes the file and its two copies anew.
  for (const int pick : {1, 0}) {
    SCOPED_TRACE(pick == 0 ? "merge" : "not now");
    const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
    WriteFile(syncthing, {{"apple", "jablko"}, {"fig", "from the phone"}}, "Fruit", true);
    WriteFile(nextcloud, {{"apple", "jablko"}, {"lime", "from the laptop"}}, "Fruit", true);
    prompts.asked.clear();
    prompts.picks = {pick};
    window->OpenFile(path);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral(u"\u201Cfruit.dic\u201D has 2 conflicting copies made by a file synchronisation program."));
    EXPECT_EQ(prompts.choices.back(), (QStringList{"&Merge", "&Not now"}));
    // Not now leaves the file as it is and unmodified.
    if (pick == 1) {
      EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
      EXPECT_FALSE(window->Doc().Modified());
      // Not asked again while the file stays open (a reload included); opened anew, it is.
      window->OpenFile(path);
      EXPECT_EQ(prompts.asked.size(), 1u);
      // Opening another file ends this one, so the next run's opening of fruit.dic is a new one.
      window->OpenFile(WriteFile(QStringLiteral("other.dic"), kFruit, "Other", true));
      continue;
    }
    // Merge adds the copies' entries, fig and lime.
    EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "fig", "kiwi", "lime", "zebra"}));
    EXPECT_TRUE(window->Doc().Modified());
    EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Merge"));
    // Steps reports two, the last being the Merge.
    EXPECT_EQ(window->Doc().Steps(), 2u);
    // After the Save the copies are gone from beside the file.
    Item(*window, "MSave")->trigger();
    EXPECT_FALSE(window->Doc().Modified());
    EXPECT_FALSE(QFile::exists(dir.filePath(syncthing)));
    EXPECT_FALSE(QFile::exists(dir.filePath(nextcloud)));
    // They are moved under XDG_STATE_HOME, in lexarion/aside.
    const QString aside = qEnvironmentVariable("XDG_STATE_HOME") + QStringLiteral("/lexarion/aside/");
    EXPECT_TRUE(QFile::exists(aside + syncthing));
    EXPECT_TRUE(QFile::exists(aside + nextcloud));
    // Removed so the next run's move finds nothing there.
    QFile::remove(aside + syncthing);
    QFile::remove(aside + nextcloud);
  }
}

TEST_F(MainWindowTest, UndoAndRedoEveryKindOfEdit) {
  struct Row {
    const char* name;
    std::function<void()> edit;
    QString undoText;
    std::optional<QString> shownAfterUndo;  // the headword shown after the undo
    bool unicode = false;                   // starts from a Unicode dictionary
  };
  // A two-line TSV for the import row, fig new and kiwi already there.
  const QString importPath = dir.filePath(QStringLiteral("in.tsv"));
  {
    QFile in(importPath);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("fig\tsweet\nkiwi\tgreen\n");
  }
  Item(*window, "MModifyPrompt")->setChecked(false);
  Item(*window, "MAddPrompt")->setChecked(false);
  Item(*window, "MDeletePrompt")->setChecked(false);
  // Answers the import's question about repeated headwords with Replace.
  ScriptedExchangeDialogs exchange;
  // Each row makes one edit; the undo text it should give, the headword shown after the undo when
  // that is checked, and whether it starts from a Unicode dictionary.
  const std::vector<Row> rows = {
      {"add", [&] { Enter(QStringLiteral("mango")); }, QStringLiteral("&Undo Add \"mango\""), QStringLiteral("zebra")},
      {"typing in one entry is one step",
       [&] {
         Type(QStringLiteral("kiwi"));
         memo->setFocus();
         QTest::keyClicks(memo, " and sour");
       },
       QStringLiteral("&Undo Description of \"kiwi\""), QStringLiteral("kiwi")},
      {"delete from the list's menu", [&] { window->DeleteListEntry(0); }, QStringLiteral("&Undo Delete 1 word"),
       QStringLiteral("apple")},
      {"title",
       [&] {
         AnswerTitleDialog(QStringLiteral("Fruit"));
         window->EditTitle();
       },
       QStringLiteral("&Undo Title"), std::nullopt},
      {"convert to Unicode",
       [&] {
         prompts.answers = {Answer::Yes};
         window->OfferUnicode(QStringLiteral(u"\u00F8"));
       },
       QStringLiteral("&Undo Convert to Unicode"), std::nullopt},
      {"language", [&] { window->SetLanguage("cs"); }, QStringLiteral("&Undo Language"), std::nullopt, true},
      {"import",
       [&] {
         dialogs.imports.push_back(SaveChoice{importPath, kTsvFilter});
         exchange.policies.push_back(DuplicatePolicy::Replace);
         prompts.answers = {Answer::Ok};
         Item(*window, "MImport")->trigger();
       },
       QStringLiteral("&Undo Import (2 entries)"), QStringLiteral("kiwi")},
  };
  window->SetExchangeDialogs(&exchange);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetWords(kFruit);
    // The language row needs a Unicode dictionary, as the language menu is disabled for
    // Windows-1250.
    if (row.unicode) ChangeDictionary(*window, [](Dictionary& d) { d = InUnicode(d); });
    // Kept to compare after undo and redo.
    const EntryList before = window->Dic().Entries();
    EXPECT_FALSE(Item(*window, "MUndo")->isEnabled());
    EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo"));
    row.edit();
    const EntryList after = window->Dic().Entries();
    const std::string titleAfter = window->Dic().Title();
    ASSERT_TRUE(Item(*window, "MUndo")->isEnabled());
    EXPECT_EQ(Item(*window, "MUndo")->text(), row.undoText);
    EXPECT_TRUE(window->Doc().Modified());

    // Shortcuts reach an active window (a dialog may have taken that away).
    QApplication::setActiveWindow(window.get());
    edit->setFocus();
    // Ctrl+Z from the edit field undoes the edit: entries, list and Modified are back.
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window->Dic().Entries(), before);
    // Every row starts untitled, so the undo leaves the title empty.
    EXPECT_EQ(window->Dic().Title(), "");
    EXPECT_FALSE(window->Doc().Modified());
    EXPECT_EQ(ListItems().size(), static_cast<qsizetype>(before.size()));
    if (row.shownAfterUndo) {
      EXPECT_EQ(lWord->text(), *row.shownAfterUndo);
    }
    EXPECT_TRUE(Item(*window, "MRedo")->isEnabled());
    // Redo's caption is Undo's with "&Redo" in its place.
    EXPECT_EQ(Item(*window, "MRedo")->text(), QString(row.undoText).replace(QStringLiteral("&Undo"), QStringLiteral("&Redo")));

    // Redo from the editor with the other shortcut.
    memo->setFocus();
    // Ctrl+Y from the memo redoes, giving back entries, title and Modified.
    QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window->Dic().Entries(), after);
    EXPECT_EQ(window->Dic().Title(), titleAfter);
    EXPECT_TRUE(window->Doc().Modified());
    EXPECT_EQ(ListItems().size(), static_cast<qsizetype>(after.size()));
    // Undo once more, then Ctrl+Shift+Z from the edit, the other redo shortcut.
    Item(*window, "MUndo")->trigger();
    QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window->Dic().Entries(), after);
    // Answers left unused by a row would otherwise reach the next one.
    prompts.answers.clear();
  }
}

// Ctrl+Z in the editor is the document's undo, not the editor's own: the text typed since the
// entry was shown goes as one step, and the editor shows it.
TEST_F(MainWindowTest, UndoInTheEditorTakesBackTheEntrysTyping) {
  // Two entries are edited in turn, each typing its own step.
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  Type(QStringLiteral("apple"));
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_End);
  QTest::keyClicks(memo, "!!");
  Type(QStringLiteral("kiwi"));
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_End);
  QTest::keyClicks(memo, "??");
  EXPECT_EQ(window->Dic().Entries()[1].Description, "kiwi fruit??");
  // The first Ctrl+Z takes back only kiwi's typing, and the memo shows the result.
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Dic().Entries()[1].Description, "kiwi fruit");
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("kiwi fruit"));
  // The second takes back apple's, shows apple again, and reaches the saved state.
  QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(window->Dic().Entries()[0].Description, "jablko");
  EXPECT_EQ(lWord->text(), QStringLiteral("apple"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("jablko"));
  EXPECT_FALSE(window->Doc().Modified());
}

// A Save As that fails keeps nothing of what it was to write: the title typed for an untitled
// dictionary is not taken, and closing still asks to save.
TEST_F(MainWindowTest, AFailedSaveAsKeepsNeitherTitleNorClean) {
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  Enter(QStringLiteral("mango"));
  // QTemporaryFile's path names a file, so a path under it cannot be created.
  QTemporaryFile notAFolder;
  ASSERT_TRUE(notAFolder.open());
  dialogs.saves = {SaveChoice{notAFolder.fileName() + QStringLiteral("/words.dic"), kPackedFilter}};
  AnswerTitleDialog(QStringLiteral("Fruit"));
  Item(*window, "MSaveAs")->trigger();
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_EQ(prompts.asked[0].kind, PromptKind::Error);
  // The title typed in the dialog is dropped along with the failed save.
  EXPECT_EQ(window->Dic().Title(), "");
  EXPECT_TRUE(window->Doc().Modified());
  prompts.asked.clear();
  Item(*window, "MExitPrompt")->setChecked(false);
  bool canClose = true;
  // With the exit prompt off, only the save question comes.
  window->MayClose(canClose);
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
  EXPECT_FALSE(canClose);
}

// Leaves what a Lexarion that crashed would leave: the journal of `edits` made to `path`.
void LeaveJournal(const QString& path, const std::function<void(Document&)>& edits) {
  // Loads the file, builds a document and a journal over the file's identity, applies the edits,
  // then flushes and syncs so the journal is on disk.
  Dictionary dic;
  ASSERT_EQ(LoadInto(dic, Native(path)).status, LoadStatus::Loaded);
  Document doc(std::move(dic));
  Journal journal(doc, BaseOf(doc.Dic(), IdentityOf(Native(path))), Journal::Writer::Caller);
  edits(doc);
  journal.Flush();
  ASSERT_TRUE(journal.Sync());
}  // gone without a word: the journal stays

TEST_F(MainWindowTest, UnsavedChangesLeftByACrashAreOffered) {
  // Yes replays the journal, No keeps the file as it is; answered either way, it is not offered
  // again.
  struct Row {
    const char* name;
    Answer answer;
    std::vector<std::string> words;
  };
  const Row rows[] = {
      {"yes replays them as one step", Answer::Yes, {"apple", "kiwi", "mango", "zebra"}},
      {"no keeps the file as it is", Answer::No, {"apple", "kiwi", "zebra"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
    // Two edits: mango inserted at 2, and apple's description changed.
    LeaveJournal(path, [](Document& doc) {
      doc.Apply({InsertEntries{{{2, 1}}, {{"mango", "sweet"}}}}, {StepName::Kind::Add, "mango", 1});
      doc.SetDescription(0, "red or green");
    });
    prompts.asked.clear();
    prompts.answers = {row.answer};
    // Opening the file finds the journal and asks once.
    window->OpenFile(path);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral(u"Unsaved changes to \u201Cfruit.dic\u201D from ")))
        << prompts.asked[0].text.toStdString();
    // The question gives the count of changes.
    EXPECT_TRUE(prompts.asked[0].text.contains(QStringLiteral("(2 changes). Recover them?")));
    EXPECT_EQ(Headwords(), row.words);
    EXPECT_EQ(window->Doc().Modified(), row.answer == Answer::Yes);
    if (row.answer == Answer::Yes) {
      EXPECT_EQ(window->Dic().Entries()[0].Description, "red or green");
      // The recovery is one undo step, named with its count and undone in one go.
      EXPECT_EQ(Item(*window, "MUndo")->text(), QStringLiteral("&Undo Recovery (2 changes)"));
      Item(*window, "MUndo")->trigger();
      EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
      EXPECT_FALSE(window->Doc().Modified());
    }
    // Answered, it is not offered again.
    prompts.asked.clear();
    // MarkSaved so reopening needs no save prompt and only the journal question could come.
    window->Doc().MarkSaved();
    window->OpenFile(path);
    EXPECT_TRUE(prompts.asked.empty());
  }
}

// A journal others could have written is not offered as the user's own, nor moved: the window says so.
TEST_F(MainWindowTest, AJournalOthersCanWriteIsNotOffered) {
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  LeaveJournal(path, [](Document& doc) { doc.SetDescription(0, "planted"); });
  const QString journal = QString::fromStdString(JournalPathFor(Native(path)));
  // Owner and other users may read and write it.
  ASSERT_TRUE(QFile::setPermissions(journal, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther));
  // Both openings give the same note, and the journal stays.
  for (int opening = 0; opening < 2; ++opening) {
    prompts.asked.clear();
    prompts.answers = {Answer::Ok};
    window->OpenFile(path);
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text, QStringLiteral("Unsaved changes were found but not offered: their journal can be "
                                                    "written by other users. It was left alone."));
    EXPECT_EQ(window->Dic().Entries()[0].Description, "jablko");
    EXPECT_FALSE(window->Doc().Modified());
    EXPECT_TRUE(QFile::exists(journal));
  }
}

TEST_F(MainWindowTest, ASaveOverAFileChangedByAnotherProgramAsksFirst) {
  Item(*window, "MModifyPrompt")->setChecked(false);
  Item(*window, "MAddPrompt")->setChecked(false);
  struct Row {
    const char* name;
    int button;  // 1: Overwrite, 3: Cancel
    bool written;
  };
  // button is the index among the four choices.
  const Row rows[] = {{"cancel", 3, false}, {"overwrite", 1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
    prompts.answers = {Answer::No};  // the save question, when the last row left changes
    window->OpenFile(path);
    Enter(QStringLiteral("mango"));
    // Another program's version of the file, with one entry.
    WriteFile(QStringLiteral("fruit.dic"), {{"pear", "from elsewhere"}}, "Other", true);
    prompts.asked.clear();
    // The row's pick answers the Save's choice.
    prompts.picks = {row.button};
    Item(*window, "MSave")->trigger();
    ASSERT_EQ(prompts.asked.size(), 1u);
    EXPECT_EQ(prompts.asked[0].text,
              QStringLiteral(u"\u201Cfruit.dic\u201D was changed by another program since it was opened."));
    EXPECT_EQ(prompts.choices.back(), (QStringList{"&Merge", "&Overwrite", "Save &As...", "Cancel"}));
    // Overwrite writes our four entries; Cancel leaves theirs, one entry, and the dictionary
    // modified.
    EXPECT_EQ(ReadFile(path).Entries().size(), row.written ? 4u : 1u);
    EXPECT_EQ(window->Doc().Modified(), !row.written);
  }
}

TEST_F(MainWindowTest, AFileChangedOnDiskIsLoadedAgainWhenNothingIsUnsaved) {
  // Nothing unsaved, so a change on disk reloads the file on its own.
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  window->OpenFile(path);
  Type(QStringLiteral("kiwi"));
  ASSERT_EQ(lWord->text(), QStringLiteral("kiwi"));
  WriteFile(QStringLiteral("fruit.dic"), {{"apple", "new"}, {"fig", ""}, {"kiwi", "newer"}, {"lime", ""}}, "Fruit", true);
  // The watch has up to 5 s to notice and reload.
  QTRY_COMPARE_WITH_TIMEOUT(window->Dic().Entries().size(), 4u, 5000);
  EXPECT_EQ(edit->text(), QStringLiteral("kiwi"));
  EXPECT_EQ(lWord->text(), QStringLiteral("kiwi"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("newer"));
  // The edit, the label and the shown entry stay, now with the new description, and the file panel
  // says it was loaded again.
  EXPECT_TRUE(window->StatusText(StatusPanels::kFile).contains(QStringLiteral("loaded again")));
  EXPECT_FALSE(window->Doc().Modified());
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(MainWindowTest, AFileOpenInAnotherWindowAsksBeforeOpening) {
  // The file is locked as another window would lock it.
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  const LockClaim other = ClaimFile(Native(path));  // as another Lexarion holds it
  ASSERT_TRUE(other.Lock);
  // Cancel at the question opens nothing.
  prompts.answers = {Answer::Cancel};
  window->OpenFile(path);
  ASSERT_EQ(prompts.asked.size(), 1u);
  EXPECT_TRUE(prompts.asked[0].text.startsWith(QStringLiteral(u"\u201Cfruit.dic\u201D is open in another Lexarion window (process ")))
      << prompts.asked[0].text.toStdString();
  EXPECT_TRUE(window->Dic().Entries().empty());
  EXPECT_EQ(prompts.choices.back(), (QStringList{"&Open anyway", "Cancel"}));
  prompts.answers = {Answer::Ok};  // Open anyway
  window->OpenFile(path);
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
}

TEST_F(MainWindowTest, AnOutsideChangeStaysInTheStatusBarUntilSaved) {
  // Both prompts off, so mango is added without asking.
  Item(*window, "MModifyPrompt")->setChecked(false);
  Item(*window, "MAddPrompt")->setChecked(false);
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  window->OpenFile(path);
  Enter(QStringLiteral("mango"));
  WriteFile(QStringLiteral("fruit.dic"), {{"pear", "from elsewhere"}}, "Other", true);
  const QString note = QStringLiteral(u"\u201Cfruit.dic\u201D was changed by another program; Save will ask before overwriting it.");
  // The note takes the file panel once the watch notices the change.
  QTRY_COMPARE_WITH_TIMEOUT(window->StatusText(StatusPanels::kFile), note, 5000);
  // The mouse passing a menu shows its hints and takes them away again.
  Item(*window, "MSave")->showStatusText(window->menuBar());
  // An empty status tip, as when the mouse leaves a menu, brings the note back instead of clearing
  // it.
  QStatusTipEvent gone((QString()));
  QApplication::sendEvent(window.get(), &gone);
  EXPECT_EQ(window->StatusText(StatusPanels::kFile), note);
  prompts.picks = {1};  // Overwrite
  Item(*window, "MSave")->trigger();
  // An overwriting Save clears the note.
  EXPECT_EQ(window->StatusText(StatusPanels::kFile), QString());
}

TEST_F(MainWindowTest, AChangeOnDiskWaitsForTheQuestionItCameDuring) {
  // A change on disk that arrives while a question is open waits until it is answered.
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  window->OpenFile(path);
  Type(QStringLiteral("kiwi"));
  ASSERT_EQ(memo->toPlainText(), QStringLiteral("kiwi fruit"));
  // Runs inside the scripted prompt: rewrites the file and waits while the "Modify description?"
  // question is open.
  prompts.whileAsked = [&](const QString& text) {
    if (text != QStringLiteral("Modify description?")) return;
    WriteFile(QStringLiteral("fruit.dic"), {{"apple", "new"}, {"kiwi", "newer"}}, "Fruit", true);
    QTest::qWait(800);  // the watch's time to notice it, as while a real box is open
  };
  prompts.answers = {Answer::Ok};
  memo->setFocus();
  memo->moveCursor(QTextCursor::End);
  // The key asks "Modify description?", answered Ok.
  QTest::keyClick(memo, Qt::Key_S);
  // Cleared so later prompts do not rewrite the file.
  prompts.whileAsked = {};
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("kiwi fruits"));
  EXPECT_EQ(window->Dic().Entries()[1].Description, "kiwi fruits");
  EXPECT_TRUE(window->Doc().Modified());
  // Unsaved changes now: the file is not loaded again, and Save will ask.
  QTRY_VERIFY_WITH_TIMEOUT(window->StatusText(StatusPanels::kFile).contains(QStringLiteral("Save will ask")), 5000);
  // With unsaved changes the file is not loaded again; the note says Save will ask.
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
}

TEST_F(MainWindowTest, UnsavedChangesShowInTheStatusBarNotTheCaption) {
  Item(*window, "MAddPrompt")->setChecked(false);
  Item(*window, "MModifyPrompt")->setChecked(false);
  SetWords(kFruit);
  // Status panel 2 shows the state only while modified; the caption never changes.
  auto* state = window->findChild<QLabel*>(QStringLiteral("StatusPanel2"));
  ASSERT_NE(state, nullptr);
  const QString caption = window->windowTitle();
  EXPECT_FALSE(state->isVisible());
  Enter(QStringLiteral("mango"));
  EXPECT_EQ(window->StatusText(StatusPanels::kState), QStringLiteral("Modified"));
  EXPECT_TRUE(state->isVisible());
  EXPECT_EQ(window->windowTitle(), caption);
  Item(*window, "MUndo")->trigger();  // back at the saved state
  EXPECT_EQ(window->StatusText(StatusPanels::kState), QString());
  EXPECT_FALSE(state->isVisible());
}

TEST_F(MainWindowTest, AFileNamedByARelativePathIsKeptByItsFullPath) {
  const QString path = WriteFile(QStringLiteral("fruit.dic"), kFruit, "Fruit", true);
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.filePath(QStringLiteral("elsewhere"))));
  // A path relative to "elsewhere"; the window keeps it by its full path.
  window->OpenFile(QStringLiteral("../fruit.dic"));
  // The directory goes back before any dialog, so only the stored full path can give the starting
  // points.
  QDir::setCurrent(before);
  EXPECT_EQ(QFile::decodeName(window->Dic().FileName().c_str()), path);
  Item(*window, "MSaveAs")->trigger();  // each dialog cancelled
  Item(*window, "MImport")->trigger();
  Item(*window, "MExportPdf")->trigger();
  EXPECT_EQ(dialogs.saveInitial.last(), path);
  // Import starts at the file's folder, and the PDF export at the file's name with .pdf.
  EXPECT_EQ(dialogs.importInitial.last(), dir.path() + QLatin1Char('/'));
  EXPECT_EQ(dialogs.pdfInitial.last(), dir.filePath(QStringLiteral("fruit.pdf")));
}

TEST_F(MainWindowTest, EveryMenuAndItemHasItsOwnAccessKey) {
  // The lowercased character after the first '&', or a null QChar when there is none.
  const auto key = [](const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    return at >= 0 && at + 1 < caption.size() ? caption.at(at + 1).toLower() : QChar();
  };
  std::vector<QMenu*> menus;
  for (QAction* top : window->menuBar()->actions()) menus.push_back(top->menu());
  QString keys;
  for (QAction* top : window->menuBar()->actions()) keys += key(top->text());
  // The top menus' keys, in order.
  EXPECT_EQ(keys, QStringLiteral("deoh"));
  // menus grows inside the loop as submenus are found, so it is walked by index, as push_back may
  // invalidate iterators.
  for (std::size_t i = 0; i < menus.size(); ++i) {
    QMenu* menu = menus[i];
    QString seen;
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      const QChar k = key(item->text());
      EXPECT_FALSE(k.isNull()) << item->text().toStdString();
      // Languages share first letters; pressing one again moves on to the next.
      if (menu != Item<QMenu>(*window, "MLanguage") && menu->parentWidget() != Item<QMenu>(*window, "MLanguage")) {
        EXPECT_FALSE(seen.contains(k)) << item->text().toStdString();
      }
      seen += k;
      // The recent files submenu is not walked.
      if (item->menu() && item->menu() != Item<QMenu>(*window, "MRecent")) menus.push_back(item->menu());
    }
  }
  // Alt+D opens the Dictionary menu.
  QTest::keyClick(edit, Qt::Key_D, Qt::AltModifier);
  // Alt+D opens the Dictionary menu and types nothing into the edit.
  QTRY_VERIFY(window->menuBar()->activeAction() != nullptr);
  EXPECT_EQ(window->menuBar()->activeAction()->objectName(), QStringLiteral("MDictionary"));
  EXPECT_TRUE(edit->text().isEmpty());
  window->menuBar()->activeAction()->menu()->close();
  QTRY_VERIFY(window->menuBar()->activeAction() == nullptr);

  // F10 and a lone Alt give the menu bar the keyboard, its first menu marked but not open.
  window->activateWindow();
  edit->setFocus();
  // F10 marks the first menu without opening it.
  QTest::keyClick(edit, Qt::Key_F10);
  ASSERT_NE(window->menuBar()->activeAction(), nullptr);
  EXPECT_EQ(window->menuBar()->activeAction()->objectName(), QStringLiteral("MDictionary"));
  QTest::keyClick(window->menuBar(), Qt::Key_Escape);
  QTRY_VERIFY(window->menuBar()->activeAction() == nullptr);
  edit->setFocus();
  // A lone Alt, pressed and released, does the same.
  QTest::keyPress(edit, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(edit, Qt::Key_Alt, Qt::NoModifier);
  ASSERT_NE(window->menuBar()->activeAction(), nullptr);
  EXPECT_EQ(window->menuBar()->activeAction()->objectName(), QStringLiteral("MDictionary"));
}

TEST_F(MainWindowTest, EscapeInTheDescriptionSelectsTheEditField) {
  // Escape in the memo selects the whole edit field and leaves the description as it was.
  SetWords(kFruit);
  Type(QStringLiteral("kiwi"));
  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(edit->selectedText(), QStringLiteral("kiwi"));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("kiwi fruit"));
}

TEST_F(MainWindowTest, ShortcutsWorkFromTheEditors) {
  // The dictionary is modified, so Ctrl+N and Ctrl+Q both reach "Save changes?" from either
  // editor.
  SetWords(kFruit, true);
  struct Row {
    QKeySequence keys;
    QString asked;
  };
  const std::vector<Row> rows = {
      {QKeySequence("Ctrl+N"), QStringLiteral("Save changes?")},
      {QKeySequence("Ctrl+Q"), QStringLiteral("Save changes?")},
  };
  for (QWidget* from : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo)}) {
    for (const Row& row : rows) {
      prompts.asked.clear();
      // Cancel keeps the window open and the words.
      prompts.answers = {Answer::Cancel};
      from->setFocus();
      QTest::keySequence(from, row.keys);
      EXPECT_EQ(prompts.Texts(), QStringList{row.asked}) << row.keys.toString().toStdString();
    }
  }
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->Dic().Entries().size(), 3u);
  dialogs.saves = {std::nullopt};
  // Ctrl+Shift+S from the memo reaches the save dialog.
  QTest::keySequence(memo, QKeySequence("Ctrl+Shift+S"));
  EXPECT_EQ(dialogs.saveInitial.size(), 1);
}

TEST_F(MainWindowTest, ListDeleteRemovesTheClickedEntryAsTheDeleteWindowDoes) {
  // zebra is shown, at index 2, before kiwi is deleted.
  SetWords(kFruit);
  Type(QStringLiteral("zebra"));
  const QPoint kiwi = list->visualRect(list->model()->index(1, 0)).center();
  // The context menu at kiwi's row makes it the entry MListDelete removes.
  emit list->customContextMenuRequested(kiwi);
  ASSERT_TRUE(Item<QMenu>(*window, "ListMenu")->isVisible());
  Item<QMenu>(*window, "ListMenu")->close();

  prompts.answers = {Answer::Cancel};
  // Cancel at "Delete selected words?" keeps all three.
  Item(*window, "MListDelete")->trigger();
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Delete selected words?")});
  EXPECT_EQ(Headwords().size(), 3u);

  prompts.answers = {Answer::Ok};
  Item(*window, "MListDelete")->trigger();
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "zebra"}));
  EXPECT_EQ(ListItems(), (QStringList{"apple", "zebra"}));
  EXPECT_EQ(window->StatusText(1), QStringLiteral("words: 2"));
  // The shown entry stays shown, one place up.
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
  EXPECT_EQ(lWord->text(), QStringLiteral("zebra"));
  EXPECT_TRUE(window->Doc().Modified());
  // The dictionary's index finds zebra at its new place.
  EXPECT_EQ(FindWord(window->Dic().Entries(), window->Dic().Index(), "zebra"), 1);

  // In a Unicode dictionary the index follows its collation, as after the delete window.
  SetWords(kFruit);
  // A Reorder step makes the dictionary Unicode, so its index must be built from its collation.
  window->Doc().Apply({Reorder{TextEncoding::Unicode, "", {}}}, {StepName::Kind::ConvertToUnicode, {}, 0});
  prompts.answers = {Answer::Ok};
  window->DeleteListEntry(1);
  ASSERT_NE(window->Dic().Order(), nullptr);
  // After the deletion the index equals one built afresh from the entries and the order.
  EXPECT_EQ(window->Dic().Index(), BuildFirstIndex(window->Dic().Entries(), *window->Dic().Order()));
  EXPECT_EQ(FindWord(window->Dic(), "zebra"), 1);
}

// ---- Feedback and files

TEST_F(MainWindowTest, NotFoundNoteNamesTheTextUntilAHeadwordIsTyped) {
  SetWords(kFruit);
  // "green" is no headword: the note names it, and kiwi, the following entry, is shown.
  Type(QStringLiteral("green"));
  EXPECT_EQ(window->StatusText(0), QStringLiteral("\u201Cgreen\u201D is not in the dictionary \u2014 press Enter to add it"));
  EXPECT_EQ(lWord->text(), QStringLiteral("kiwi"));
  Type(QStringLiteral("kiwi"));
  EXPECT_EQ(window->StatusText(0), QString());
  // A prefix of a headword is not one either, so the note comes back.
  Type(QStringLiteral("kiw"));
  EXPECT_FALSE(window->StatusText(0).isEmpty());
  Type(QString());
  EXPECT_EQ(window->StatusText(0), QString());
  // Adding the word takes the note away too.
  prompts.answers = {Answer::Ok};
  // Adding green puts it at index 1, between apple and kiwi, and clears the note.
  Enter(QStringLiteral("green"));
  EXPECT_EQ(window->EntryView()->ShownIndex(), 1);
  EXPECT_EQ(window->StatusText(0), QString());
}

TEST_F(MainWindowTest, DialogsStartAtTheCurrentDictionary) {
  // The current file wins; without one, Open starts at the last file used and Save at its folder.
  struct Row {
    const char* name;
    QString current;
    QString lastUsed;
    bool forSave;
    QString start;
  };
  const std::vector<Row> rows = {
      {"open, a file", "/d/en.dic", "/x/last.dic", false, "/d/en.dic"},
      {"open, none", "", "/x/last.dic", false, "/x/last.dic"},
      {"save, a file", "/d/en.dic", "/x/last.dic", true, "/d/en.dic"},
      {"save, none", "", "/x/last.dic", true, "/x/"},
      {"save, nothing used", "", "", true, ""},
  };
  for (const Row& row : rows) EXPECT_EQ(DialogStartPath(row.current, row.lastUsed, row.forSave), row.start) << row.name;

  // The dialogs of the running window: after en.dic is opened, both start there.
  const QString path = WriteFile(QStringLiteral("en.dic"), kFruit, "", true);
  dialogs.opens = {path};
  window->Open();
  dialogs.opens = {std::nullopt};
  window->Open();
  dialogs.saves = {std::nullopt};
  window->SaveAs();
  EXPECT_EQ(dialogs.openInitial.back(), path);
  EXPECT_EQ(dialogs.saveInitial.back(), path);
}

TEST_F(MainWindowTest, RecentFilesKeepTheLastOpenedAndSavedAndGreyMissingOnes) {
  // Opened and saved files both go into the list.
  const QString first = WriteFile(QStringLiteral("first.dic"), kFruit, "", true);
  const QString second = WriteFile(QStringLiteral("second.dic"), {{"x", ""}}, "", true);
  dialogs.opens = {first};
  window->Open();
  dialogs.saves = {SaveChoice{dir.filePath(QStringLiteral("saved.dic")), kPackedFilter}};
  AnswerTitleDialog(QStringLiteral("T"));
  window->SaveAs();
  dialogs.opens = {second};
  window->Open();
  dialogs.opens = {first};
  window->Open();
  // Most recent first, each file once: first, opened again, moves to the top.
  EXPECT_EQ(window->RecentFiles(), (std::vector<std::string>{Native(first), Native(dir.filePath("second.dic")),
                                                             Native(dir.filePath("saved.dic"))}));
  ASSERT_TRUE(QFile::remove(second));
  // Missing files are checked when the menu is about to show; second.dic, now deleted, is greyed.
  emit Item<QMenu>(*window, "MRecent")->aboutToShow();
  const QList<QAction*> items = Item<QMenu>(*window, "MRecent")->actions();
  ASSERT_EQ(items.size(), 3);
  // Items are numbered with an access key.
  EXPECT_EQ(items[1]->text(), QStringLiteral("&2 ") + dir.filePath("second.dic"));
  EXPECT_EQ((std::vector<bool>{items[0]->isEnabled(), items[1]->isEnabled(), items[2]->isEnabled()}),
            (std::vector<bool>{true, false, true}));
  // An item opens through the save prompt.
  MarkModified(*window);
  prompts.answers = {Answer::No};
  // Item 3 is saved.dic, titled T, opened after the save prompt.
  items[2]->trigger();
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
  EXPECT_EQ(window->windowTitle(), QStringLiteral("T - Lexarion"));
}

TEST_F(MainWindowTest, DroppedDictionaryOpensThroughTheSavePrompt) {
  // The upper-case extension is still taken as a dictionary.
  const QString path = WriteFile(QStringLiteral("dropped.DIC"), kFruit, "Dropped", true);
  SetWords({{"old", ""}}, true);
  // Sends drag enter and then drop, as a real drag does; a refused drag enter means the drop never
  // comes, and the result is whether the drop was accepted.
  const auto drop = [&](QWidget* target, const QList<QUrl>& urls) {
    QMimeData data;
    data.setUrls(urls);
    data.setText(urls.isEmpty() ? QString() : urls.front().toString());
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    QCoreApplication::processEvents();
    return dropped.isAccepted();
  };
  // A file without the dictionary extension is refused.
  EXPECT_FALSE(drop(window.get(), {QUrl::fromLocalFile(dir.filePath("notes.txt"))}));
  // Two URLs are refused even though both are dictionaries; neither refusal asks anything.
  EXPECT_FALSE(drop(window.get(), {QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)}));
  EXPECT_TRUE(prompts.asked.empty());

  Type(QStringLiteral("old"));
  prompts.answers = {Answer::Cancel};
  // A drop on the memo's viewport goes through the save prompt; Cancel keeps the words, and the
  // dropped text is not inserted.
  EXPECT_TRUE(drop(memo->viewport(), {QUrl::fromLocalFile(path)}));
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Save changes?")});
  EXPECT_EQ(Headwords(), std::vector<std::string>{"old"});
  EXPECT_TRUE(memo->toPlainText().isEmpty());

  prompts.answers = {Answer::No};
  // No at the save prompt opens the dropped file, and the edit field is left empty.
  EXPECT_TRUE(drop(edit, {QUrl::fromLocalFile(path)}));
  EXPECT_EQ(Headwords(), (std::vector<std::string>{"apple", "kiwi", "zebra"}));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Dropped - Lexarion"));
  EXPECT_TRUE(edit->text().isEmpty());
}

} // namespace
} // namespace lexarion
