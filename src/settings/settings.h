#pragma once
// The program's options and the placement of its main and delete windows, kept in the key
// "Software\Orvandel\Lexarion" of the current user. The window program implements the two
// small interfaces below on its menus and windows; the rules of loading and storing live here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "registry/registry.h"

namespace lexarion {

inline constexpr const char* kSettingsKey = "Software\\Orvandel\\Lexarion";
inline constexpr std::uint32_t kSettingsVersion = 0x01010000;
// Shown when the stored "Version" is above 0x0101FFFF.
inline constexpr const char* kNewerSettingsMessage =
    "Last time the settings were saved by a newer version of the program.\n"
    "Please check if the settings were interpreted correctly.";

// The check items whose marks are stored.
enum class CheckItem {
  Autosave,       // "Autosave s&ettings"
  OnTop,          // "Always on &top"          "Settings" bit 0
  StatusBar,      // "Show status bar"         "Settings" bit 1
  WordWrap,       // "Word wrap"               "Settings" bit 4
  ExitPrompt,     // "Exit program"            "Confirmations" bit 0
  SavePrompt,     // "Save changes"            "Confirmations" bit 1
  AddPrompt,      // "Add new word"            "Confirmations" bit 4
  ModifyPrompt,   // "First modification"      "Confirmations" bit 5
  DeletePrompt,   // "Delete word(s)"          "Confirmations" bit 6
};

// A window's outer frame in screen pixels, as stored in the 16-byte placement record.
struct Placement {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
  friend bool operator==(const Placement&, const Placement&) = default;
};

// The part of a screen that windows may use (without panels and task bars), in the same
// coordinates as placements.
struct ScreenArea {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};

// A window whose placement is stored.
class PlacedWindow {
 public:
  virtual ~PlacedWindow() = default;
  // The current outer frame (after any adjustment the window made to what was set).
  virtual Placement CurrentPlacement() const = 0;
  // Moves the outer left edge.
  virtual void SetLeft(std::int32_t left) = 0;
  // Moves the outer top edge.
  virtual void SetTop(std::int32_t top) = 0;
  // Sets the outer width; the window may take another (CurrentPlacement tells).
  virtual void SetWidth(std::int32_t width) = 0;
  // Sets the outer height; the window may take another.
  virtual void SetHeight(std::int32_t height) = 0;
};

// The main window's side of the settings. Texts are Windows-1250 bytes, but for the file name.
class SettingsTarget {
 public:
  virtual ~SettingsTarget() = default;
  // Whether the menu item is checked.
  virtual bool IsChecked(CheckItem item) const = 0;
  // Checks or unchecks the menu item (no other effect).
  virtual void SetChecked(CheckItem item, bool checked) = 0;
  // Applies the marks of OnTop, StatusBar and WordWrap to the window, as the view commands do.
  virtual void ApplyViewOptions() = 0;
  // Number of items of the "Refreshing interval" submenu; item 0 is "Refresh &immediately".
  virtual int RefreshItemCount() const = 0;
  // The delay in milliseconds of refresh item `index`, in menu order.
  virtual std::int32_t RefreshItemDelay(int index) const = 0;
  // Whether refresh item `index` is checked.
  virtual bool IsRefreshItemChecked(int index) const = 0;
  // SetRefresh with refresh item `index`: checks it and sets the timer's delay.
  virtual void SetRefresh(int index) = 0;
  // The file name of the Open dialog, in UTF-8: a path keeps every character.
  virtual std::string OpenDialogFileName() const = 0;
  // Sets the file name of the Open dialog (UTF-8).
  virtual void SetOpenDialogFileName(const std::string& fileName) = 0;
  // The width in pixels of the left-hand panel (the word list).
  virtual std::int32_t SplitterWidth() const = 0;
  // Sets the width of the left-hand panel.
  virtual void SetSplitterWidth(std::int32_t width) = 0;
  // The main window.
  virtual PlacedWindow& MainWindow() = 0;
  // The delete words window.
  virtual PlacedWindow& DeleteWindow() = 0;
  // The usable areas of the screens, the primary one first.
  virtual std::vector<ScreenArea> ScreenAreas() const = 0;
  // Shows an information message box with an OK button; returns when it is closed.
  virtual void ShowInformation(const std::string& text) = 0;
  // Dictionary -> Recent files, newest first (UTF-8 paths).
  virtual std::vector<std::string> RecentFiles() const = 0;
  virtual void SetRecentFiles(std::vector<std::string> files) = 0;
  // The format Dictionary -> Export... offers first, named by its extension ("tsv", "ifo"...).
  virtual std::string ExportFormat() const = 0;
  // Sets it; an extension of no export format is ignored.
  virtual void SetExportFormat(const std::string& suffix) = 0;
};

// The export format offered when none is stored.
inline constexpr const char* kDefaultExportFormat = "tsv";

// How many recent files are kept, and the values they are kept in ("RecentFile1" newest).
inline constexpr std::size_t kMaxRecentFiles = 6;
std::string RecentFileValueName(std::size_t index);

// `file` first, then the others without it, at most kMaxRecentFiles.
std::vector<std::string> AddRecentFile(std::vector<std::string> files, const std::string& file);

// Reads the key (if it opens for reading and writing) into the target. A registry error stops
// the load at that value and is swallowed; other errors pass through.
void LoadSettings(SettingsTarget& target, RegistryBackend& registry);

// Writes the target into the key: everything with autosave on (creating the key), only
// "SaveSettings" with autosave off and the key present, nothing otherwise. The values go
// in one change of the registry, stored whole or not at all.
// Throws ERegistryException ("Failed to set data for '%s'") when the change is refused or the
// key cannot be opened for writing.
void StoreSettings(SettingsTarget& target, RegistryBackend& registry);

// Applies the 16-byte placement value `name` of the open key to the window, fitted into the
// screen it lands on (FitPlacement). Fields the value does not hold keep the window's current
// ones.
void ReadPlacement(PlacedWindow& window, Registry& registry, const std::string& name,
                   const std::vector<ScreenArea>& screens);

// The frame moved, and shrunk where it is larger, into the area of the screen it lands on: the
// one it overlaps most, else the nearest one. A frame that fits is kept as it is.
Placement FitPlacement(const Placement& frame, const std::vector<ScreenArea>& screens);

// Writes the window's outer frame as the 16-byte placement value `name`.
void WritePlacement(const PlacedWindow& window, Registry& registry, const std::string& name);

// The "Settings" and "Confirmations" bit sets of the target's marks.
std::uint32_t ViewOptionBits(const SettingsTarget& target);
std::uint32_t ConfirmationBits(const SettingsTarget& target);

}  // namespace lexarion
