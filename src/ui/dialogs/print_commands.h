#pragma once
// Dictionary -> Print... and Save as PDF...: what is printed, the print dialog behind an
// interface tests answer, and the two commands, which the main window only wires.

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

#include "model/dictionary.h"
#include "ui/dialogs/exchange_dialogs.h"

class QPrinter;
class QWidget;

namespace lexarion {

class SearchPanel;

// The print dialog: the printer, or a PDF or PostScript file, and its pages and paper.
class PrinterSetup {
 public:
  virtual ~PrinterSetup() = default;
  // Lets the user set up `printer`; false when cancelled.
  virtual bool Choose(QPrinter& printer) = 0;
};

class PrintDialogSetup final : public PrinterSetup {
 public:
  explicit PrintDialogSetup(QWidget* parent) : parent_(parent) {}
  bool Choose(QPrinter& printer) override;

 private:
  QWidget* parent_;
};

// The entries a print or PDF takes: every entry, or those Find found.
struct PrintSelection {
  std::optional<std::vector<std::size_t>> found;  // nothing: the whole dictionary
  QString findText;
};

// With the Find panel open and text in it, the entries it finds (its scan run to the end
// first); otherwise the whole dictionary.
PrintSelection SelectionToPrint(SearchPanel& search);

// Asks for the printer and prints with progress; a cancelled print is abandoned. Printing to
// a file starts beside the dictionary, under its name.
void RunPrint(const Dictionary& dic, const PrintSelection& selection, const ExchangeContext& context,
              PrinterSetup& setup);

// Asks for the file and writes the PDF with progress; a cancelled or failed export leaves the
// file that was there. `lastPdf` is the file of the last such export, offered again. True
// when the file was written.
bool RunPdfExport(const Dictionary& dic, const PrintSelection& selection, const ExchangeContext& context,
                  QString& lastPdf);

} // namespace lexarion
