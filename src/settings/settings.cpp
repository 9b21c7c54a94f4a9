#include "settings/settings.h"

#include <algorithm>

namespace lexarion {
namespace {

struct Bit {
  CheckItem item;
  std::uint32_t mask;
};
constexpr Bit kViewBits[] = {
    {CheckItem::OnTop, 1}, {CheckItem::StatusBar, 2}, {CheckItem::WordWrap, 16}};
// In the order loading applies them.
constexpr Bit kConfirmationBits[] = {{CheckItem::AddPrompt, 16},
                                     {CheckItem::ModifyPrompt, 32},
                                     {CheckItem::DeletePrompt, 64},
                                     {CheckItem::SavePrompt, 2},
                                     {CheckItem::ExitPrompt, 1}};

template <std::size_t N>
std::uint32_t BitsOf(const SettingsTarget& target, const Bit (&bits)[N]) {
  std::uint32_t value = 0;
  for (const Bit& bit : bits) {
    if (target.IsChecked(bit.item)) value |= bit.mask;
  }
  return value;
}

template <std::size_t N>
void ApplyBits(SettingsTarget& target, std::uint32_t value, const Bit (&bits)[N]) {
  for (const Bit& bit : bits) target.SetChecked(bit.item, (value & bit.mask) != 0);
}

void PutLe32(unsigned char* out, std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xFF);
}

std::int32_t GetLe32(const unsigned char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

// The stored placement record: Left, Top, Width, Height as little-endian 32-bit integers.
constexpr std::size_t kPlacementRecordSize = 16;

void PutPlacement(unsigned char* record, const Placement& p) {
  PutLe32(record, p.Left);
  PutLe32(record + 4, p.Top);
  PutLe32(record + 8, p.Width);
  PutLe32(record + 12, p.Height);
}

Placement GetPlacement(const unsigned char* record) {
  return {GetLe32(record), GetLe32(record + 4), GetLe32(record + 8), GetLe32(record + 12)};
}

// Pixels between two spans along one axis; 0 when they meet.
std::int64_t Gap(std::int64_t start, std::int64_t size, std::int64_t otherStart, std::int64_t otherSize) {
  return std::max<std::int64_t>({0, otherStart - (start + size), start - (otherStart + otherSize)});
}

std::int64_t Overlap(std::int64_t start, std::int64_t size, std::int64_t otherStart, std::int64_t otherSize) {
  return std::max<std::int64_t>(0, std::min(start + size, otherStart + otherSize) - std::max(start, otherStart));
}

const ScreenArea& LandingArea(const Placement& frame, const std::vector<ScreenArea>& screens) {
  const std::int64_t w = std::max(frame.Width, 0);
  const std::int64_t h = std::max(frame.Height, 0);
  const ScreenArea* best = &screens.front();
  std::int64_t bestOverlap = -1;
  std::int64_t bestGap = 0;
  for (const ScreenArea& area : screens) {
    const std::int64_t overlap = Overlap(frame.Left, w, area.Left, area.Width) *
                                 Overlap(frame.Top, h, area.Top, area.Height);
    const std::int64_t gap =
        Gap(frame.Left, w, area.Left, area.Width) + Gap(frame.Top, h, area.Top, area.Height);
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      best = &area;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return *best;
}

// The position along one axis that keeps `size` pixels inside the span, or its start when
// they do not fit.
std::int32_t PlaceInside(std::int32_t position, std::int32_t size, std::int32_t start, std::int32_t extent) {
  const std::int64_t last = std::int64_t{start} + extent - std::max(size, 0);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, start, std::max<std::int64_t>(start, last)));
}

}  // namespace

std::uint32_t ViewOptionBits(const SettingsTarget& target) { return BitsOf(target, kViewBits); }

std::uint32_t ConfirmationBits(const SettingsTarget& target) {
  return BitsOf(target, kConfirmationBits);
}

Placement FitPlacement(const Placement& frame, const std::vector<ScreenArea>& screens) {
  if (screens.empty()) return frame;
  const ScreenArea& area = LandingArea(frame, screens);
  Placement fitted = frame;
  fitted.Width = std::min(frame.Width, area.Width);
  fitted.Height = std::min(frame.Height, area.Height);
  fitted.Left = PlaceInside(frame.Left, fitted.Width, area.Left, area.Width);
  fitted.Top = PlaceInside(frame.Top, fitted.Height, area.Top, area.Height);
  return fitted;
}

void ReadPlacement(PlacedWindow& window, Registry& registry, const std::string& name,
                   const std::vector<ScreenArea>& screens) {
  // A value shorter than the record (or absent) leaves the window's own fields in place.
  unsigned char record[kPlacementRecordSize];
  PutPlacement(record, window.CurrentPlacement());
  registry.ReadBinaryData(name, record, sizeof record);
  const Placement stored = GetPlacement(record);

  // The size first: the window may take another one, and the position fits what it took.
  const Placement sized = FitPlacement(stored, screens);
  window.SetWidth(sized.Width);
  window.SetHeight(sized.Height);
  const Placement now = window.CurrentPlacement();
  const Placement placed = FitPlacement({stored.Left, stored.Top, now.Width, now.Height}, screens);
  window.SetLeft(placed.Left);
  window.SetTop(placed.Top);
}

void WritePlacement(const PlacedWindow& window, Registry& registry, const std::string& name) {
  unsigned char record[kPlacementRecordSize];
  PutPlacement(record, window.CurrentPlacement());
  registry.WriteBinaryData(name, record, sizeof record);
}

