/*
 * Checks how SecondaryWindows moves settings between an in-memory registry key and the main and
 * delete-words windows. Each test fills values under kKey with Put, calls LoadSettings or
 * StoreSettings, then reads back widgets or stored values. A dword is four little-endian bytes and
 * a placement is four 32-bit integers in sixteen bytes. Placements are compared through
 * WidgetPlacement, and a ScriptedPrompts records whether loading asked the user anything.
 */
#include "ui/support/settings_binding.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "secondary_fixtures.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/main_window.h"
#include "ui/main/secondary_windows.h"
#include "ui/main/status_panels.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

using testing_support::ScriptedPrompts;

const std::string kKey = "Software\\Orvandel\\Lexarion";

// Decodes the bytes least significant first by walking from the last byte down: bytes 00 00 01 01
// give 0x01010000. A missing or wrongly sized value fails the expectation and yields 0.
std::uint32_t AsDword(const std::optional<RegValue>& value) {
  EXPECT_TRUE(value && value->type == RegType::Dword && value->data.size() == 4);
  if (!value || value->data.size() != 4) return 0;
  std::uint32_t result = 0;
  for (int i = 3; i >= 0; --i) result = (result << 8) | static_cast<unsigned char>(value->data[i]);
  return result;
}

RegValue PlacementValue(const Placement& p) {
  std::string data(16, '\0');
  const std::int32_t fields[4] = {p.Left, p.Top, p.Width, p.Height};
  std::memcpy(data.data(), fields, 16);  // little-endian machine, as the record is
  return {RegType::Binary, data};
}

// On a missing or wrongly sized value the failure is recorded and a default-constructed Placement
// comes back, so the caller's comparison is never fed bytes past the data.
Placement AsPlacement(const std::optional<RegValue>& value) {
  EXPECT_TRUE(value && value->type == RegType::Binary && value->data.size() == 16);
  Placement p;
  if (!value || value->data.size() != 16) return p;
  std::int32_t fields[4];
  std::memcpy(fields, value->data.data(), 16);
  return {fields[0], fields[1], fields[2], fields[3]};
}

// A main window with its secondary windows on an in-memory registry, shown as the program
// shows it.
class SettingsBindingTest : public testing::Test {
 protected:
  // The prompts reach the main window before SecondaryWindows is built, so every question asked
  // from then on is recorded.
  void SetUp() override {
    main_ = std::make_unique<MainWindow>();
    main_->SetPrompts(&prompts_);
    windows_ = std::make_unique<SecondaryWindows>(*main_, registry_, 40000.0,
                                                  [](double) { return std::string("date"); });
  }
  // SecondaryWindows was built from *main_, so it is destroyed first, while the main window still
  // exists.
  void TearDown() override {
    windows_.reset();
    main_.reset();
  }

  void Put(const std::string& name, const RegValue& value) {
    registry_.Put(RegRoot::CurrentUser, kKey, name, value);
  }
  std::optional<RegValue> Get(const std::string& name) const {
    return registry_.Get(RegRoot::CurrentUser, kKey, name);
  }

  void ShowMain() {
    main_->show();
    QApplication::processEvents();
  }

  Placement MainFrame() const { return WidgetPlacement(*main_).CurrentPlacement(); }
  Placement DeletePlacement() const {
    return WidgetPlacement(windows_->DeleteWordsWindow(), main_.get()).CurrentPlacement();
  }

  // Declared before the windows, so registry_ and prompts_ are destroyed after them and outlive
  // what the windows were given.
  MemoryRegistry registry_;
  ScriptedPrompts prompts_;
  std::unique_ptr<MainWindow> main_;
  std::unique_ptr<SecondaryWindows> windows_;
};

