/*
 * Runs the program's file dialogs (open, save, import, export and PDF). Each is a QFileDialog
 * built on the stack and run with exec, and what it returns is read back as a file name and, where
 * the format matters, a 1-based filter index. The filter lists are translated each time a dialog
 * opens. The export filters come from the kExportFormats table, so a filter index, its row and its
 * extension stay in step. ExportSuffix and ExportFilterOfSuffix convert between an export filter
 * index and its extension. A cancelled dialog, or one that ends with no selected file, returns
 * nothing.
 */
#include "ui/dialogs/file_dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QStringList>

namespace lexarion {
namespace {

// Built when a dialog opens, in the language of the moment.
QStringList OpenFilters() {
  return {QCoreApplication::translate("FileDialogs", "Xelm files (*.dic)"),
          QCoreApplication::translate("FileDialogs", "All files (*.*)")};
}

// The order gives the indexes kPackedFilter to kUnicodeTextFilter (1 to 4). All four filters match
// *.dic, so the format is told only by which filter is chosen, never by the extension.
QStringList SaveFilters() {
  return {QCoreApplication::translate("FileDialogs", "Xelm file (*.dic)"),
          QCoreApplication::translate("FileDialogs", "Xelm text file (*.dic)"),
          QCoreApplication::translate("FileDialogs", "Unicode Xelm file (*.dic)"),
          QCoreApplication::translate("FileDialogs", "Unicode Xelm text file (*.dic)")};
}

QStringList ImportFilters() {
  // The first four filters take the indexes kTsvFilter to kDictdFilter (1 to 4); "All files" is
  // fifth.
  return {QCoreApplication::translate("FileDialogs", "TSV files (*.tsv *.txt)"),
          QCoreApplication::translate("FileDialogs", "CSV files (*.csv)"),
          QCoreApplication::translate("FileDialogs", "StarDict (*.ifo)"),
          QCoreApplication::translate("FileDialogs", "dictd (*.index)"),
          QCoreApplication::translate("FileDialogs", "All files (*)")};
}

QStringList ExportFilters() {
  QStringList filters;
  // Each row's filter text was marked with QT_TRANSLATE_NOOP under the same "FileDialogs" context,
  // so this lookup finds its translation. Keeping the table order makes filter i + 1 row i.
  for (const ExportFormatRow& row : kExportFormats) filters << QCoreApplication::translate("FileDialogs", row.filter);
  return filters;
}

// The filter's 1-based index, the first for one the list does not hold.
int FilterIndex(const QStringList& filters, const QString& filter) {
  // indexOf gives -1 for a filter not in the list. For the export list, "CSV file (*.csv)" sits at
  // position 1 and gives 2, while an unknown text gives 1.
  const auto index = filters.indexOf(filter);
  return index < 0 ? 1 : static_cast<int>(index) + 1;
}

} // namespace

QString ExportSuffix(int filterIndex) {
  // An index outside 1 to kExportFormatCount falls back to the TSV row. For example, 2 gives
  // "csv", and 0 or 6 gives "tsv".
  const bool known = filterIndex >= 1 && filterIndex <= kExportFormatCount;
  return QString::fromLatin1(kExportFormats[known ? filterIndex - 1 : kTsvFilter - 1].suffix);
}

std::optional<int> ExportFilterOfSuffix(const QString& suffix) {
  for (int i = 0; i < kExportFormatCount; ++i) {
    // The comparison ignores case, so "IFO" gives 3. The first matching row wins, and a suffix
    // matching no row gives nothing.
    if (suffix.compare(QLatin1String(kExportFormats[i].suffix), Qt::CaseInsensitive) == 0) return i + 1;
  }
  return std::nullopt;
}

std::optional<QString> QtFileDialogs::OpenFile(const QString& initialFileName) {
  QFileDialog dialog(parent_, QCoreApplication::translate("FileDialogs", "Open"));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // QFileDialog appends the default suffix only to a name typed without an extension.
  dialog.setDefaultSuffix(QStringLiteral("dic"));
  dialog.setNameFilters(OpenFilters());
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  // The emptiness check guards the constFirst below.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<SaveChoice> QtFileDialogs::SaveFile(const QString& initialFileName, int filterIndex) {
  QFileDialog dialog(parent_, QCoreApplication::translate("FileDialogs", "Save As"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // AcceptSave mode makes QFileDialog ask before overwriting an existing file.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("dic"));
  const QStringList filters = SaveFilters();
  dialog.setNameFilters(filters);
  // value() falls back to the first filter for an index out of range. For example, 3 selects
  // "Unicode Xelm file (*.dic)", and 0 or 9 selects the packed filter.
  dialog.selectNameFilter(filters.value(filterIndex - 1, filters.constFirst()));
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // A selected filter not found in the list is reported as kPackedFilter.
  const auto index = filters.indexOf(dialog.selectedNameFilter());
  return SaveChoice{dialog.selectedFiles().constFirst(), index < 0 ? kPackedFilter : static_cast<int>(index) + 1};
}

std::optional<SaveChoice> QtFileDialogs::ImportFile(const QString& initialFileName) {
  QFileDialog dialog(parent_, QCoreApplication::translate("FileDialogs", "Import"));
  dialog.setObjectName(QStringLiteral("ImportFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = ImportFilters();
  dialog.setNameFilters(filters);
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // SaveChoice carries the import's file and filter index, with 5 for "All files".
  return SaveChoice{dialog.selectedFiles().constFirst(), FilterIndex(filters, dialog.selectedNameFilter())};
}

std::optional<SaveChoice> QtFileDialogs::ExportFile(const QString& initialFileName, int filterIndex) {
  QFileDialog dialog(parent_, QCoreApplication::translate("FileDialogs", "Export"));
  dialog.setObjectName(QStringLiteral("ExportFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = ExportFilters();
  dialog.setNameFilters(filters);
  // The lambda captures the list by value, so the copy held by the signal connection below stays
  // valid. It maps a filter's text to its index and then to that format's extension.
  const auto suffixOf = [filters](const QString& filter) { return ExportSuffix(FilterIndex(filters, filter)); };
  const QString filter = filters.value(filterIndex - 1, filters.constFirst());
  dialog.selectNameFilter(filter);
  // Set before exec so that a name typed without an extension gets the preselected format's one.
  // The connection below keeps it in step when the user picks another filter; for example,
  // choosing "Anki (*.txt)" makes the default suffix "txt".
  dialog.setDefaultSuffix(suffixOf(filter));
  // The dialog is both the sender and the context object, so the connection ends with it. The
  // reference capture of the dialog is therefore never used after it is destroyed.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog, suffixOf](const QString& chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return SaveChoice{dialog.selectedFiles().constFirst(), FilterIndex(filters, dialog.selectedNameFilter())};
}

std::optional<QString> QtFileDialogs::PdfFile(const QString& initialFileName) {
  QFileDialog dialog(parent_, QCoreApplication::translate("FileDialogs", "Save as PDF"));
  dialog.setObjectName(QStringLiteral("PdfFileDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // There is a single filter, so no index is returned.
  dialog.setNameFilter(QCoreApplication::translate("FileDialogs", "PDF file (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

} // namespace lexarion
