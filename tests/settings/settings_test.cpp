// Loading and storing the options and placements, bound to plain structs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "registry/hive_file.h"
#include "settings/settings.h"
#include "temp_folder.h"

namespace lexarion {
namespace {

// Window whose placement is a plain field, so tests can seed a placement and read back exactly
// what loading set; only SetWidth filters its input.
struct FakeWindow final : PlacedWindow {
  explicit FakeWindow(Placement start) : placement(start) {}
  Placement CurrentPlacement() const override { return placement; }
  void SetLeft(std::int32_t v) override { placement.Left = v; }
  void SetTop(std::int32_t v) override { placement.Top = v; }
  // Raising the width to minWidth mimics a window that has a minimum size. With the default 0 a
  // negative width becomes 0, which is why the extremes row sets minWidth to INT32_MIN.
  void SetWidth(std::int32_t v) override { placement.Width = std::max(v, minWidth); }
  void SetHeight(std::int32_t v) override { placement.Height = v; }

  Placement placement;
  std::int32_t minWidth = 0;  // a window may refuse to become narrower
};

// The main window as designed, with M01 selected as the first show does before loading.
struct FakeTarget final : SettingsTarget {
  // at() throws for an item missing from checks, so only the nine items listed below may be asked
  // for.
  bool IsChecked(CheckItem item) const override { return checks.at(item); }
  void SetChecked(CheckItem item, bool checked) override { checks[item] = checked; }
  // Records the three view marks in the order on top, status bar, word wrap; tests read an empty
  // applied as this never having been called.
  void ApplyViewOptions() override {
    applied = {checks.at(CheckItem::OnTop), checks.at(CheckItem::StatusBar),
               checks.at(CheckItem::WordWrap)};
  }
  // Refresh items are the delays below, by index, and only the index in checkedRefresh counts as
  // checked; -1 leaves none checked.
  int RefreshItemCount() const override { return static_cast<int>(delays.size()); }
  std::int32_t RefreshItemDelay(int i) const override { return delays.at(static_cast<std::size_t>(i)); }
  bool IsRefreshItemChecked(int i) const override { return i == checkedRefresh; }
  void SetRefresh(int i) override { checkedRefresh = i; }
  std::string OpenDialogFileName() const override { return openFile; }
  void SetOpenDialogFileName(const std::string& name) override { openFile = name; }
  std::int32_t SplitterWidth() const override { return splitter; }
  void SetSplitterWidth(std::int32_t width) override { splitter = width; }
  PlacedWindow& MainWindow() override { return main; }
  PlacedWindow& DeleteWindow() override { return del; }
  std::vector<ScreenArea> ScreenAreas() const override { return screens; }
  void ShowInformation(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> RecentFiles() const override { return recent; }
  void SetRecentFiles(std::vector<std::string> files) override { recent = std::move(files); }
  std::string ExportFormat() const override { return exportFormat; }
  void SetExportFormat(const std::string& suffix) override { exportFormat = suffix; }

  // With these designed marks Settings stores as 18 (status bar 2 plus word wrap 16) and
  // Confirmations as 98 (save prompt 2 plus the modify and delete prompts, 32 and 64).
  std::map<CheckItem, bool> checks = {
      {CheckItem::Autosave, true},     {CheckItem::OnTop, false},
      {CheckItem::StatusBar, true},    {CheckItem::WordWrap, true},
      {CheckItem::ExitPrompt, false},  {CheckItem::SavePrompt, true},
      {CheckItem::AddPrompt, false},   {CheckItem::ModifyPrompt, true},
      {CheckItem::DeletePrompt, true}};
  std::vector<bool> applied;  // view marks as last applied to the window
  std::vector<std::int32_t> delays = {0, 100, 200, 500, 1000};
  // Item 1 is the delay 100, which is what the first-run store writes as RefreshingInterval.
  int checkedRefresh = 1;
  std::string openFile;
  std::int32_t splitter = 150;
  // Placements list Left, Top, Width, Height, the same order Record packs them in.
  FakeWindow main{{100, 80, 600, 400}};
  FakeWindow del{{200, 150, 300, 350}};
  std::vector<ScreenArea> screens{{0, 0, 1024, 768}};
  std::vector<std::string> messages;
  std::vector<std::string> recent;
  std::string exportFormat = "tsv";
};

// Key under the current-user root where every value in these tests is stored and looked up.
const char* const kKey = "Software\\Orvandel\\Lexarion";

// Builds a placement value from the four fields' DWORD encodings, concatenated into one 16-byte
// binary value. A negative field goes in through its unsigned cast, so -5 is stored as 0xFFFFFFFB.
RegValue Record(Placement p) {
  std::string data;
  for (std::int32_t field : {p.Left, p.Top, p.Width, p.Height}) {
    data += DwordValue(static_cast<std::uint32_t>(field)).data;
  }
  return {RegType::Binary, data};
}

class SettingsTest : public ::testing::Test {
 protected:
  void Put(const std::string& name, RegValue value) {
    registry.Put(RegRoot::CurrentUser, kKey, name, std::move(value));
  }
  // A key as a run with the designed options and autosave on leaves it.
  void StoreDesigned() {
    FakeTarget designed;
    StoreSettings(designed, registry);
  }
  std::optional<RegValue> Stored(const std::string& name) const {
    return registry.Get(RegRoot::CurrentUser, kKey, name);
  }

