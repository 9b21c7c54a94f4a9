#pragma once
// The windows the main window opens besides the title dialog (the delete window and the
// About window) and the stored settings bound to all of them.

#include <QPointer>

#include <memory>

#include "about/maker_info.h"
#include "registry/registry.h"

namespace lexarion {

class MainSettingsTarget;
class AboutDialog;
class DeleteWordsDialog;
class MainWindow;

class SecondaryWindows {
 public:
  // Creates the delete window and then the About window, hidden and owned by `main`; the
  // About window builds its "Author" box from `registry` at once, and a registry error doing
  // so is shown in the error box. `registry` must outlive this object.
  SecondaryWindows(MainWindow& main, RegistryBackend& registry, double today,
                   const ShortDateFormatter& shortDate);
  // Deletes the two windows (their list is a view of the main window's dictionary).
  ~SecondaryWindows();
  SecondaryWindows(const SecondaryWindows&) = delete;
  SecondaryWindows& operator=(const SecondaryWindows&) = delete;

  DeleteWordsDialog& DeleteWordsWindow() const;
  AboutDialog& AboutWindow() const;

  // "Delete words...": a pending refresh waits while the window is open, since positions in
  // the main window's list stop matching the entries after a deletion; it runs after the
  // close when nothing was deleted. Tests open it without a nested loop (`modal` false).
  void OpenDeleteWindow(bool modal = true);
  // "About": shows the finished window.
  void ShowAbout();

  // Loading swallows registry errors; storing lets them through.
  void LoadSettings();
  void StoreSettings();

 private:
  MainWindow& main_;
  QPointer<MainWindow> mainAlive_;
  RegistryBackend& registry_;
  QPointer<DeleteWordsDialog> delete_;
  QPointer<AboutDialog> about_;
  std::unique_ptr<MainSettingsTarget> settings_;
  bool refreshPending_ = false;
};

} // namespace lexarion
