/*
 * Creates the delete and about windows as children of the main window, and the settings target
 * that binds the main window's options and both windows' placements to the registry. The delete
 * window reaches back into the main window only through the hooks set up here.
 */
#include "ui/secondary_windows.h"

#include <QAction>
#include <QTimer>

#include "settings/settings.h"
#include "ui/about_window.h"
#include "ui/delete_window.h"
#include "ui/main_window.h"
#include "ui/settings_binding.h"

namespace lexarion {

SecondaryWindows::SecondaryWindows(TFMain& main, RegistryBackend& registry, double today,
                                   const ShortDateFormatter& shortDate)
    : main_(main), registry_(registry) {
  DeleteWindowHooks hooks;
  // Every hook captures the main window by reference and reads its state at call time, not when it
  // is built.
  hooks.deletePromptChecked = [&main] { return main.MDeletePrompt->isChecked(); };
  hooks.confirm = [&main](const QString& text) {
    return main.GetPrompts().Ask(main.ApplicationTitle(), text, PromptKind::Warning,
                                 PromptButtons::OkCancel) == PromptAnswer::Ok;
  };
  hooks.fillWordListAndClearPanel = [&main] {
    main.FillWordList();
    main.ShowWord(-1);
  };
  hooks.showWordCount = [&main] { main.ShowWordCount(); };
  hooks.reportError = [&main](const QString& message) { main.ShowError(message); };
  delete_ = new TFDelete(main.Dic(), std::move(hooks), &main);
  about_ = new TFAbout(registry, today, shortDate, &main);
  settings_ = std::make_unique<MainSettingsTarget>(main, *delete_);
}

SecondaryWindows::~SecondaryWindows() = default;

void SecondaryWindows::MDeleteClick(bool modal) {
  // The main window's timer is stopped first, whether the delete window opens modal or not.
  main_.Timer()->stop();
  delete_->Open(modal);
}

void SecondaryWindows::MAboutClick() { about_->ShowModal(); }

void SecondaryWindows::LoadSettings() { lexarion::LoadSettings(*settings_, registry_); }

void SecondaryWindows::StoreSettings() { lexarion::StoreSettings(*settings_, registry_); }

} // namespace lexarion
