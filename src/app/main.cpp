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
#include "ui/about_window.h"
#include "ui/dic_name_dialog.h"
#include "ui/main_window.h"
#include "ui/program_icon.h"
#include "ui/secondary_windows.h"
#include "ui/translations.h"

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

  lexarion::TFMain FMain;
  // Owned by the main window, created hidden.
  auto* FDicName = new lexarion::TFDicName(FMain.Dic(), &FMain);
  FMain.SetDicName(FDicName);
  // FDelete and FAbout, hidden; FAbout reads the maker's key now and reports an error at once.
  lexarion::SecondaryWindows secondary(FMain, *registry, lexarion::TodayAsDate(),
                                       lexarion::LocaleShortDate);
  FMain.SetSecondaryWindows(&secondary);

  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) FMain.SetCommandLineFile(arguments.at(1));

  FMain.show();
  return QApplication::exec();
}
