/*
 * Runs the Print and Save as PDF commands for a dictionary. They choose the entries (every entry,
 * or those Find found), stop when Find found nothing, and describe the output as a PrintSource
 * with its title, optional subtitle and date. They then ask for a printer or file and paint or
 * write under a progress display. SelectionToPrint runs the Find scan to its end before copying
 * its rows, so the selection is complete. The PrintSource points into the dictionary and the
 * selection, so both must outlive the painting.
 */
#include "ui/dialogs/print_commands.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include "print/dictionary_printer.h"
#include "ui/main/search_panel.h"

namespace lexarion {
namespace {

// What PrintSource needs beside the selection, which must outlive it.
PrintSource SourceFor(const Dictionary& dic, const PrintSelection& selection) {
  PrintSource source;
  source.dic = &dic;
  // Points into the optional's vector; null stands for the whole dictionary.
  source.entries = selection.found ? &*selection.found : nullptr;
  source.title = PrintTitle(dic);
  if (selection.found) {
    // The subtitle appears only for a Find selection. For example, the text cat with 12 entries
    // found gives: Entries holding "cat": 12.
    source.subtitle = QCoreApplication::translate("PrintCommands", "Entries holding \u201C%1\u201D: %2")
                          .arg(selection.findText)
                          .arg(selection.found->size());
  }
  source.date = QDate::currentDate();
  return source;
}

// False, after saying so, when Find found nothing to print.
bool AnythingToPrint(const PrintSelection& selection, const ExchangeContext& context) {
  // Passes the whole dictionary and any non-empty Find result; only an empty Find result is
  // reported.
  if (!selection.found || !selection.found->empty()) return true;
  context.ask(QCoreApplication::translate("PrintCommands", "Find found no entries: there is nothing to print."),
              PromptKind::Information, PromptButtons::Ok);
  return false;
}

// The dictionary's name with .pdf beside it; `otherwise` for a dictionary without a file.
QString PdfBeside(const Dictionary& dic, const QString& otherwise) {
  if (dic.FileName().empty()) return otherwise;
  // decodeName turns the locally encoded file name into a QString. completeBaseName drops only the
  // last extension, so "/d/a.b.dic" becomes "/d/a.b.pdf".
  const QFileInfo file(QFile::decodeName(dic.FileName().c_str()));
  return file.dir().filePath(file.completeBaseName() + QStringLiteral(".pdf"));
}

} // namespace

bool PrintDialogSetup::Choose(QPrinter& printer) {
  QPrintDialog dialog(&printer, parent_);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  return dialog.exec() == QDialog::Accepted;
}

PrintSelection SelectionToPrint(SearchPanel& search) {
  PrintSelection selection;
  // Left with an empty `found`, the selection means the whole dictionary.
  if (search.isHidden() || search.Edit()->text().isEmpty()) return selection;
  while (search.Scanning()) search.RunSlice();
  const SearchResultModel& model = *search.Model();
  std::vector<std::size_t> found;
  found.reserve(static_cast<std::size_t>(model.rowCount()));
  // EntryAt turns a result row into the dictionary entry index the printer uses.
  for (int row = 0; row < model.rowCount(); ++row) found.push_back(model.EntryAt(row));
  selection.found = std::move(found);
  selection.findText = search.Edit()->text();
  return selection;
}

void RunPrint(const Dictionary& dic, const PrintSelection& selection, const ExchangeContext& context,
              PrinterSetup& setup) {
  if (!AnythingToPrint(selection, context)) return;
  const PrintSource source = SourceFor(dic, selection);
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(source.title);
  const QString beside = PdfBeside(dic, QString());
  if (!beside.isEmpty()) {
    // The name only fills in the dialog's file: the printer stays the one it offers first.
    const QPrinter::OutputFormat format = printer.outputFormat();
    // Setting a non-empty output file name switches a QPrinter to PDF output, so the format read
    // just above is put back.
    printer.setOutputFileName(beside);
    printer.setOutputFormat(format);
  }
  // A cancelled dialog returns before the painter starts, so no job is begun.
  if (!setup.Choose(printer)) return;
  QPainter painter;
  if (!painter.begin(&printer)) {
    context.ask(QCoreApplication::translate("PrintCommands", "The printer could not be started."), PromptKind::Error,
                PromptButtons::Ok);
    return;
  }
  const bool done = RunWithProgress(context, QCoreApplication::translate("PrintCommands", "Printing..."), source.title,
                                    [&](Progress progress, ProgressView&) {
                                      // A failure while painting aborts the print job so that a
                                      // partial job is not sent, then rethrows to RunWithProgress.
                                      try {
                                        PaintEntries(painter, printer, source, progress);
                                      } catch (...) {
                                        printer.abort();
                                        throw;
                                      }
                                    });
  // The painter is ended only when RunWithProgress reports the run as done.
  if (done) painter.end();
}

bool RunPdfExport(const Dictionary& dic, const PrintSelection& selection, const ExchangeContext& context,
                  QString& lastPdf) {
  if (!AnythingToPrint(selection, context)) return false;
  // The dialog offers the name beside the dictionary, or the last PDF when the dictionary has no
  // file.
  const std::optional<QString> chosen = context.files.PdfFile(PdfBeside(dic, lastPdf));
  if (!chosen) return false;
  // Stored before writing, so the next export offers this name even if this one fails.
  lastPdf = *chosen;
  const PrintSource source = SourceFor(dic, selection);
  const QString name = QFileInfo(*chosen).fileName();
  return RunWithProgress(context, QCoreApplication::translate("PrintCommands", "Exporting \u201C%1\u201D...").arg(name),
                         name, [&](Progress progress, ProgressView&) {
                           // encodeName gives the locally encoded path that WritePdf takes as a
                           // std::string.
                           WritePdf(QFile::encodeName(*chosen).toStdString(), source, progress);
                         });
}

} // namespace lexarion
