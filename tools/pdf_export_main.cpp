// lexarion-pdf-export [--utf-8] [--] FILE OUT: lexarion-tool's PDF export, a program of its
// own so that only this command loads Qt's GUI libraries. The tool starts it and passes on
// its messages and exit status, which are therefore the tool's.

#include <QGuiApplication>

#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "files/atomic_file.h"
#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "heap/huge_page_heap.h"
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

int WriteDictionaryPdf(const Dictionary& dic, const std::string& target, std::ostream& err) {
  qInstallMessageHandler(QuietQtMessages);
  // Fonts and painting need a GUI application; the tool has no windows, so it never needs a
  // display, whatever platform the environment names.
  char name[] = "lexarion-tool";
  char platformOption[] = "-platform";
  char platform[] = "offscreen";
  char* argv[] = {name, platformOption, platform, nullptr};
  int argc = 3;
  const QGuiApplication app(argc, argv);

  PrintSource source;
  source.dic = &dic;
  source.title = PrintTitle(dic);
  source.date = QDate::currentDate();
  try {
    WritePdf(target, source);
  } catch (const FileError& e) {
    err << kToolPrefix << e.what() << '\n';
    return kToolFileError;
  } catch (const std::bad_alloc&) {
    err << kToolPrefix << "not enough memory to write " << DisplayText(target) << '\n';
    return kToolFileError;
  }
  return kToolSuccess;
}

} // namespace

} // namespace lexarion

int main(int argc, char** argv) {
  using namespace lexarion;
  UseHugePageHeap();
  RemoveTempFileOnSignals();
  std::vector<std::string> operands;
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (options && arg == "--") {
      options = false;
    } else if (options && arg == "--utf-8") {
      RunLoadOptions().Utf8Text = true;
    } else {
      operands.emplace_back(arg);
    }
  }
  if (operands.size() != 2) {
    std::cerr << "lexarion-pdf-export: lexarion-tool starts this program for its PDF export; run "
                 "lexarion-tool export FILE OUT.pdf\n";
    return kToolUsageError;
  }
  Dictionary dic;
  if (!Load(dic, operands[0], std::cerr)) return kToolFileError;
  return WriteDictionaryPdf(dic, operands[1], std::cerr);
}
