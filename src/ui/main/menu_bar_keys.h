#pragma once
// The menu bar from the keyboard, as desktop programs have it: a lone Alt or F10 puts it into
// keyboard mode with its first menu marked, whatever the platform's style does.

class QMainWindow;

namespace lexarion {

// Gives `window`'s menu bar both keys (F10 as a window shortcut named "MenuBarKey").
void ReachMenuBarByKeyboard(QMainWindow& window);

} // namespace lexarion
