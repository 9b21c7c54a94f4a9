#pragma once
// The Open and Save As dialogs go through this interface so that tests can answer them.
// The program's implementation uses QFileDialog.

#include <QString>

#include <iterator>
#include <optional>

class QWidget;

namespace lexarion {

// Filter indexes of the save dialog (1-based, as the format choice is told).
inline constexpr int kPackedFilter = 1;
inline constexpr int kTextFilter = 2;
inline constexpr int kUnicodePackedFilter = 3;
inline constexpr int kUnicodeTextFilter = 4;

// Filter indexes of the import and export dialogs (Anki only exports; the import dialog ends
// with "All files").
inline constexpr int kTsvFilter = 1;
inline constexpr int kCsvFilter = 2;
inline constexpr int kStarDictFilter = 3;
inline constexpr int kDictdFilter = 4;
inline constexpr int kAnkiFilter = 5;

// The export formats in the order of the export dialog's filters: row i is filter index i + 1.
// A format is one row here and its writer in RunExport.
struct ExportFormatRow {
  const char* suffix;  // the extension that names the format, without the dot
  const char* filter;  // the dialog's filter (an English source text)
};
inline constexpr ExportFormatRow kExportFormats[] = {
    {"tsv", QT_TRANSLATE_NOOP("FileDialogs", "TSV file (*.tsv)")},
    {"csv", QT_TRANSLATE_NOOP("FileDialogs", "CSV file (*.csv)")},
    {"ifo", QT_TRANSLATE_NOOP("FileDialogs", "StarDict dictionary (*.ifo)")},
    {"index", QT_TRANSLATE_NOOP("FileDialogs", "dictd (*.index)")},
    {"txt", QT_TRANSLATE_NOOP("FileDialogs", "Anki (*.txt)")},
};
inline constexpr int kExportFormatCount = static_cast<int>(std::size(kExportFormats));

// The extension of an export filter; that of TSV for an index out of range.
QString ExportSuffix(int filterIndex);
// The export filter whose extension `suffix` is (any letter case), or nothing.
std::optional<int> ExportFilterOfSuffix(const QString& suffix);

// A file chosen in a dialog and the filter the dialog ended with.
struct SaveChoice {
  QString fileName;
  int filterIndex = kPackedFilter;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // An existing file, or nothing when cancelled. The dialog starts with `initialFileName`.
  virtual std::optional<QString> OpenFile(const QString& initialFileName) = 0;
  // The file to write and the filter the dialog ended with; the extension "dic" is added to a
  // name typed without one and overwriting an existing file is confirmed first.
  virtual std::optional<SaveChoice> SaveFile(const QString& initialFileName, int filterIndex) = 0;
  // An existing file to import (TSV, CSV or any file), or nothing when cancelled.
  virtual std::optional<SaveChoice> ImportFile(const QString& initialFileName) = 0;
  // The file to export to; the chosen filter's extension is added to a name typed without one
  // and overwriting an existing file is confirmed first.
  virtual std::optional<SaveChoice> ExportFile(const QString& initialFileName, int filterIndex) = 0;
  // The PDF file to write; ".pdf" is added to a name typed without an extension and
  // overwriting an existing file is confirmed first.
  virtual std::optional<QString> PdfFile(const QString& initialFileName) = 0;
};

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<QString> OpenFile(const QString& initialFileName) override;
  std::optional<SaveChoice> SaveFile(const QString& initialFileName, int filterIndex) override;
  std::optional<SaveChoice> ImportFile(const QString& initialFileName) override;
  std::optional<SaveChoice> ExportFile(const QString& initialFileName, int filterIndex) override;
  std::optional<QString> PdfFile(const QString& initialFileName) override;

 private:
  QWidget* parent_;
};

} // namespace lexarion
