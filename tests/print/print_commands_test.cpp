// Dictionary -> Print... and Save as PDF... in the main window, with the print dialog, the file
// dialog and the progress answered by the test, the output read back as a PDF.

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "support/pdf_text.h"
#include "ui/main/main_window.h"
#include "ui/dialogs/print_commands.h"
#include "ui/main/search_panel.h"
#include "ui_fakes.h"
#include "window_state.h"
#include "window_items.h"

namespace lexarion {

using lexarion::testing_support::Item;
namespace {

using testing::ScriptedExchangeDialogs;
using testing::ScriptedFileDialogs;
using testing::ScriptedPrompts;

// The print dialog answered: the printer made to print into a PDF file, or cancelled.
class PdfPrinterSetup final : public PrinterSetup {
 public:
  // Counts each call and records the file Qt offers. An empty `file` means the dialog was
  // cancelled; otherwise the printer writes a PDF to `file`, so the test can read it back.
  bool Choose(QPrinter& printer) override {
    ++asked;
    offered = printer.outputFileName();
    if (file.isEmpty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
  }
  QString file;
  QString offered;  // the file the dialog would print into
  int asked = 0;
};

// `window` is declared last, so it is destroyed first, while the fakes it points to still exist.
class PrintCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = std::make_unique<MainWindow>();
    window->SetPrompts(&prompts);
    window->SetFileDialogs(&files);
    window->SetExchangeDialogs(&dialogs);
    window->SetPrinterSetup(&printer);
    // The entries are given out of order; the saved PDF is expected in the order cat, catfish,
    // dog, hen. The file name lies in the temporary folder, so the suggested PDF name falls beside
    // it.
    Dictionary dic({.Entries = {{"cat", "a cat\rfeline"}, {"dog", "a dog"}, {"hen", "a bird"}, {"catfish", "a fish"}},
                    .Title = "Animals",
                    .FileName = dir.filePath(QStringLiteral("animals.dic")).toStdString()});
    testing::GiveDictionary(*window, std::move(dic));
    window->FillWordList();
  }

  QString File(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
  std::string Text(const QString& pdf) const { return PdfText(pdf.toStdString()); }

  // Opens the find panel from its menu item and types the text. While the panel is visible, the
  // print commands take what it found.
  void Find(const QString& text) {
    Item(*window, "MFind")->trigger();
    window->Search()->Edit()->setText(text);
  }

  QTemporaryDir dir;
  ScriptedPrompts prompts;
  ScriptedFileDialogs files;
  ScriptedExchangeDialogs dialogs;
  PdfPrinterSetup printer;
  std::unique_ptr<MainWindow> window;
};

TEST_F(PrintCommandsTest, SaveAsPdfWritesTheWholeDictionaryBesideIt) {
  // Queues the answer the save dialog will give.
  files.pdfs.push_back(File("out.pdf"));
  Item(*window, "MExportPdf")->trigger();
  // The first suggestion is the dictionary's own name with .pdf, in its folder.
  EXPECT_EQ(files.pdfInitial, QStringList{File("animals.pdf")});
  EXPECT_TRUE(LinesInOrder(Text(File("out.pdf")), std::vector<std::string>{"Animals", "cat", "a cat", "feline", "catfish",
                                                                            "a fish", "dog", "a dog", "hen", "a bird"}))
      << Text(File("out.pdf"));
  // One progress dialog is expected, labelled with the chosen file. No prompt appears, and the
  // status bar reports the write.
  EXPECT_EQ(dialogs.labels, QStringList{QStringLiteral(u"Exporting \u201Cout.pdf\u201D...")});
  EXPECT_TRUE(prompts.asked.empty());
  EXPECT_EQ(window->StatusText(0), QStringLiteral(u"\u201Cout.pdf\u201D was written."));

  // Without a file of its own, the dictionary's PDF goes where the last one went.
  testing::ChangeDictionary(*window, [](DictionaryParts& dic) { dic.FileName.clear(); });
  Item(*window, "MExportPdf")->trigger();
  EXPECT_EQ(files.pdfInitial.last(), File("out.pdf"));
}

TEST_F(PrintCommandsTest, CancelledPdfLeavesNoFile) {
  // With no answer queued, the save dialog counts as cancelled and nothing is written.
  Item(*window, "MExportPdf")->trigger();  // the file dialog cancelled
  files.pdfs.push_back(File("out.pdf"));
  // The scripted progress dialog is set to cancel, so the export stops part way. No file may
  // remain and no error prompt may appear.
  dialogs.cancelAt = 1;
  Item(*window, "MExportPdf")->trigger();
  EXPECT_FALSE(QFile::exists(File("out.pdf")));
  EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(PrintCommandsTest, PrintTakesWhatFindFoundWhileItsPanelIsOpen) {
  Find(QStringLiteral("cat"));
  printer.file = File("found.pdf");
  Item(*window, "MPrint")->trigger();
  EXPECT_EQ(printer.asked, 1);
  EXPECT_EQ(printer.offered, File("animals.pdf"));  // printing to a file starts beside the dictionary
  const std::string found = Text(File("found.pdf"));
  // Both "cat" and "catfish" match, and the subtitle gives the count of 2. "dog" must be absent.
  EXPECT_TRUE(LinesInOrder(found, std::vector<std::string>{"Animals", "Entries holding \xE2\x80\x9C" "cat\xE2\x80\x9D: 2",
                                                            "cat", "a cat", "feline", "catfish", "a fish"}))
      << found;
  EXPECT_EQ(found.find("dog"), std::string::npos) << found;

  // Closed, the panel no longer chooses: the whole dictionary is printed.
  window->Search()->hide();
  printer.file = File("all.pdf");
  Item(*window, "MPrint")->trigger();
  EXPECT_NE(Text(File("all.pdf")).find("a dog"), std::string::npos);
}

TEST_F(PrintCommandsTest, NothingFoundAsksForNoPrinter) {
  Find(QStringLiteral("zebra"));
  printer.file = File("none.pdf");
  Item(*window, "MPrint")->trigger();
  // With nothing found, the print dialog is never shown; a prompt explains why instead.
  EXPECT_EQ(printer.asked, 0);
  EXPECT_EQ(prompts.Texts(), QStringList{QStringLiteral("Find found no entries: there is nothing to print.")});
  EXPECT_FALSE(QFile::exists(File("none.pdf")));
}

TEST_F(PrintCommandsTest, CtrlPOpensThePrintDialogFromTheEditor) {
  // The shortcut only reaches the window once it is shown and active. The editor is enabled first
  // because a disabled widget cannot take focus.
  window->show();
  QApplication::setActiveWindow(window.get());
  window->EntryView()->DescriptionEditor()->setEnabled(true);
  window->EntryView()->DescriptionEditor()->setFocus();
  QTest::keyClick(window->EntryView()->DescriptionEditor(), Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(printer.asked, 1);
}

} // namespace
} // namespace lexarion