  // Every test gets an empty in-memory registry. target starts as designed, and designed is never
  // changed, so it holds the defaults to compare with.
  MemoryRegistry registry;
  FakeTarget target;
  const FakeTarget designed{};
};

// Loading an empty registry changes no mark, never calls ApplyViewOptions and creates no key. The
// store that follows writes all nine values in a fixed order that starts with SaveSettings.
TEST_F(SettingsTest, FirstRunLoadsNothingAndStoresTheNineValues) {
  LoadSettings(target, registry);
  EXPECT_EQ(target.checks, designed.checks);
  EXPECT_TRUE(target.applied.empty());
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kKey));

  StoreSettings(target, registry);
  EXPECT_EQ(registry.ValueNames(RegRoot::CurrentUser, kKey),
            (std::vector<std::string>{"SaveSettings", "Version", "MainWindow", "DeleteWindow",
                                      "OpenDialogFile", "Splitter", "RefreshingInterval",
                                      "Settings", "Confirmations"}));
  EXPECT_EQ(Stored("SaveSettings"), DwordValue(1));
  EXPECT_EQ(Stored("Version"), DwordValue(0x01010000));
  EXPECT_EQ(Stored("MainWindow"), Record({100, 80, 600, 400}));
  EXPECT_EQ(Stored("DeleteWindow"), Record({200, 150, 300, 350}));
  EXPECT_EQ(Stored("OpenDialogFile"), (RegValue{RegType::Sz, ""}));
  EXPECT_EQ(Stored("Splitter"), DwordValue(150));
  EXPECT_EQ(Stored("RefreshingInterval"), DwordValue(100));
  EXPECT_EQ(Stored("Settings"), DwordValue(18));
  EXPECT_EQ(Stored("Confirmations"), DwordValue(98));
}

// With autosave off and no key yet, the store writes nothing at all, not even SaveSettings.
TEST_F(SettingsTest, FirstRunWithoutAutosaveCreatesNoKey) {
  target.checks[CheckItem::Autosave] = false;
  StoreSettings(target, registry);
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kKey));
  EXPECT_TRUE(registry.WriteLog().empty());
}