// Version equals the value StoreSettings writes, so no newer-version box is expected, as the last
// check confirms. SaveSettings 0 unchecks MAutosave, Splitter 200 sets the list pane's width and
// RefreshingInterval 500 the refresh timer's interval; the Settings and Confirmations dwords set
// the checked items, stay-on-top, a zero-height status bar and no wrap.
TEST_F(SettingsBindingTest, LoadAppliesEveryValueToTheWindows) {
  Put("SaveSettings", DwordValue(0));
  Put("Version", DwordValue(0x01010000));
  Put("MainWindow", PlacementValue({100, 80, 500, 400}));
  Put("DeleteWindow", PlacementValue({50, 60, 200, 300}));
  Put("OpenDialogFile", {RegType::Sz, "/data/words.dic"});
  Put("Splitter", DwordValue(200));
  Put("RefreshingInterval", DwordValue(500));
  Put("Settings", DwordValue(1));
  Put("Confirmations", DwordValue(1 | 2 | 16 | 32 | 64));
  ShowMain();
  windows_->LoadSettings();
  QApplication::processEvents();

  EXPECT_FALSE(Item(*main_, "MAutosave")->isChecked());
  EXPECT_EQ(MainFrame(), (Placement{100, 80, 500, 400}));
  EXPECT_EQ(DeletePlacement(), (Placement{50, 60, 200, 300}));
  EXPECT_EQ(main_->OpenDialogFileName(), "/data/words.dic");
  EXPECT_EQ(main_->ListPane()->width(), 200);
  EXPECT_TRUE(Item(*main_, "M05")->isChecked());
  EXPECT_EQ(main_->EntryView()->RefreshTimer()->interval(), 500);
  EXPECT_TRUE(Item(*main_, "MOnTop")->isChecked());
  EXPECT_TRUE(main_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(Item(*main_, "MStatusBar")->isChecked());
  EXPECT_EQ(main_->StatusBar()->height(), 0);
  EXPECT_FALSE(Item(*main_, "MWordWrap")->isChecked());
  EXPECT_EQ(main_->EntryView()->DescriptionEditor()->lineWrapMode(), QPlainTextEdit::NoWrap);
  for (QAction* item : {Item(*main_, "MExitPrompt"), Item(*main_, "MSavePrompt"), Item(*main_, "MAddPrompt"), Item(*main_, "MModifyPrompt"),
                        Item(*main_, "MDeletePrompt")}) {
    EXPECT_TRUE(item->isChecked()) << item->objectName().toStdString();
  }
  EXPECT_TRUE(prompts_.asked.empty());
}

TEST_F(SettingsBindingTest, NewerVersionIsAnInformationBoxWithTwoLines) {
  struct Row {
    std::uint32_t version;
    bool told;
  };
  // The rows bracket the limit: 0x0101FFFF is not reported, while 0x01020000 and the largest dword
  // are. The record is cleared per row so each count stands alone.
  for (const Row& row : {Row{0x0101FFFF, false}, Row{0x01020000, true}, Row{0xFFFFFFFF, true}}) {
    prompts_.asked.clear();
    Put("SaveSettings", DwordValue(1));
    Put("Version", DwordValue(row.version));
    windows_->LoadSettings();
    // ASSERT stops on a wrong count, so asked[0] is never read from an empty record; the version
    // prints in hex.
    ASSERT_EQ(prompts_.asked.size(), row.told ? 1u : 0u) << std::hex << row.version;
    if (row.told) {
      EXPECT_EQ(prompts_.asked[0].kind, PromptKind::Information);
      EXPECT_EQ(prompts_.asked[0].buttons, PromptButtons::Ok);
      EXPECT_EQ(prompts_.asked[0].text,
                "Last time the settings were saved by a newer version of the program.\n"
                "Please check if the settings were interpreted correctly.");
    }
  }
}

// The test requires exactly these nine names in this order; with no export filter chosen,
// ExportFormat is not among them. 100, 18 and 98 are what a fresh window stores.
TEST_F(SettingsBindingTest, StoreWritesTheNineValuesOfTheDesignedOptions) {
  ShowMain();
  main_->SetOpenDialogFileName("/data/words.dic");
  windows_->StoreSettings();
  EXPECT_EQ(registry_.ValueNames(RegRoot::CurrentUser, kKey),
            (std::vector<std::string>{"SaveSettings", "Version", "MainWindow", "DeleteWindow",
                                      "OpenDialogFile", "Splitter", "RefreshingInterval", "Settings",
                                      "Confirmations"}));
  EXPECT_EQ(AsDword(Get("SaveSettings")), 1u);
  EXPECT_EQ(AsDword(Get("Version")), 0x01010000u);
  EXPECT_EQ(AsPlacement(Get("MainWindow")), MainFrame());
  EXPECT_EQ(AsPlacement(Get("DeleteWindow")), DeletePlacement());
  EXPECT_EQ(Get("OpenDialogFile"), (RegValue{RegType::Sz, "/data/words.dic"}));
  EXPECT_EQ(AsDword(Get("Splitter")), static_cast<std::uint32_t>(main_->ListPane()->width()));
  EXPECT_EQ(AsDword(Get("RefreshingInterval")), 100u);
  EXPECT_EQ(AsDword(Get("Settings")), 18u);
  EXPECT_EQ(AsDword(Get("Confirmations")), 98u);
}

// The export choice is stored as an extension, "ifo" for the StarDict filter, and loading maps it
// back even after another filter was chosen.
TEST_F(SettingsBindingTest, TheLastExportFormatIsKeptByItsExtension) {
  ShowMain();
  main_->SetExportFilter(kStarDictFilter);
  windows_->StoreSettings();
  EXPECT_EQ(Get("ExportFormat"), (RegValue{RegType::Sz, "ifo"}));

  main_->SetExportFilter(kTsvFilter);
  windows_->LoadSettings();
  EXPECT_EQ(main_->ExportFilter(), kStarDictFilter);
  // A format this version does not know leaves the choice as it is.
  Put("ExportFormat", {RegType::Sz, "pdf"});
  windows_->LoadSettings();
  EXPECT_EQ(main_->ExportFilter(), kStarDictFilter);
}

// The delete-words window is never shown, so storing must write back the loaded placement rather
// than the hidden widget's geometry.
TEST_F(SettingsBindingTest, PlacementsOfAWindowNeverShownAreWrittenBackUnchanged) {
  Put("SaveSettings", DwordValue(1));
  Put("Version", DwordValue(0x01010000));
  Put("MainWindow", PlacementValue({30, 40, 420, 390}));
  Put("DeleteWindow", PlacementValue({20, 70, 190, 440}));
  ShowMain();
  windows_->LoadSettings();
  QApplication::processEvents();
  windows_->StoreSettings();
  EXPECT_EQ(AsPlacement(Get("DeleteWindow")), (Placement{20, 70, 190, 440}));
  EXPECT_EQ(AsPlacement(Get("MainWindow")), (Placement{30, 40, 420, 390}));
}

// QRect::right() is x + width - 1, so a 400-wide window far to the right is moved to left =
// right() + 1 - 400 and ends on the area's last column; vertically alike. A window larger than the
// area is cut to the area.
TEST_F(SettingsBindingTest, RestoredWindowsFitTheScreenTheyLandOn) {
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  struct Row {
    const char* what;
    Placement stored;
    Placement loaded;
  };
  const Row rows[] = {
      {"far outside", {area.right() + 5000, area.bottom() + 5000, 400, 300},
       {area.right() + 1 - 400, area.bottom() + 1 - 300, 400, 300}},
      {"larger than the screen", {area.x() - 50, area.y() - 50, area.width() + 500, area.height() + 500},
       {area.x(), area.y(), area.width(), area.height()}},
  };
  ShowMain();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Put("SaveSettings", DwordValue(1));
    Put("Version", DwordValue(0x01010000));
    Put("MainWindow", PlacementValue(row.stored));
    Put("DeleteWindow", PlacementValue(row.stored));
    windows_->LoadSettings();
    QApplication::processEvents();
    EXPECT_EQ(MainFrame(), row.loaded);
    EXPECT_EQ(DeletePlacement(), row.loaded);
  }
}

// Negative width, int32 maximum sizes and extreme positions must still leave widths from 0 up to
// max(4096, twice the screen), and storing afterwards must still write DeleteWindow.
TEST_F(SettingsBindingTest, OddPlacementsLeaveUsableWindows) {
  const std::vector<Placement> rows = {
      {0, 0, -5, 0},
      {10, 10, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()},
      {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
       std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min()},
  };
  ShowMain();
  for (const Placement& row : rows) {
    Put("SaveSettings", DwordValue(1));
    Put("Version", DwordValue(0x01010000));
    Put("MainWindow", PlacementValue(row));
    Put("DeleteWindow", PlacementValue(row));
    windows_->LoadSettings();
    QApplication::processEvents();
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    for (const QWidget* window : {static_cast<QWidget*>(main_.get()), static_cast<QWidget*>(&windows_->DeleteWordsWindow())}) {
      EXPECT_GE(window->width(), 0);
      EXPECT_LE(window->width(), std::max(4096, 2 * screen.width()));
      EXPECT_LE(window->height(), std::max(4096, 2 * screen.height()));
    }
    windows_->StoreSettings();
    EXPECT_TRUE(Get("DeleteWindow").has_value());
  }
}

} // namespace
} // namespace lexarion
