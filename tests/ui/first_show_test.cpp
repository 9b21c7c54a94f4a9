// The main window together with its secondary windows: first show, closing, the delete
// window's refresh of the main window, and the keys that open the windows.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/dictionary_io.h"
#include "registry/hive_file.h"
#include "secondary_fixtures.h"
#include "settings/settings.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/secondary_windows.h"
#include "ui/main/status_panels.h"
#include "ui/models/word_combo_box.h"
#include "ui/models/word_list_model.h"
#include "window_state.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

using testing_support::ScriptedPrompts;
using lexarion::testing::ChangeDictionary;
using lexarion::testing::GiveDictionary;
using lexarion::testing::MarkModified;

// Runs the program the way its entry assembles it, on an in-memory registry and scripted prompts,
// and checks what the first show reads, what a close writes, and how the about and delete windows
// reach back into the main window. ProgramTest builds a MainWindow, gives it the prompts, then
// builds SecondaryWindows over that window and the registry and hands them back to it, so each
// side holds the other. Start shows the window and drains the event queue, so first-show work is
// done before any check. Every stored setting lives under kKey in the current-user root.
const std::string kKey = "Software\\Orvandel\\Lexarion";

// The program as its entry builds it, on an in-memory registry and answered prompts.
class ProgramTest : public ::testing::Test {
 protected:
  // The secondary windows go first because they were built over *main_. RefusedCloseStoresNothing
  // also calls this between rows to get a fresh pair, while the registry and prompts members
  // survive it.
  void TearDown() override {
    windows_.reset();
    main_.reset();
  }

  // Builds the pair without showing it, so AboutBuildErrorIsShownAtStartAndTheWindowHasNoBox can
  // see what construction alone reports.
  void Create() {
    main_ = std::make_unique<MainWindow>();
    main_->SetPrompts(&prompts_);
    // 40000.0 and the lambda are passed to SecondaryWindows as given; the lambda returns the same
    // text for any number it receives.
    windows_ = std::make_unique<SecondaryWindows>(*main_, registry_, 40000.0,
                                                  [](double) { return std::string("date"); });
    main_->SetSecondaryWindows(windows_.get());
  }

  // Creates only when no window exists yet, so a test may call Create first. The command-line file
  // is set before show because the first show loads it after the settings, and processEvents lets
  // that work finish before Start returns.
  void Start(std::optional<QString> file = std::nullopt) {
    if (!main_) Create();
    main_->SetCommandLineFile(std::move(file));
    main_->show();
    QApplication::processEvents();
  }

  // A saved dictionary with the given headwords.
  QString MakeDictionary(const std::vector<std::string>& heads, const std::string& title) {
    // Each headword gets the description "about <headword>". The file is always words.dic in the
    // temporary folder, so a second call overwrites the first; the final true saves it packed, and
    // EXPECT_TRUE records a failed save without stopping the test.
    EntryList words;
    for (const std::string& h : heads) words.push_back({h, "about " + h});
    const Dictionary dic({.Entries = std::move(words)});
    const QString path = folder_.filePath("words.dic");
    EXPECT_TRUE(SaveDictionary(dic, path.toStdString(), title, true).saved);
    return path;
  }

  // Writes one value under kKey in the current-user root, as a setting left by an earlier run.
  void PutSetting(const std::string& name, const RegValue& value) {
    registry_.Put(RegRoot::CurrentUser, kKey, name, value);
  }

  // Tests use this to show that loading, or a refused close, leaves the registry without the key.
  bool KeyExists() const { return registry_.HasKey(RegRoot::CurrentUser, kKey); }

  QTemporaryDir folder_;
  MemoryRegistry registry_;
  ScriptedPrompts prompts_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SecondaryWindows> windows_;
};

