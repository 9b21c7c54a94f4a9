#include "settings/settings.h"

#include <algorithm>
#include <limits>

namespace lexarion {
namespace {

constexpr std::int32_t kMinimumVisible = 48;  // pixels of a window kept on the screen

struct Bit {
  CheckItem item;
  std::uint32_t mask;
};
constexpr Bit kViewBits[] = {
    {CheckItem::MOnTop, 1}, {CheckItem::MStatusBar, 2}, {CheckItem::MWordWrap, 16}};
// In the order loading applies them.
constexpr Bit kConfirmationBits[] = {{CheckItem::MAddPrompt, 16},
                                     {CheckItem::MModifyPrompt, 32},
                                     {CheckItem::MDeletePrompt, 64},
                                     {CheckItem::MSavePrompt, 2},
                                     {CheckItem::MExitPrompt, 1}};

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

std::int32_t Clamp32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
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

}  // namespace

std::uint32_t ViewOptionBits(const SettingsTarget& target) { return BitsOf(target, kViewBits); }

std::uint32_t ConfirmationBits(const SettingsTarget& target) {
  return BitsOf(target, kConfirmationBits);
}

void ReadPlacement(PlacedWindow& window, TRegistry& registry, const std::string& name,
                   ScreenSize screen) {
  // A value shorter than the record (or absent) leaves the window's own fields in place.
  unsigned char record[kPlacementRecordSize];
  PutPlacement(record, window.CurrentPlacement());
  registry.ReadBinaryData(name, record, sizeof record);
  const std::int32_t left = GetLe32(record);
  const std::int32_t top = GetLe32(record + 4);

  window.SetLeft(std::min<std::int64_t>(left, std::int64_t{screen.Width} - kMinimumVisible));
  window.SetTop(Clamp32(std::min<std::int64_t>(top, std::int64_t{screen.Height} - kMinimumVisible)));
  window.SetWidth(GetLe32(record + 8));
  Placement now = window.CurrentPlacement();
  if (std::int64_t{now.Left} + now.Width < kMinimumVisible) {
    window.SetLeft(Clamp32(std::int64_t{kMinimumVisible} - now.Width));
  }
  window.SetHeight(GetLe32(record + 12));
  now = window.CurrentPlacement();
  if (std::int64_t{now.Top} + now.Height < kMinimumVisible) {
    window.SetTop(Clamp32(std::int64_t{kMinimumVisible} - now.Height));
  }
}

void WritePlacement(const PlacedWindow& window, TRegistry& registry, const std::string& name) {
  unsigned char record[kPlacementRecordSize];
  PutPlacement(record, window.CurrentPlacement());
  registry.WriteBinaryData(name, record, sizeof record);
}

void LoadSettings(SettingsTarget& target, RegistryBackend& backend) {
  TRegistry registry(backend);
  if (!registry.OpenKey(kSettingsKey, false)) return;
  try {
    target.SetChecked(CheckItem::MAutosave, registry.ReadBool("SaveSettings"));
    const auto version = static_cast<std::uint32_t>(registry.ReadInteger("Version"));
    if ((version >> 16) > 0x0101) target.ShowInformation(kNewerSettingsMessage);
    const ScreenSize screen = target.PrimaryScreenSize();
    ReadPlacement(target.MainWindow(), registry, "MainWindow", screen);
    ReadPlacement(target.DeleteWindow(), registry, "DeleteWindow", screen);
    target.SetOpenDialogFileName(registry.ReadString("OpenDialogFile"));
    target.SetSplitterWidth(registry.ReadInteger("Splitter"));

    const std::int32_t interval = registry.ReadInteger("RefreshingInterval");
    int item = 0;  // M00 when no item has that delay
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
}

void StoreSettings(SettingsTarget& target, RegistryBackend& backend) {
  TRegistry registry(backend);
  const bool autosave = target.IsChecked(CheckItem::MAutosave);
  if (!autosave && !registry.KeyExists(kSettingsKey)) return;
  if (!registry.OpenKey(kSettingsKey, true)) return;
  registry.WriteBool("SaveSettings", autosave);
  if (!autosave) return;

  registry.WriteInteger("Version", static_cast<std::int32_t>(kSettingsVersion));
  WritePlacement(target.MainWindow(), registry, "MainWindow");
  WritePlacement(target.DeleteWindow(), registry, "DeleteWindow");
  registry.WriteString("OpenDialogFile", target.OpenDialogFileName());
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
}

}  // namespace lexarion
