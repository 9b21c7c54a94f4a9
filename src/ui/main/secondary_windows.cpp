/*
 * Builds and owns the main window's delete-words and About dialogs and the settings target bound
 * to them. It also holds back a pending refresh of the entry view while the delete window is open:
 * OpenDeleteWindow records and stops the refresh timer, and the dialog's finished handler starts
 * it again if it was running.
 */
#include "ui/main/secondary_windows.h"

#include <QAction>
#include <QTimer>

#include "settings/settings.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/delete_words_dialog.h"
#include "ui/main/entry_pane.h"
#include "ui/main/main_window.h"
#include "ui/support/settings_binding.h"

namespace lexarion {

SecondaryWindows::SecondaryWindows(MainWindow& main, RegistryBackend& registry, double today,
                                   const ShortDateFormatter& shortDate)
    : main_(main), mainAlive_(&main), registry_(registry) {
  DeleteWindowHooks hooks;
  hooks.deletePromptChecked = [&main] { return main.IsChecked(CheckItem::DeletePrompt); };
  hooks.confirm = [&main](const QString& text) {
    // Only an Ok answer confirms; any other answer counts as declined.
    return main.GetPrompts().Ask(main.ApplicationTitle(), text, PromptKind::Warning,
                                 PromptButtons::OkCancel) == PromptAnswer::Ok;
  };
  hooks.reportError = [&main](const QString& message) { main.ShowError(message); };
  delete_ = new DeleteWordsDialog(*main.DocSignals(), std::move(hooks), &main);
  // Using the dialog as context ties the connection's lifetime to the dialog.
  QObject::connect(delete_, &QDialog::finished, delete_, [this] {
    // The typed text waits for its refresh until the window closes.
    if (refreshPending_) main_.EntryView()->RefreshTimer()->start();
    refreshPending_ = false;
  });
  about_ = new AboutDialog(registry, today, shortDate, &main);
  // The settings target is built after both dialogs because it takes the delete window by
  // reference.
  settings_ = std::make_unique<MainSettingsTarget>(main, *delete_);
  // A registry error while building the About window is told during start-up.
  if (!about_->BuildError().isEmpty()) main.ShowError(about_->BuildError());
}

SecondaryWindows::~SecondaryWindows() {
  // The settings target goes first because it refers to the delete window. The QPointer members
  // read null for any dialog already destroyed with the main window.
  settings_.reset();
  delete delete_.data();
  delete about_.data();
  // mainAlive_ is null once the main window is gone, so a dead window is never told to drop this
  // object.
  if (mainAlive_) mainAlive_->SetSecondaryWindows(nullptr);
}

DeleteWordsDialog& SecondaryWindows::DeleteWordsWindow() const { return *delete_; }

AboutDialog& SecondaryWindows::AboutWindow() const { return *about_; }

void SecondaryWindows::OpenDeleteWindow(bool modal) {
  refreshPending_ = main_.EntryView()->RefreshTimer()->isActive();
  main_.EntryView()->RefreshTimer()->stop();
  delete_->Open(modal, main_.EntryView()->ShownIndex());
}

void SecondaryWindows::ShowAbout() { about_->ShowModal(); }

void SecondaryWindows::LoadSettings() { lexarion::LoadSettings(*settings_, registry_); }

void SecondaryWindows::StoreSettings() { lexarion::StoreSettings(*settings_, registry_); }

} // namespace lexarion