TEST_F(ProgramTest, FirstStartWithoutStoredSettings) {
  Start();
  // With nothing stored, the defaults apply: the bare program name as caption, an empty word list,
  // M01 as the checked refresh item, and so a 100 ms refresh interval.
  EXPECT_EQ(main_->windowTitle(), "Lexarion");
  EXPECT_EQ(main_->WordList()->rowCount(), 0);
  EXPECT_EQ(main_->StatusText(1), "words: 0");
  EXPECT_TRUE(Item(*main_, "M01")->isChecked());
  EXPECT_EQ(main_->EntryView()->RefreshTimer()->interval(), 100);
  EXPECT_EQ(main_->StatusBar()->height(), StatusPanels::kHeight);
  EXPECT_EQ(main_->EntryView()->DescriptionEditor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // Each confirmation and option item with its default mark; the object name goes into the failure
  // message, so a wrong row names itself.
  const std::vector<std::pair<QAction*, bool>> checks = {
      {Item(*main_, "MModifyPrompt"), true}, {Item(*main_, "MDeletePrompt"), true}, {Item(*main_, "MSavePrompt"), true},
      {Item(*main_, "MAddPrompt"), false},   {Item(*main_, "MExitPrompt"), false},  {Item(*main_, "MAutosave"), true},
      {Item(*main_, "MWordWrap"), true},     {Item(*main_, "MStatusBar"), true},    {Item(*main_, "MOnTop"), false},
  };
  for (const auto& [item, checked] : checks) {
    EXPECT_EQ(item->isChecked(), checked) << item->objectName().toStdString();
  }
  EXPECT_TRUE(main_->EntryView()->DescriptionEditor()->toPlainText().isEmpty());
  EXPECT_FALSE(main_->EntryView()->DescriptionEditor()->isEnabled());
  EXPECT_TRUE(main_->EntryView()->HeadwordLabel()->text().isEmpty());
  EXPECT_FALSE(main_->Doc().Modified());
  EXPECT_TRUE(prompts_.asked.empty());
  EXPECT_FALSE(KeyExists()) << "loading never creates the key";
}

TEST_F(ProgramTest, StoredSettingsReplaceTheDefaults) {
  // MainWindow is stored as four raw 32-bit integers in a 16-byte binary value, copied here in
  // host byte order: left 60, top 50, width 520, height 430, which come back as frameGeometry.
  std::string placement(16, '\0');
  const std::int32_t fields[4] = {60, 50, 520, 430};
  std::memcpy(placement.data(), fields, sizeof fields);
  // With SaveSettings 1 and the current version the stored values replace the defaults:
  // RefreshingInterval 500 selects M05 instead of M01, and Splitter 220 becomes the list pane's
  // width.
  PutSetting("SaveSettings", DwordValue(1));
  PutSetting("Version", DwordValue(kSettingsVersion));
  PutSetting("MainWindow", {RegType::Binary, placement});
  PutSetting("Splitter", DwordValue(220));
  PutSetting("RefreshingInterval", DwordValue(500));
  Start();
  EXPECT_TRUE(Item(*main_, "M05")->isChecked());
  EXPECT_FALSE(Item(*main_, "M01")->isChecked());
  EXPECT_EQ(main_->EntryView()->RefreshTimer()->interval(), 500);
  EXPECT_EQ(main_->frameGeometry(), QRect(60, 50, 520, 430));
  EXPECT_EQ(main_->ListPane()->width(), 220);
}

TEST_F(ProgramTest, CommandLineFileIsLoadedAfterTheSettings) {
  PutSetting("SaveSettings", DwordValue(1));
  // A stored Version that the program answers with kNewerSettingsMessage: that is the only prompt,
  // and the command-line file still loads after it.
  PutSetting("Version", DwordValue(0x01020000));
  const QString file = MakeDictionary({"apple", "kiwi", "zebra"}, "Fruit");
  Start(file);
  EXPECT_EQ(prompts_.Texts(), std::vector<QString>{QString::fromLatin1(kNewerSettingsMessage)});
  EXPECT_EQ(main_->windowTitle(), "Fruit - Lexarion");
  EXPECT_EQ(main_->StatusText(1), "words: 3");
  EXPECT_EQ(main_->WordList()->rowCount(), 3);
  // A load shows no entry; ShownIndex stays -1 until something is typed or picked.
  EXPECT_EQ(main_->EntryView()->ShownIndex(), -1);
  EXPECT_FALSE(main_->Doc().Modified());
}

TEST_F(ProgramTest, MissingCommandLineFileShowsTheErrorAndRunsOnEmpty) {
  // A missing file gives one Error prompt that names it; the window still shows, on an empty new
  // dictionary.
  Start(folder_.filePath("missing.dic"));
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0].kind, PromptKind::Error);
  EXPECT_TRUE(prompts_.asked[0].text.contains("missing.dic")) << prompts_.asked[0].text.toStdString();
  EXPECT_TRUE(main_->isVisible());
  EXPECT_EQ(main_->windowTitle(), "Lexarion");
  EXPECT_EQ(main_->StatusText(1), "words: 0");
  EXPECT_TRUE(main_->Dic().Entries().empty());
}

TEST_F(ProgramTest, CloseStoresTheSettings) {
  Start();
  EXPECT_TRUE(main_->close());
  // With default options and an unmodified dictionary the close asks nothing and writes nine
  // values under kKey.
  EXPECT_EQ(registry_.ValueNames(RegRoot::CurrentUser, kKey).size(), 9u);
}