// Once a key exists, turning autosave off writes only SaveSettings, as 0. The changed splitter and
// on-top mark are dropped, so the next load sees the earlier values: 150 and off.
TEST_F(SettingsTest, AutosaveOffFreezesTheKeyButForSaveSettings) {
  StoreDesigned();
  const std::size_t writes = registry.WriteLog().size();
  target.checks[CheckItem::Autosave] = false;
  target.splitter = 300;
  target.checks[CheckItem::OnTop] = true;
  StoreSettings(target, registry);
  EXPECT_EQ(registry.WriteLog().size(), writes + 1);
  EXPECT_EQ(registry.WriteLog().back(), std::string(kKey) + "\\SaveSettings");
  EXPECT_EQ(Stored("SaveSettings"), DwordValue(0));

  FakeTarget next;
  LoadSettings(next, registry);
  EXPECT_FALSE(next.checks[CheckItem::Autosave]);
  EXPECT_EQ(next.splitter, 150);
  EXPECT_FALSE(next.checks[CheckItem::OnTop]);
}

// The warning rows are those above 0x0101FFFF, 0x80000000 and 0xFFFFFFFF among them, so the stored
// version compares as unsigned; a version that differs only in its low 16 bits loads quietly, and
// so does 0. Splitter 222 loads in every row, so the warning never stops the load.
TEST_F(SettingsTest, NewerVersionWarnsAndLoadsOn) {
  const struct {
    std::uint32_t version;
    bool warns;
  } rows[] = {{0x01010000, false}, {0x0101FFFF, false}, {0x00000000, false},
              {0x01020000, true},  {0x80000000, true},  {0xFFFFFFFF, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.version);
    StoreDesigned();
    Put("Version", DwordValue(row.version));
    Put("Splitter", DwordValue(222));
    FakeTarget t;
    LoadSettings(t, registry);
    if (row.warns) {
      EXPECT_EQ(t.messages, std::vector<std::string>{
                                "Last time the settings were saved by a newer version of the program.\n"
                                "Please check if the settings were interpreted correctly."});
    } else {
      EXPECT_TRUE(t.messages.empty());
    }
    EXPECT_EQ(t.splitter, 222);
  }
}

TEST_F(SettingsTest, RefreshingIntervalSelectsTheLastMatchingItemOrImmediately) {
  const struct {
    std::int32_t stored;
    int item;
  } rows[] = {{500, 3}, {1000, 4}, {0, 0}, {300, 0}, {-1, 0}, {100, 1}};
  StoreDesigned();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.stored);
    // A negative delay goes in as its unsigned DWORD, so -1 is stored as 0xFFFFFFFF. It matches no
    // item and selects item 0, just as 300 does.
    Put("RefreshingInterval", DwordValue(static_cast<std::uint32_t>(row.stored)));
    FakeTarget t;
    LoadSettings(t, registry);
    EXPECT_EQ(t.checkedRefresh, row.item);
  }
  // With two items of delay 100, loading picks the later one, index 2.
  FakeTarget twins;
  twins.delays = {0, 100, 100};
  Put("RefreshingInterval", DwordValue(100));
  LoadSettings(twins, registry);
  EXPECT_EQ(twins.checkedRefresh, 2);
  // Storing searches from the last item too, and writes 0 when none is checked.
  twins.checkedRefresh = -1;
  StoreSettings(twins, registry);
  EXPECT_EQ(Stored("RefreshingInterval"), DwordValue(0));
}

