#pragma once
// The maker contact block of the About window as plain values: which labels the "Author" box
// holds, what they show, how the shared key "\Software\Orvandel" of the local machine is read
// and kept up to date, and the width arithmetic. The About window turns the result into widgets.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "registry/registry.h"

namespace lexarion {

// Dates are date-time numbers: days since 30 December 1899, the fraction being the time of day.
struct CivilDate {
  int year = 0;
  int month = 0;  // 1..12
  int day = 0;    // 1..31
  friend bool operator==(const CivilDate&, const CivilDate&) = default;
};
// The date-time number of midnight of that day (proleptic Gregorian calendar).
double DateFromYmd(int year, int month, int day);
// The day a date-time number falls on; nothing when it is not finite or outside years 1..9999.
std::optional<CivilDate> YmdFromDate(double date);

// The date of the contact texts built into the program: 1 November 2003 (37926.0).
double BuiltInValidation();

inline constexpr const char* kMakerKey = "\\Software\\Orvandel";
inline constexpr const char* kMakerName = "Orvandel";
inline constexpr const char* kBuiltInHomepage = "www.orvandel.example";
inline constexpr const char* kBuiltInPersonalEmail = "home@orvandel.example";
inline constexpr const char* kBuiltInWorkEmail = "office@orvandel.example";
inline constexpr const char* kValidater = "Lexarion 1.2";

// Geometry of the box and its labels, in pixels relative to the box.
inline constexpr const char* kMakerBoxCaption = "Author";
inline constexpr int kMakerBoxLeft = 24;
inline constexpr int kMakerBoxTop = 88;  // as FormCreate builds it
inline constexpr int kMakerBoxWidth = 256;
inline constexpr int kMakerBoxHeight = 156;
inline constexpr int kCaptionLabelLeft = 8;
inline constexpr int kCaptionLabelWidth = 88;  // text aligned to the right
inline constexpr int kValueLabelLeft = 112;   // sized to its text

enum class ColorRole {
  Black,      // black
  Highlight,  // the system's colour for selected items
  GrayText,   // the system's colour for unavailable text
};

// One label of the box. Texts are Windows-1250 bytes, shown as plain text.
struct InfoLabel {
  bool valueColumn = false;  // true: value label at kValueLabelLeft; false: caption label
  int top = 0;
  std::string text;
  ColorRole color = ColorRole::Black;
  bool widensBox = false;  // FitInfoLabel runs on it
  friend bool operator==(const InfoLabel&, const InfoLabel&) = default;
};

// Indices into MakerBoxContent::labels of the value labels the registry can change.
inline constexpr int kHomepageLabel = 2;
inline constexpr int kPersonalEmailLabel = 4;
inline constexpr int kWorkEmailLabel = 6;
inline constexpr int kValidationLabel = 8;
inline constexpr int kValidaterLabel = 10;

struct MakerBoxContent {
  int top = kMakerBoxTop;
  // The eleven labels in creation order, caption before value in each row.
  std::vector<InfoLabel> labels;
  // The stored date, 0 when the key did not open (or the building ended before reading it).
  double storedValidation = 0.0;
  // False when a registry error ended the building: the box is then not placed at all.
  bool placed = true;
  // The registry error's message when `placed` is false.
  std::string error;
};

// Formats a date-time number in the user's short date format (Windows-1250 text). It may be
// given any stored number, also one YmdFromDate rejects.
using ShortDateFormatter = std::function<std::string(double)>;

// Builds the block: the labels with the built-in texts, `today` and `validater`, then the
// registry step on HKEY_LOCAL_MACHINE (read "\Software\Orvandel"; newer stored texts replace
// the built-in ones; older ones are overwritten with the built-in texts, in one change with the
// key when it is absent). A key without "validation" counts as absent, and of its values only
// the missing ones are written. A registry error ends the building with placed = false; other
// errors pass through.
MakerBoxContent BuildMakerBox(RegistryBackend& registry, int top, const std::string& validater,
                              double today, const ShortDateFormatter& shortDate);

// The box width after fitting a value label: the larger of the width and the label's
// left + width + 8.
int FitInfoLabel(int boxWidth, int labelLeft, int labelWidth);

struct MakerBoxLayout {
  int boxLeft = kMakerBoxLeft;
  int boxTop = kMakerBoxTop;
  int boxWidth = kMakerBoxWidth;
  int boxHeight = kMakerBoxHeight;
  int clientWidth = 0;         // the window's new client width
  int heightGrowth = 0;        // added to the window's height: box height + 16
};

// The box and window sizes once the box is complete. `labelWidths` holds the measured text
// width of each label of `content` (same order); only labels with widensBox count.
MakerBoxLayout LayoutMakerBox(const MakerBoxContent& content, const std::vector<int>& labelWidths,
                              int clientWidth);

}  // namespace lexarion