std::string RecentFileValueName(std::size_t index) { return "RecentFile" + std::to_string(index + 1); }

std::vector<std::string> AddRecentFile(std::vector<std::string> files, const std::string& file) {
  std::erase(files, file);
  files.insert(files.begin(), file);
  if (files.size() > kMaxRecentFiles) files.resize(kMaxRecentFiles);
  return files;
}

namespace {

// Later than the other values, which older versions wrote, and on its own: a bad value above
// does not lose the list.
void LoadRecentFiles(SettingsTarget& target, Registry& registry) {
  try {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
      std::string file = registry.ReadString(RecentFileValueName(i), TextForm::Utf8);
      if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) files.push_back(std::move(file));
    }
    target.SetRecentFiles(std::move(files));
  } catch (const ERegistryException&) {
  }
}

// Later values still, each on its own.
void LoadExportFormat(SettingsTarget& target, Registry& registry) {
  try {
    const std::string format = registry.ReadString("ExportFormat", TextForm::Utf8);
    if (!format.empty()) target.SetExportFormat(format);
  } catch (const ERegistryException&) {
  }
}

}  // namespace

void LoadSettings(SettingsTarget& target, RegistryBackend& backend) {
  Registry registry(backend);
  if (!registry.OpenKey(kSettingsKey, false)) return;
  try {
    target.SetChecked(CheckItem::Autosave, registry.ReadBool("SaveSettings"));
    const auto version = static_cast<std::uint32_t>(registry.ReadInteger("Version"));
    if ((version >> 16) > 0x0101) target.ShowInformation(kNewerSettingsMessage);
    const std::vector<ScreenArea> screens = target.ScreenAreas();
    ReadPlacement(target.MainWindow(), registry, "MainWindow", screens);
    ReadPlacement(target.DeleteWindow(), registry, "DeleteWindow", screens);
    // Earlier versions stored it through Windows-1250; the file holds that text in UTF-8 too.
    target.SetOpenDialogFileName(registry.ReadString("OpenDialogFile", TextForm::Utf8));
    target.SetSplitterWidth(registry.ReadInteger("Splitter"));

    const std::int32_t interval = registry.ReadInteger("RefreshingInterval");
    int item = 0;  // "Refresh &immediately" when no item has that delay
    for (int i = target.RefreshItemCount() - 1; i >= 0; --i) {
      if (target.RefreshItemDelay(i) == interval) {
        item = i;
        break;
      }
    }
    if (target.RefreshItemCount() > 0) target.SetRefresh(item);

    ApplyBits(target, static_cast<std::uint32_t>(registry.ReadInteger("Settings")), kViewBits);
    target.ApplyViewOptions();
    ApplyBits(target, static_cast<std::uint32_t>(registry.ReadInteger("Confirmations")),
              kConfirmationBits);
  } catch (const ERegistryException&) {
    // Loading stops at the first bad value; what was applied before it stays.
  }
  LoadRecentFiles(target, registry);
  LoadExportFormat(target, registry);
}

void StoreSettings(SettingsTarget& target, RegistryBackend& backend) {
  Registry registry(backend);
  const bool autosave = target.IsChecked(CheckItem::Autosave);
  if (!autosave && !registry.KeyExists(kSettingsKey)) return;
  // One change for all values: a registry that cannot take it is waited for and reported once.
  RegistryUpdate update(registry);
  // A key that cannot be opened for writing (a read-only file or folder) fails as a refused
  // change does.
  if (!registry.OpenKey(kSettingsKey, true)) throw ERegistryException("Failed to set data for 'SaveSettings'");
  registry.WriteBool("SaveSettings", autosave);
  if (!autosave) {
    update.Commit();
    return;
  }

  registry.WriteInteger("Version", static_cast<std::int32_t>(kSettingsVersion));
  WritePlacement(target.MainWindow(), registry, "MainWindow");
  WritePlacement(target.DeleteWindow(), registry, "DeleteWindow");
  registry.WriteString("OpenDialogFile", target.OpenDialogFileName(), TextForm::Utf8);
  registry.WriteInteger("Splitter", target.SplitterWidth());
  std::int32_t interval = 0;
  for (int i = target.RefreshItemCount() - 1; i >= 0; --i) {
    if (target.IsRefreshItemChecked(i)) {
      interval = target.RefreshItemDelay(i);
      break;
    }
  }
  registry.WriteInteger("RefreshingInterval", interval);
  registry.WriteInteger("Settings", static_cast<std::int32_t>(ViewOptionBits(target)));
  registry.WriteInteger("Confirmations", static_cast<std::int32_t>(ConfirmationBits(target)));
  const std::vector<std::string> recent = target.RecentFiles();
  for (std::size_t i = 0; i < kMaxRecentFiles; ++i) {
    const std::string name = RecentFileValueName(i);
    // Slots left over from a longer list are emptied; absent ones stay absent.
    if (i < recent.size() || registry.ValueExists(name)) {
      registry.WriteString(name, i < recent.size() ? recent[i] : std::string(), TextForm::Utf8);
    }
  }
  // Like the recent files, kept only once it says something: until then the key holds what
  // earlier versions wrote.
  const std::string exportFormat = target.ExportFormat();
  if (exportFormat != kDefaultExportFormat || registry.ValueExists("ExportFormat")) {
    registry.WriteString("ExportFormat", exportFormat, TextForm::Utf8);
  }
  update.Commit();
}

}  // namespace lexarion