// Settings keeps on top as 1, status bar as 2 and word wrap as 16. The values 4 and 8 are ignored
// on load and dropped on the next store, so 30 comes back as 18. 0xFFFFFFEC clears exactly those
// three bits, so it clears all three marks and stores as 0.
TEST_F(SettingsTest, ViewAndConfirmationBits) {
  const struct {
    std::uint32_t settings;
    std::vector<bool> view;  // on top, status bar, word wrap
    std::uint32_t written;
  } rows[] = {{1, {true, false, false}, 1},
              {18, {false, true, true}, 18},
              {2 | 4 | 8 | 16, {false, true, true}, 18},
              {0xFFFFFFEC, {false, false, false}, 0}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.settings);
    StoreDesigned();
    Put("Settings", DwordValue(row.settings));
    FakeTarget t;
    LoadSettings(t, registry);
    EXPECT_EQ(t.applied, row.view);
    StoreSettings(t, registry);
    EXPECT_EQ(Stored("Settings"), DwordValue(row.written));
  }

  Put("Confirmations", DwordValue(0xFFFFFF8C | 1));  // bits 0, 2, 3 and 7 upwards
  FakeTarget t;
  LoadSettings(t, registry);
  // Of the set bits only bit 0, the exit prompt, is known, so the other four prompts load off and
  // the store writes back just 1.
  EXPECT_TRUE(t.checks[CheckItem::ExitPrompt]);
  EXPECT_FALSE(t.checks[CheckItem::SavePrompt]);
  EXPECT_FALSE(t.checks[CheckItem::AddPrompt]);
  EXPECT_FALSE(t.checks[CheckItem::ModifyPrompt]);
  EXPECT_FALSE(t.checks[CheckItem::DeletePrompt]);
  StoreSettings(t, registry);
  EXPECT_EQ(Stored("Confirmations"), DwordValue(1));
  t.checks[CheckItem::AddPrompt] = t.checks[CheckItem::ModifyPrompt] = true;
  t.checks[CheckItem::DeletePrompt] = t.checks[CheckItem::SavePrompt] = true;
  StoreSettings(t, registry);
  // With the save (2), add (16), modify and delete (32 and 64) prompts back on beside exit (1),
  // the total is 115.
  EXPECT_EQ(Stored("Confirmations"), DwordValue(1 + 2 + 16 + 32 + 64));
}

// Each stored placement is moved onto a single screen: the one it overlaps most, or the nearest
// one when it overlaps none. It is then shifted inside that screen, and shrunk to the screen when
// it is larger, unless the window refuses the smaller width.
TEST_F(SettingsTest, PlacementFitsTheScreenItLandsOn) {
  // A primary screen with a task bar below, and a larger one to its right.
  const std::vector<ScreenArea> screens = {{0, 0, 1024, 740}, {1024, 0, 1280, 1024}};
  // Screen areas are left, top, width and height too. The far-right row lands at 1904 = 1024 +
  // 1280 - 400, and the rows below the task bar land at top 440 = 740 - 300.
  const struct {
    const char* what;
    Placement stored;
    std::int32_t minWidth;
    Placement loaded;
  } rows[] = {
      {"fits", {100, 80, 400, 300}, 0, {100, 80, 400, 300}},
      {"fits the second screen", {1500, 100, 600, 500}, 0, {1500, 100, 600, 500}},
      {"mostly on the second screen", {900, 100, 600, 500}, 0, {1024, 100, 600, 500}},
      {"far right, nearest the second", {5000, 10, 400, 300}, 0, {1904, 10, 400, 300}},
      {"far left", {-1000, 10, 400, 300}, 0, {0, 10, 400, 300}},
      {"partly off the left edge", {-100, 10, 400, 300}, 0, {0, 10, 400, 300}},
      {"far below", {10, 5000, 400, 300}, 0, {10, 440, 400, 300}},
      {"under the task bar", {10, 600, 400, 300}, 0, {10, 440, 400, 300}},
      {"larger than the screen", {-2000, -2000, 3000, 2100}, 0, {0, 0, 1024, 740}},
      {"wider than the window may be", {-1000, 10, 400, 300}, 1200, {0, 10, 1200, 300}},
      {"extremes", {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN}, INT32_MIN, {0, 0, INT32_MIN, INT32_MIN}},
  };
  // The key is opened once before the loop, with true as the second argument. Each row then
  // rewrites MainWindow straight into the backing MemoryRegistry and reads it through this open
  // key.
  Registry reg(registry);
  ASSERT_TRUE(reg.OpenKey(kKey, true));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Put("MainWindow", Record(row.stored));
    // Starting from {1, 2, 3, 4} makes any field the load leaves untouched show up in the
    // comparison.
    FakeWindow window({1, 2, 3, 4});
    window.minWidth = row.minWidth;
    ReadPlacement(window, reg, "MainWindow", screens);
    EXPECT_EQ(window.placement, row.loaded);
  }
  // A value shorter than the record sets only the fields it holds.
  Put("MainWindow", {RegType::Binary, Record({7, 8, 0, 0}).data.substr(0, 8)});
  FakeWindow window({1, 2, 300, 400});
  ReadPlacement(window, reg, "MainWindow", screens);
  EXPECT_EQ(window.placement, (Placement{7, 8, 300, 400}));

  // Writing takes no screens, so the placement is stored as it is, negative left included.
  WritePlacement(FakeWindow({-5, 6, 7, 8}), reg, "DeleteWindow");
  EXPECT_EQ(Stored("DeleteWindow"), Record({-5, 6, 7, 8}));
}

