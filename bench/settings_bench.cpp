// Start-up and closing on a settings file at the size cap: the settings load and the maker
// block at start, the settings store at closing, each on a fresh registry as a new run has.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "about/maker_info.h"
#include "registry/hive_file.h"
#include "settings/settings.h"

namespace lexarion {
namespace {

// Holds a window's placement in memory, starting at left 100, top 80, 600 wide and 400 high; each
// setter changes one field of it.
struct Window final : PlacedWindow {
  Placement placement{100, 80, 600, 400};
  Placement CurrentPlacement() const override { return placement; }
  void SetLeft(std::int32_t v) override { placement.Left = v; }
  void SetTop(std::int32_t v) override { placement.Top = v; }
  void SetWidth(std::int32_t v) override { placement.Width = v; }
  void SetHeight(std::int32_t v) override { placement.Height = v; }
};

// Gives the settings fixed answers and keeps only the check marks, the refresh choice, the
// splitter width and the two windows' placements; the other setters drop what they are given.
struct Target final : SettingsTarget {
  // An item never set reads as checked, so a fresh target answers true for every item until
  // SetChecked stores one.
  bool IsChecked(CheckItem item) const override { return checks.count(item) ? checks.at(item) : true; }
  void SetChecked(CheckItem item, bool checked) override { checks[item] = checked; }
  void ApplyViewOptions() override {}
  int RefreshItemCount() const override { return 5; }
  // Item i waits i * 100, so item 1, the one a fresh target has checked, gives 100 of five items 0
  // to 4.
  std::int32_t RefreshItemDelay(int i) const override { return i * 100; }
  bool IsRefreshItemChecked(int i) const override { return i == refresh; }
  void SetRefresh(int i) override { refresh = i; }
  std::string OpenDialogFileName() const override { return "/home/u/words.dic"; }
  void SetOpenDialogFileName(const std::string&) override {}
  std::int32_t SplitterWidth() const override { return splitter; }
  void SetSplitterWidth(std::int32_t width) override { splitter = width; }
  PlacedWindow& MainWindow() override { return main; }
  PlacedWindow& DeleteWindow() override { return del; }
  std::vector<ScreenArea> ScreenAreas() const override { return {{0, 0, 1920, 1050}}; }
  void ShowInformation(const std::string&) override {}
  std::vector<std::string> RecentFiles() const override { return {"/home/u/words.dic"}; }
  void SetRecentFiles(std::vector<std::string>) override {}
  std::string ExportFormat() const override { return "tsv"; }
  void SetExportFormat(const std::string&) override {}

  std::map<CheckItem, bool> checks;
  int refresh = 1;
  std::int32_t splitter = 150;
  Window main;
  Window del;
};

// A settings folder whose user hive holds, besides this program's key, other programs' keys
// up to `bytes`: many keys of a few values, and one key of very many values.
class SettingsFolder {
 public:
  // Writes the user hive as registry-export text of about `bytes` bytes, then lets the settings
  // code add this program's own keys to it.
  explicit SettingsFolder(std::size_t bytes) {
    char pattern[] = "/tmp/lexarion-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directories(root_ + "/c/Orvandel");
    std::string text = "Windows Registry Editor Version 5.00\n\n";
    text += "[HKEY_CURRENT_USER\\Software\\Many]\n";
    // One key of values until the text reaches a quarter of `bytes`: for 2,048 that is 512.
    for (int i = 0; text.size() < bytes / 4; ++i) {
      text += "\"value " + std::to_string(i) + "\"=\"some text of a setting\"\n";
    }
    text += "\n";
    // Each vendor block is about 315 bytes (a 44-byte key line, six 41-byte options, a 25-byte
    // dword and a blank line), under the 400 kept free, so the text stays below `bytes`.
    for (int k = 0; text.size() + 400 < bytes; ++k) {
      text += "[HKEY_CURRENT_USER\\Software\\Vendor" + std::to_string(k) + "\\Program]\n";
      for (int v = 0; v < 6; ++v) {
        text += "\"Option" + std::to_string(v) + "\"=\"a typical value of an option\"\n";
      }
      text += "\"Window\"=dword:00000010\n\n";
    }
    // Written before the registry is opened, so the registry reads this text.
    std::ofstream(UserHive(), std::ios::binary) << text;
    // A run before this one left the settings and the maker key.
    HiveFileRegistry hives(UserHive(), MachineHive());
    Target target;
    StoreSettings(target, hives);
    BuildMakerBox(hives, 88, kValidater, 40000.0, [](double) { return std::string("date"); });
  }
  ~SettingsFolder() { std::filesystem::remove_all(root_); }
  std::string UserHive() const { return root_ + "/c/Orvandel/user.reg"; }
  // Only the user hive's folder is created; nothing here makes the "x" folder.
  std::string MachineHive() const { return root_ + "/x/Orvandel/machine.reg"; }

 private:
  std::string root_;
};

// range(0) is the size in bytes the user hive is built to.
std::size_t BytesOf(const benchmark::State& state) { return static_cast<std::size_t>(state.range(0)); }

void BM_StartUp(benchmark::State& state) {
  const SettingsFolder folder(BytesOf(state));
  for (auto _ : state) {
    HiveFileRegistry hives(folder.UserHive(), folder.MachineHive());
    Target target;
    // The maker block is built before the settings are loaded; DoNotOptimize keeps the block and
    // the loaded splitter width from being thrown away.
    const MakerBoxContent box =
        BuildMakerBox(hives, 88, kValidater, 40000.0, [](double) { return std::string("date"); });
    LoadSettings(target, hives);
    benchmark::DoNotOptimize(box);
    benchmark::DoNotOptimize(target.splitter);
  }
  // The file's size after the runs, in MiB: 2,048 bytes gives about 0.002.
  state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(folder.UserHive())) / (1 << 20);
}

void BM_Closing(benchmark::State& state) {
  const SettingsFolder folder(BytesOf(state));
  // Starts at the target's own splitter width of 150, so the first iteration stores 151 and each
  // one after it stores a width one larger.
  std::int32_t splitter = 150;
  for (auto _ : state) {
    HiveFileRegistry hives(folder.UserHive(), folder.MachineHive());
    Target target;
    target.splitter = ++splitter;  // something changed, so the file is written
    StoreSettings(target, hives);
  }
}

// Two sizes: 2 << 10 is 2,048 bytes, and the other is 64 << 10 (65,536) bytes under
// HiveFileRegistry::kMaxHiveBytes.
BENCHMARK(BM_StartUp)->Arg(2 << 10)->Arg(HiveFileRegistry::kMaxHiveBytes - (64 << 10))->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Closing)->Arg(2 << 10)->Arg(HiveFileRegistry::kMaxHiveBytes - (64 << 10))->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lexarion

