/*
 * Computes WCAG 2 contrast between colours and derives readable text and background pairs from a
 * palette. ApartFrom is the shared tool: it pushes a colour toward black or white in 5% steps
 * until a contrast target is met. The three pair functions chain it so that text stays readable
 * and the background stands apart from the list's base.
 */
#include "ui/support/palette_colours.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace lexarion {
namespace {

double Linear(double channel) {
  // Undoes the sRGB transfer curve per channel, so luminance is computed on linear light.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor Mix(const QColor& from, const QColor& to, double share) {
  // Each channel is interpolated and rounded; alpha is not carried over.
  const auto channel = [share](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * share)); };
  return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

} // namespace

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ApartFrom(const QColor& colour, const QColor& background, double contrast) {
  if (ContrastRatio(colour, background) >= contrast) return colour;
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  const QColor away = ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
  // Tries 5% to 95% of the way toward the chosen extreme and returns the first mix that reaches
  // the target; if none does, the extreme itself is returned.
  for (int step = 1; step < 20; ++step) {
    const QColor mixed = Mix(colour, away, step / 20.0);
    if (ContrastRatio(mixed, background) >= contrast) return mixed;
  }
  return away;
}

TextColours SelectionColours(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor text = palette.color(QPalette::Active, QPalette::HighlightedText);
  QColor background = ApartFrom(palette.color(QPalette::Active, QPalette::Highlight), text, kReadableContrast);
  if (ContrastRatio(background, base) >= kSelectionContrast) return {text, background};
  // Pushing the background away from the base can lower its contrast with the text, so the text is
  // adjusted again against the new background.
  background = ApartFrom(background, base, kSelectionContrast);
  return {ApartFrom(text, background, kReadableContrast), background};
}

TextColours CurrentRowColours(const QPalette& palette) {
  const TextColours tint = MatchColours(palette);
  const QColor background = ApartFrom(tint.background, palette.color(QPalette::Active, QPalette::Base), kSelectionContrast);
  return {ApartFrom(tint.text, background, kReadableContrast), background};
}

TextColours MatchColours(const QPalette& palette) {
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor text = palette.color(QPalette::Active, QPalette::Text);
  const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
  // The strongest tint comes first, so the most visible tint that keeps the palette's text
  // readable wins.
  for (const double share : {0.35, 0.25, 0.15}) {
    const QColor tint = Mix(base, highlight, share);
    if (ContrastRatio(text, tint) >= kReadableContrast) return {text, tint};
  }
  const QColor highlightedText = palette.color(QPalette::Active, QPalette::HighlightedText);
  if (ContrastRatio(highlightedText, highlight) >= kReadableContrast) return {highlightedText, highlight};
  // One of black and white reads on any colour (at least 4.58 : 1).
  const QColor tint = Mix(base, highlight, 0.35);
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  return {ContrastRatio(black, tint) >= ContrastRatio(white, tint) ? black : white, tint};
}

} // namespace lexarion
