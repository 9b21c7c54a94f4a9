/*
 * Runs the Open and Save As dialogs as modal QFileDialogs with the dictionary's filters, returning
 * nothing when the user cancels or selects no file. Save As translates between the caller's
 * 1-based filter index and the filter list in both directions.
 */
#include "ui/file_dialogs.h"

#include <QFileDialog>
#include <QStringList>

namespace lexarion {
namespace {

const QStringList kOpenFilters = {QStringLiteral("Xelm files (*.dic)"), QStringLiteral("All files (*.*)")};
// Listed in the order of the 1-based save filter constants, kPackedFilter first.
const QStringList kSaveFilters = {QStringLiteral("Xelm file (*.dic)"), QStringLiteral("Xelm text file (*.dic)"),
                                  QStringLiteral("Unicode Xelm file (*.dic)"),
                                  QStringLiteral("Unicode Xelm text file (*.dic)")};

} // namespace

std::optional<QString> QtFileDialogs::OpenFile(const QString& initialFileName) {
  QFileDialog dialog(parent_, QStringLiteral("Open"));
  dialog.setObjectName(QStringLiteral("OpenDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(QStringLiteral("dic"));
  dialog.setNameFilters(kOpenFilters);
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

std::optional<SaveChoice> QtFileDialogs::SaveFile(const QString& initialFileName, int filterIndex) {
  QFileDialog dialog(parent_, QStringLiteral("Save As"));
  dialog.setObjectName(QStringLiteral("SaveDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(QStringLiteral("dic"));
  dialog.setNameFilters(kSaveFilters);
  // An index with no filter, such as 0 or 5, falls back to the first filter; 3 selects the third.
  dialog.selectNameFilter(kSaveFilters.value(filterIndex - 1, kSaveFilters.constFirst()));
  if (!initialFileName.isEmpty()) dialog.selectFile(initialFileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  const auto index = kSaveFilters.indexOf(dialog.selectedNameFilter());
  // A filter not found in the list is reported as kPackedFilter; a found one at position 1 is
  // reported as 2.
  return SaveChoice{dialog.selectedFiles().constFirst(), index < 0 ? kPackedFilter : static_cast<int>(index) + 1};
}

} // namespace lexarion
