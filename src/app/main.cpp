// The desktop program: creates the windows and runs the event loop.

#include <QApplication>
#include <QStringList>

#include "model/dictionary.h"
#include "ui/dic_name_dialog.h"
#include "ui/main_window.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Lexarion"));

  lexarion::TFMain FMain;
  // Owned by the main window, created hidden.
  auto* FDicName = new lexarion::TFDicName(FMain.Dic(), &FMain);
  FMain.SetDicName(FDicName);

  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) FMain.SetCommandLineFile(arguments.at(1));

  FMain.show();
  return QApplication::exec();
}
