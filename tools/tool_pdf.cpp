#include "tool_pdf.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <new>

#include "formats/progress.h"
#include "files/atomic_file.h"
#include "files/display_text.h"
#include "print/dictionary_printer.h"
#include "tool.h"
#include "tool_support.h"

namespace lexarion {

namespace {

// Qt's notes on its setup (a missing runtime folder, fonts) are no business of the tool's
// user, nor of the scripts that read its messages; only its errors are told.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "lexarion-tool: %s\n", qPrintable(message));
}

} // namespace

int ExportPdf(const Dictionary& dic, const std::string& target, std::ostream& err) {
  const QtMessageHandler previous = qInstallMessageHandler(QuietQtMessages);
  // Fonts and painting need a GUI application; the tool has no windows, so it never needs a
  // display, whatever platform the environment names.
  char name[] = "lexarion-tool";
  char platformOption[] = "-platform";
  char platform[] = "offscreen";
  char* argv[] = {name, platformOption, platform, nullptr};
  int argc = 3;
  std::unique_ptr<QGuiApplication> app;
  if (QCoreApplication::instance() == nullptr) app = std::make_unique<QGuiApplication>(argc, argv);

  PrintSource source;
  source.dic = &dic;
  source.title = PrintTitle(dic);
  source.date = QDate::currentDate();
  int status = kToolSuccess;
  try {
    WritePdf(target, source);
  } catch (const FileError& e) {
    err << kToolPrefix << e.what() << '\n';
    status = kToolFileError;
  } catch (const std::bad_alloc&) {
    err << kToolPrefix << "not enough memory to write " << DisplayText(target) << '\n';
    status = kToolFileError;
  }
  app.reset();
  qInstallMessageHandler(previous);
  return status;
}

} // namespace lexarion
