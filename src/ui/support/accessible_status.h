#pragma once
// The status bar as a screen reader sees it: a status bar whose name is its note (or the word
// count), and notes worth hearing announced as a change of that name. Hints shown while the
// mouse moves are not announced.

#include <functional>

class QAccessibleEvent;

namespace lexarion {

class StatusPanels;

// Makes the accessibility interface of every StatusPanels that of a status bar (once).
void InstallStatusAccessibility();

// Tells assistive technology that the note of `bar` changed.
void AnnounceStatus(StatusPanels* bar);

// Hears every announcement as well (tests; Qt passes them on only while a screen reader
// listens). An empty one stops.
void SetStatusListener(std::function<void(const QAccessibleEvent&)> listener);

} // namespace lexarion
