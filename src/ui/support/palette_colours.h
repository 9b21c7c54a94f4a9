#pragma once
// Colours the program paints itself, taken from the palette so that a dark theme reads as well
// as a light one, and the contrast measure (WCAG 2) that says whether a pair is readable.

#include <QColor>

class QPalette;

namespace lexarion {

// Text this much brighter than its background, or more, is readable (WCAG 2, level AA).
inline constexpr double kReadableContrast = 4.5;

// Relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const QColor& colour);

// A selection this much brighter or darker than the list behind it stands out from it.
inline constexpr double kSelectionContrast = 1.5;

// Contrast ratio of two colours, from 1 (the same) to 21 (black and white); order does not matter.
double ContrastRatio(const QColor& a, const QColor& b);

struct TextColours {
  QColor text;
  QColor background;
};

// `colour`, or the nearest mix of it toward black or white (whichever is farther from
// `background`) that has at least `contrast` against `background`.
QColor ApartFrom(const QColor& colour, const QColor& background, double contrast);

// The selected row of a list: the theme's highlight, made darker or lighter where needed so
// that its text reads on it (kReadableContrast) and it stands out from the list's base
// (kSelectionContrast).
TextColours SelectionColours(const QPalette& palette);

// The current row of a list that is not selected (the entry shown): a tint of the highlight
// that stands out from the base as a selection does, its text readable.
TextColours CurrentRowColours(const QPalette& palette);

// The match marked in a found entry: a tint of the palette's highlight behind its text, or, in
// a palette where no tint is readable, the highlight's own pair, or black or white on the tint.
// Always at least kReadableContrast.
TextColours MatchColours(const QPalette& palette);

} // namespace lexarion
