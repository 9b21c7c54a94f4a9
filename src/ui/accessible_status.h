#pragma once
// The status bar as a screen reader sees it: a status bar whose name is its note (or the word
// count), and notes worth hearing announced as a change of that name. Hints shown while the
// mouse moves are not announced.

class QWidget;

namespace lexarion {

class StatusPanels;

// Makes the accessibility interface of every StatusPanels that of a status bar (once).
void InstallStatusAccessibility();

// Tells assistive technology that the note of `bar` changed.
void AnnounceStatus(StatusPanels* bar);

} // namespace lexarion
