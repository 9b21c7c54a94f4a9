// The desktop program: creates the windows and runs the event loop.

#include <QApplication>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <memory>

#include "files/atomic_file.h"
#include "heap/huge_page_heap.h"
#include "lexarion/version.h"

#include "model/dictionary.h"
#include "registry/registry.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/dialogs/title_dialog.h"
#include "ui/main/main_window.h"
#include "ui/support/program_icon.h"
#include "ui/main/secondary_windows.h"
#include "ui/support/translations.h"

namespace {

constexpr const char* kUsage =
    "usage: lexarion [FILE]\n"
    "Opens the dictionary FILE (a .dic file) in the Lexarion window, or a new dictionary.\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n";

} // namespace

int main(int argc, char* argv[]) {
  lexarion::UseHugePageHeap();
  // Answered before any window or display is needed.
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::cout << kUsage;
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "lexarion " << lexarion::kVersion << '\n';
    return 0;
  }
  lexarion::RemoveTempFileOnSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexarion"));
  QGuiApplication::setDesktopFileName(QStringLiteral("lexarion"));
  QApplication::setWindowIcon(lexarion::ProgramIcon());
  // The windows speak the desktop's language when they have a translation for it.
  const lexarion::Translations translations(lexarion::UiLanguage(lexarion::ReadLanguageEnvironment()));
  const std::unique_ptr<lexarion::RegistryBackend> registry = lexarion::MakeDefaultRegistryBackend();

  lexarion::MainWindow window;
  // Owned by the main window, created hidden.
  auto* titleDialog = new lexarion::TitleDialog(window.Dic(), &window);
  window.SetTitleDialog(titleDialog);
  // The delete and About windows, hidden; the About window reads the maker's key now and
  // reports an error at once.
  lexarion::SecondaryWindows secondary(window, *registry, lexarion::TodayAsDate(),
                                       lexarion::LocaleShortDate);
  window.SetSecondaryWindows(&secondary);

  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.SetCommandLineFile(arguments.at(1));

  window.show();
  return QApplication::exec();
}