TEST_F(ProgramTest, RefusedCloseStoresNothing) {
  struct Row {
    const char* name;
    bool exitPrompt;
    bool modified;
    std::vector<PromptAnswer> answers;
  };
  // Each row refuses the close in its own way; answers lists exactly the prompts expected, so the
  // count of prompts asked must equal the count of answers.
  const std::vector<Row> rows = {
      {"Exit program? Cancel", true, false, {PromptAnswer::Cancel}},
      {"Save changes? Cancel", false, true, {PromptAnswer::Cancel}},
      {"Exit program? OK, Save changes? Cancel", true, true, {PromptAnswer::Ok, PromptAnswer::Cancel}},
  };
  for (const Row& row : rows) {
    // Rebuilds the window so no row inherits the previous row's options; the prompt log is cleared
    // by hand because TearDown leaves the prompts member alone.
    TearDown();
    prompts_.asked.clear();
    Start();
    Item(*main_, "MExitPrompt")->setChecked(row.exitPrompt);
    if (row.modified) {
      // MarkModified gives the save prompt a reason to appear, and MarkSaved makes sure it does
      // not.
      MarkModified(*main_);
    } else {
      main_->Doc().MarkSaved();
    }
    // The answers replace any left over from the previous row.
    prompts_.answers.assign(row.answers.begin(), row.answers.end());
    EXPECT_FALSE(main_->close()) << row.name;
    EXPECT_TRUE(main_->isVisible()) << row.name;
    EXPECT_EQ(prompts_.asked.size(), row.answers.size()) << row.name;
    EXPECT_FALSE(KeyExists()) << row.name;
  }
}

TEST_F(ProgramTest, FailedStoreIsToldOnceAndTheWindowClosesAllTheSame) {
  // Refusing writes of one value name makes the store fail at Splitter: the test expects exactly
  // one error naming it, and the close still succeeds.
  registry_.RefuseWritesOf("Splitter");
  Start();
  EXPECT_TRUE(main_->close());
  EXPECT_FALSE(main_->isVisible());
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0].kind, PromptKind::Error);
  EXPECT_EQ(prompts_.asked[0].text, "Failed to set data for 'Splitter'");
}

TEST(ProgramOnHiveFilesTest, ExitWorksWhileTheSettingsCannotBeWritten) {
  // Runs twice, with autosave on and off. The window is built over the hive-file registry, whose
  // user hive cannot take its lock, so any store fails; the exit must close the window either way,
  // with the save prompt first and the settings failure after it.
  for (bool autosave : {true, false}) {
    SCOPED_TRACE(autosave);
    QTemporaryDir folder;
    const std::string user = QFile::encodeName(folder.filePath("Orvandel/user.reg")).toStdString();
    HiveFileRegistry hives(user, QFile::encodeName(folder.filePath("machine.reg")).toStdString());
    {
      Registry reg(hives);  // a key from an earlier run, so that autosave off writes too
      ASSERT_TRUE(reg.OpenKey(kKey, true));
    }
    // The lock file's place is taken by a folder.
    const QString lock = QFile::decodeName((user + ".lock").c_str());
    // Clears any leftover lock file so mkpath can create the directory in its place.
    QFile::remove(lock);
    ASSERT_TRUE(QDir().mkpath(lock));
    ScriptedPrompts prompts;
    auto main = std::make_unique<MainWindow>();
    main->SetPrompts(&prompts);
    SecondaryWindows windows(*main, hives, 40000.0, [](double) { return std::string("date"); });
    main->SetSecondaryWindows(&windows);
    main->show();
    QApplication::processEvents();
    // Autosave is set after show so the row's value, not the stored or default one, is in force
    // when Exit runs.
    Item(*main, "MAutosave")->setChecked(autosave);
    MarkModified(*main);
    prompts.answers = {PromptAnswer::No};  // "Save changes?": the dictionary's own prompt first
    // MExit goes through the same close path as the window's close box.
    Item(*main, "MExit")->trigger();
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(prompts.Texts(), (std::vector<QString>{QStringLiteral("Save changes?"),
                                                     QStringLiteral("Failed to set data for 'SaveSettings'")}));
  }
}

TEST_F(ProgramTest, AboutBuildErrorIsShownAtStartAndTheWindowHasNoBox) {
  // A string where the machine-wide Software\Orvandel key expects another type: construction
  // reports the error once, and the about window is built without its MakerBox.
  registry_.Put(RegRoot::LocalMachine, "Software\\Orvandel", "validation", {RegType::Sz, "x"});
  Create();
  ASSERT_EQ(prompts_.asked.size(), 1u);
  EXPECT_EQ(prompts_.asked[0].kind, PromptKind::Error);
  EXPECT_EQ(prompts_.asked[0].text, "Invalid data type for 'validation'");
  EXPECT_EQ(windows_->AboutWindow().MakerBox, nullptr);
}

