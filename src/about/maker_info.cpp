/*
 * Converts between calendar days and date-time numbers, builds the maker box's labels from
 * built-in texts and the registry, and sizes the box. BuildMakerBox first lays down all eleven
 * labels with the built-in texts. It then reads the key, letting newer stored texts override those
 * labels or writing the built-in ones back. LayoutMakerBox takes that content and the measured
 * text widths to size the box and the window. Both date functions count years from March, so a
 * leap day is the last day of its year.
 */
#include "about/maker_info.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace lexarion {
namespace {

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // January and February belong to the previous March-based year; 1 January 1970 gives y 1969, era
  // 4, yoe 369, doy 306, doe 135080, and 4·146097 + 135080 − 719468 = 0.
  y -= m <= 2;
  // Floor division by 400 for negative years too: y −1 gives era −1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

CivilDate CivilFromDays(std::int64_t z) {
  z += 719468;
  // The inverse shifts to the same March-based count and splits it into 400-year eras of 146097
  // days, floored for negative counts. Year, day of year and month follow from the day within the
  // era.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
  return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

constexpr std::int64_t kEpochOffset = 25569;  // days from 30 Dec 1899 to 1 Jan 1970

// Narrows a 64-bit sum to int, saturating at int's limits instead of wrapping.
int ClampInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

double DateFromYmd(int year, int month, int day) {
  return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                           static_cast<unsigned>(day)) +
                             kEpochOffset);
}

std::optional<CivilDate> YmdFromDate(double date) {
  // The bounds are computed once. Checking them before the cast keeps the conversion to a 64-bit
  // integer in range.
  static const double kFirst = DateFromYmd(1, 1, 1);
  static const double kLast = DateFromYmd(9999, 12, 31);
  if (!std::isfinite(date)) return std::nullopt;
  // The whole part is the day, also for dates before 30 December 1899.
  const double day = std::trunc(date);
  if (day < kFirst || day > kLast) return std::nullopt;
  return CivilFromDays(static_cast<std::int64_t>(day) - kEpochOffset);
}

double BuiltInValidation() {
  static const double date = DateFromYmd(2003, 11, 1);
  return date;
}

MakerBoxContent BuildMakerBox(RegistryBackend& backend, int top, const std::string& validater,
                              double today, const ShortDateFormatter& shortDate) {
  MakerBoxContent box;
  box.top = top;
  // Each call appends one label, so the order of the calls below fixes the indices kHomepageLabel
  // through kValidaterLabel (2, 4, 6, 8, 10).
  auto add = [&box](bool value, int labelTop, std::string text, ColorRole color, bool widens) {
    box.labels.push_back({value, labelTop, std::move(text), color, widens});
  };
  add(true, 24, kMakerName, ColorRole::Black, false);
  add(false, 48, "homepage:", ColorRole::Black, false);
  add(true, 48, kBuiltInHomepage, ColorRole::Highlight, true);
  add(false, 64, "e-mail (personal):", ColorRole::Black, false);
  add(true, 64, kBuiltInPersonalEmail, ColorRole::Highlight, true);
  add(false, 80, "e-mail (work):", ColorRole::Black, false);
  add(true, 80, kBuiltInWorkEmail, ColorRole::Highlight, true);
  add(false, 112, "validation:", ColorRole::GrayText, false);
  add(true, 112, shortDate(today), ColorRole::GrayText, true);
  add(false, 128, "updated by:", ColorRole::GrayText, false);
  add(true, 128, validater, ColorRole::GrayText, true);

  Registry registry(backend);
  registry.SetRootKey(RegRoot::LocalMachine);
  try {
    // A key without "validation" is one that another start is writing or left unfinished: it
    // counts as not yet created, and the values it lacks are written beside those it has.
    const bool created = registry.OpenKey(kMakerKey, false) && registry.ValueExists("validation");
    if (created) {
      box.storedValidation = registry.ReadFloat("validation");
      // Stored contact texts replace the built-in ones only when their date is strictly newer.
      // With an equal date the built-in texts stay, while the validation date and updater below
      // are always shown from the key.
      if (box.storedValidation > BuiltInValidation()) {
        box.labels[kHomepageLabel].text = registry.ReadString("homepage");
        box.labels[kPersonalEmailLabel].text = registry.ReadString("e-mail personal");
        box.labels[kWorkEmailLabel].text = registry.ReadString("e-mail work");
      }
      box.labels[kValidationLabel].text = shortDate(box.storedValidation);
      box.labels[kValidaterLabel].text = registry.ReadString("validater");
    } else {
      // Zero lies below the built-in date, so a key that counts as absent always leads to the
      // write below.
      box.storedValidation = 0.0;
    }
    // Writes when the stored date is older, for example 37000 against 37926; an equal stored date
    // writes nothing.
    if (BuiltInValidation() > box.storedValidation) {
      // The key and its values in one change, so that no start ever finds one without the other.
      RegistryUpdate update(registry, !created);
      if (registry.OpenKey(kMakerKey, true)) {
        registry.WriteString("homepage", kBuiltInHomepage);
        registry.WriteString("e-mail personal", kBuiltInPersonalEmail);
        registry.WriteString("e-mail work", kBuiltInWorkEmail);
        registry.WriteFloat("validation", BuiltInValidation());
        registry.WriteString("validater", validater);
        update.Commit();
      }
    }
  } catch (const ERegistryException& error) {
    // Labels already built stay in the box, including texts already read from the key. Only
    // ERegistryException is caught; other exceptions leave the function.
    box.placed = false;
    box.error = error.what();
  }
  return box;
}

int FitInfoLabel(int boxWidth, int labelLeft, int labelWidth) {
  // The sum is taken in 64 bits and clamped, so large widths saturate rather than overflow. For
  // example, width 256, left 112 and text 150 give max(256, 270) = 270.
  return ClampInt(std::max<std::int64_t>(boxWidth, std::int64_t{labelLeft} + labelWidth + 8));
}

MakerBoxLayout LayoutMakerBox(const MakerBoxContent& content, const std::vector<int>& labelWidths,
                              int clientWidth) {
  MakerBoxLayout layout;
  layout.boxTop = content.top;
  // Stops at the shorter of the two vectors, so labels without a measured width take no part in
  // the fit.
  for (std::size_t i = 0; i < content.labels.size() && i < labelWidths.size(); ++i) {
    const InfoLabel& label = content.labels[i];
    if (!label.widensBox) continue;
    const int left = label.valueColumn ? kValueLabelLeft : kCaptionLabelLeft;
    layout.boxWidth = FitInfoLabel(layout.boxWidth, left, labelWidths[i]);
  }
  // With the default height 156 this is 172.
  layout.heightGrowth = layout.boxHeight + 16;
  // The box needs its left margin on both sides: with the defaults, 2·24 + 256 = 304. A narrower
  // client is widened to that; a wider one stretches the box, so client 400 gives box width 352.
  if (std::int64_t{clientWidth} < 2 * std::int64_t{layout.boxLeft} + layout.boxWidth) {
    layout.clientWidth = ClampInt(std::int64_t{layout.boxLeft} * 2 + layout.boxWidth);
  } else {
    layout.clientWidth = clientWidth;
    layout.boxWidth = clientWidth - 2 * layout.boxLeft;
  }
  return layout;
}

}  // namespace lexarion