// The nine values load in store order, and the first one that fails to read, as in each row below,
// stops the load there. That value and every later one keep the target's designed state.
TEST_F(SettingsTest, ABadValueStopsTheLoadThere) {
  const Placement storedMain{11, 12, 500, 450};
  auto storeChanged = [&] {
    FakeTarget changed;
    changed.main.placement = storedMain;
    changed.del.placement = {21, 22, 310, 320};  // as storedDelete below
    changed.openFile = "/d/x.dic";
    changed.splitter = 99;
    changed.checkedRefresh = 3;
    changed.checks[CheckItem::OnTop] = true;
    changed.checks[CheckItem::ExitPrompt] = true;
    StoreSettings(changed, registry);
  };
  struct Row {
    const char* what;
    std::function<void()> damage;
    // Counted in store order: SaveSettings 1, Version 2, MainWindow 3, DeleteWindow 4,
    // OpenDialogFile 5, Splitter 6, RefreshingInterval 7, Settings 8, Confirmations 9.
    int appliedValues;  // how many of the nine values take effect
    bool autosave;      // the loaded autosave mark
  };
  const Row rows[] = {
      {"only SaveSettings", [&] {
         // Replaces the whole key with one that holds only SaveSettings 0, so only the autosave
         // mark loads, and loads as off.
         registry = MemoryRegistry();
         Put("SaveSettings", DwordValue(0));
       }, 1, false},
      {"Version of another type", [&] { Put("Version", {RegType::Sz, "1"}); }, 1, true},
      {"20-byte DeleteWindow", [&] { Put("DeleteWindow", {RegType::Binary, std::string(20, '\0')}); }, 3, true},
      {"no Splitter", [&] {
         // Rebuilds the key without Splitter by copying every other value into a fresh registry.
         MemoryRegistry copy;
         for (const auto& name : registry.ValueNames(RegRoot::CurrentUser, kKey)) {
           if (name != "Splitter") copy.Put(RegRoot::CurrentUser, kKey, name, *Stored(name));
         }
         registry = copy;
       }, 5, true},
      {"Confirmations too long", [&] { Put("Confirmations", {RegType::Dword, std::string(5, '\0')}); }, 8, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Each row starts from an empty registry, stores the changed values, then damages one of them.
    registry = MemoryRegistry();
    storeChanged();
    row.damage();
    FakeTarget t;
    LoadSettings(t, registry);
    const int n = row.appliedValues;
    EXPECT_EQ(t.checks[CheckItem::Autosave], row.autosave);
    EXPECT_EQ(t.main.placement, n >= 3 ? storedMain : designed.main.placement);
    const Placement storedDelete{21, 22, 310, 320};
    EXPECT_EQ(t.del.placement, n >= 4 ? storedDelete : designed.del.placement);
    EXPECT_EQ(t.openFile, n >= 5 ? "/d/x.dic" : "");
    EXPECT_EQ(t.splitter, n >= 6 ? 99 : 150);
    EXPECT_EQ(t.checkedRefresh, n >= 7 ? 3 : 1);
    EXPECT_EQ(t.checks[CheckItem::OnTop], n >= 8);
    // ApplyViewOptions runs only once Settings, the eighth value, has loaded.
    EXPECT_EQ(t.applied.empty(), n < 8);
    EXPECT_EQ(t.checks[CheckItem::ExitPrompt], n >= 9);
  }
}

// What StoreSettings ends with: "" or its error.
std::string StoreError(SettingsTarget& target, RegistryBackend& registry) {
  try {
    StoreSettings(target, registry);
  } catch (const ERegistryException& e) {
    return e.what();
  }
  return "";
}

// A root that can only be read yields nothing on load, so splitter stays 150 although 5 is stored.
// The store fails on its first write, SaveSettings, whether autosave is on or off, and no stored
// value changes.
TEST_F(SettingsTest, AKeyThatOnlyReadsLoadsNothingAndFailsTheStore) {
  StoreDesigned();
  Put("Splitter", DwordValue(5));
  registry.SetReadOnly(RegRoot::CurrentUser, true);
  LoadSettings(target, registry);
  EXPECT_EQ(target.splitter, 150);
  EXPECT_EQ(StoreError(target, registry), "Failed to set data for 'SaveSettings'");
  target.checks[CheckItem::Autosave] = false;
  EXPECT_EQ(StoreError(target, registry), "Failed to set data for 'SaveSettings'");
  EXPECT_EQ(Stored("SaveSettings"), DwordValue(1));
  EXPECT_EQ(Stored("Splitter"), DwordValue(5));
}

// A write refused at the sixth value still leaves neither the key nor any logged write, so the
// store keeps nothing of the five values before it.
TEST_F(SettingsTest, ARefusedWriteLeavesStoreWithItsErrorAndStoresNothing) {
  registry.RefuseWritesOf("Splitter");
  try {
    StoreSettings(target, registry);
    FAIL() << "no error";
  } catch (const ERegistryException& e) {
    EXPECT_STREQ(e.what(), "Failed to set data for 'Splitter'");
  }
  EXPECT_FALSE(registry.HasKey(RegRoot::CurrentUser, kKey));
  EXPECT_TRUE(registry.WriteLog().empty());
}

// Round trip through hive files that also covers the recent list and the export format, which come
// under none of the nine value names listed in the first-run test.
TEST(SettingsOnHiveFilesTest, WhatIsStoredLoadsBack) {
  TempFolder dir;
  HiveFileRegistry hives(dir.Path("c/Orvandel/user.reg"), dir.Path("x/Orvandel/machine.reg"));
  FakeTarget changed;
  changed.main.placement = {30, 40, 700, 500};
  // Characters Windows-1250 lacks: a file name is kept as it is.
  changed.openFile = "/home/u/\xC4\x8D\xD0\x94\xD0\xBE\xD0\xBC/\xC3\xB8.dic";  // "čДом/ø.dic"
  changed.splitter = 210;
  changed.checkedRefresh = 4;
  changed.recent = {"/home/u/b.dic", changed.openFile, "/a.dic"};
  changed.exportFormat = "ifo";
  // Every mark is flipped, then autosave is forced back on so that the store writes everything.
  for (auto& [item, checked] : changed.checks) checked = !checked;
  changed.checks[CheckItem::Autosave] = true;
  StoreSettings(changed, hives);

  FakeTarget loaded;
  LoadSettings(loaded, hives);
  EXPECT_EQ(loaded.checks, changed.checks);
  EXPECT_EQ(loaded.main.placement, changed.main.placement);
  EXPECT_EQ(loaded.del.placement, changed.del.placement);
  EXPECT_EQ(loaded.openFile, changed.openFile);
  EXPECT_EQ(loaded.splitter, 210);
  EXPECT_EQ(loaded.checkedRefresh, 4);
  EXPECT_EQ(loaded.recent, changed.recent);
  EXPECT_EQ(loaded.exportFormat, "ifo");
  EXPECT_TRUE(loaded.messages.empty());

  // A shorter list later leaves no old entries behind.
  changed.recent = {"/c.dic"};
  StoreSettings(changed, hives);
  // Loading into the same target shows that the load replaces the recent list rather than merging
  // into it.
  LoadSettings(loaded, hives);
  EXPECT_EQ(loaded.recent, changed.recent);
}

// After a first store succeeds, the hive's folder and file are opened to all and one obstacle is
// added. Each obstacle fails the store at its first value, SaveSettings.
TEST(SettingsOnHiveFilesTest, AHiveThatCannotBeWrittenFailsTheStore) {
  struct Row {
    const char* name;
    std::function<void(const std::string& hive)> block;  // makes the hive unwritable
    const char* error;
  };
  const Row rows[] = {
      {"nothing in the way", [](const std::string&) {}, ""},
      {"a file where the folder belongs",
       [](const std::string& hive) {
         std::filesystem::remove_all(std::filesystem::path(hive).parent_path());
         std::ofstream(std::filesystem::path(hive).parent_path()) << "not a folder";
       },
       "Failed to set data for 'SaveSettings'"},
      {"a read-only file", [](const std::string& hive) { ::chmod(hive.c_str(), 0444); },
       "Failed to set data for 'SaveSettings'"},
      {"a read-only folder",
       [](const std::string& hive) { ::chmod(std::filesystem::path(hive).parent_path().c_str(), 0555); },
       "Failed to set data for 'SaveSettings'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TempFolder dir;
    const std::string user = dir.Path("c/Orvandel/user.reg");
    const std::string machine = dir.Path("x/Orvandel/machine.reg");
    {
      HiveFileRegistry hives(user, machine);
      FakeTarget first;
      ASSERT_EQ(StoreError(first, hives), "");
    }
    // Writable by all, then blocked.
    dir.OpenToAll();
    ::chmod(user.c_str(), 0666);
    ::chmod(std::filesystem::path(user).parent_path().c_str(), 0777);
    // In the read-only folder row the file itself stays at 0666, so the folder's mode alone is
    // what fails the store.
    row.block(user);
    // As an ordinary user: the superuser may write where others may not.
    const std::string result = Unprivileged([&] {
      HiveFileRegistry hives(user, machine);
      FakeTarget target;
      target.splitter = 99;
      return StoreError(target, hives);
    });
    EXPECT_EQ(result, row.error);
  }
}

// AddRecentFile returns the new list: the added name goes in front, an earlier copy of it is
// removed, and only the first six entries are kept.
TEST(RecentFilesTest, NewestFirstWithoutRepeatsAndAtMostSix) {
  struct Row {
    const char* name;
    std::vector<std::string> before;
    std::string added;
    std::vector<std::string> after;
  };
  const Row rows[] = {
      {"first", {}, "a", {"a"}},
      {"new in front", {"a", "b"}, "c", {"c", "a", "b"}},
      {"known moves to the front", {"a", "b", "c"}, "c", {"c", "a", "b"}},
      {"oldest drops out", {"1", "2", "3", "4", "5", "6"}, "7", {"7", "1", "2", "3", "4", "5"}},
  };
  for (const Row& row : rows) EXPECT_EQ(AddRecentFile(row.before, row.added), row.after) << row.name;
}

// No window records are written here, yet OpenDialogFile still loads, so absent placement values
// don't stop the load the way an absent Splitter does. Version equals the one stores write, so no
// warning is shown.
TEST(SettingsOnHiveFilesTest, AFileNameStoredByAnEarlierVersionLoadsAsItWas) {
  TempFolder dir;
  const std::string user = dir.Path("c/Orvandel/user.reg");
  HiveFileRegistry hives(user, dir.Path("x/Orvandel/machine.reg"));
  {
    // What the earlier version left: the name passed through Windows-1250.
    Registry reg(hives);
    ASSERT_TRUE(reg.OpenKey(kKey, true));
    reg.WriteBool("SaveSettings", true);
    reg.WriteInteger("Version", 0x01010000);
    reg.WriteString("OpenDialogFile", "/home/u/\xE8" "esk\xFD.dic");
  }
  FakeTarget loaded;
  LoadSettings(loaded, hives);
  // Each single byte of the old form becomes a two-byte UTF-8 sequence, while the ASCII around
  // them passes through unchanged.
  EXPECT_EQ(loaded.openFile, "/home/u/\xC4\x8D" "esk\xC3\xBD.dic");  // "český.dic" in UTF-8
}

}  // namespace
}  // namespace lexarion