// Runs `check` on the modal window that opens next, then closes it.
void OnNextModal(std::function<void(QWidget*)> check) {
  // A zero-delay timer fires from inside the modal window's own event loop, which keyClick enters
  // and does not leave until the window closes; the check still runs with nullptr when nothing
  // modal opened, and only a real window is closed.
  QTimer::singleShot(0, [check = std::move(check)] {
    QWidget* modal = QApplication::activeModalWidget();
    check(modal);
    if (modal) modal->close();
  });
}

TEST_F(ProgramTest, KeysOpenTheAboutAndDeleteWindows) {
  Start();
  QWidget* seen = nullptr;
  // The timer is queued before the key, so it is waiting when the key opens the window.
  OnNextModal([&](QWidget* w) { seen = w; });
  QTest::keyClick(main_.get(), Qt::Key_F1);
  EXPECT_EQ(seen, &windows_->AboutWindow());

  seen = nullptr;
  // After the about window closes, the main window is activated again so the next shortcut reaches
  // it.
  main_->activateWindow();
  QApplication::processEvents();
  OnNextModal([&](QWidget* w) { seen = w; });
  // Ctrl+D opens the delete window as the next modal.
  QTest::keyClick(main_.get(), Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(seen, &windows_->DeleteWordsWindow());
}

// The main window follows each deletion at once; a refresh pending when the window opened
// waits for its close.
TEST_F(ProgramTest, DeletionsShowAtOnceAndAPendingRefreshRunsAtTheClose) {
  // M05 delays lookups by 500 ms, so typing kiwi leaves the refresh timer running when the delete
  // window opens.
  const QString file = MakeDictionary({"apple", "banana", "cherry", "kiwi", "zebra"}, "Fruit");
  Start(file);
  main_->SetRefresh(Item(*main_, "M05"));
  QTest::keyClicks(main_->ComboBox()->Edit(), "kiwi");
  ASSERT_TRUE(main_->EntryView()->RefreshTimer()->isActive());

  Item(*main_, "MDeletePrompt")->setChecked(false);
  windows_->OpenDeleteWindow(false);
  // Opening the delete window stops the main window's refresh timer; the refresh is held, not run.
  EXPECT_FALSE(main_->EntryView()->RefreshTimer()->isActive());
  DeleteWordsDialog& window = windows_->DeleteWordsWindow();
  auto* selection = window.ListView->selectionModel();
  // With the delete prompt off, DeleteSelected asks nothing; rows 0, 2 and 4 are apple, cherry and
  // zebra, leaving banana and kiwi.
  for (int row : {0, 2, 4}) selection->select(window.Model()->index(row, 0), QItemSelectionModel::Select);
  window.DeleteSelected();
  EXPECT_EQ(main_->WordList()->rowCount(), 2);
  EXPECT_EQ(main_->StatusText(1), "words: 2");
  EXPECT_TRUE(main_->Doc().Modified());
  EXPECT_EQ(main_->Dic().Entries()[0].Word, "banana");
  EXPECT_EQ(main_->Dic().Entries()[1].Word, "kiwi");
  // No refresh fires while the delete window is open, even past the pending delay.
  QTest::qWait(600);  // longer than the delay that was pending
  EXPECT_EQ(main_->EntryView()->ShownIndex(), -1) << "no refresh ran while the window was open";

  window.close();
  // The held refresh runs on close: kiwi is now index 1 of the two remaining entries.
  QTRY_COMPARE(main_->EntryView()->ShownIndex(), 1);
  EXPECT_EQ(main_->EntryView()->HeadwordLabel()->text(), "kiwi");
}

TEST_F(ProgramTest, APendingRefreshRunsAfterTheWindowClosesWithoutDeleting) {
  const QString file = MakeDictionary({"apple", "banana", "cherry", "kiwi", "zebra"}, "Fruit");
  Start(file);
  // M02 gives the refresh a delay, so the timer is still running when the window opens.
  main_->SetRefresh(Item(*main_, "M02"));
  QTest::keyClicks(main_->ComboBox()->Edit(), "kiwi");
  ASSERT_TRUE(main_->EntryView()->RefreshTimer()->isActive());

  windows_->OpenDeleteWindow(false);
  EXPECT_FALSE(main_->EntryView()->RefreshTimer()->isActive());
  windows_->DeleteWordsWindow().close();
  // kiwi is index 3 of the five entries; closing with nothing deleted leaves the dictionary
  // unmodified.
  EXPECT_TRUE(QTest::qWaitFor([this] { return main_->EntryView()->ShownIndex() == 3; }, 5000));
  EXPECT_FALSE(main_->Doc().Modified());
}

} // namespace
} // namespace lexarion
