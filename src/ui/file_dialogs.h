#pragma once
// The Open and Save As dialogs go through this interface so that tests can answer them.
// The program's implementation uses QFileDialog.

#include <QString>

#include <optional>

class QWidget;

namespace lexarion {

// Filter indexes of the save dialog (1-based, as the format choice is told).
inline constexpr int kPackedFilter = 1;
inline constexpr int kTextFilter = 2;
inline constexpr int kUnicodePackedFilter = 3;
inline constexpr int kUnicodeTextFilter = 4;

// Filter indexes of the import and export dialogs; StarDict is for export only.
inline constexpr int kTsvFilter = 1;
inline constexpr int kCsvFilter = 2;
inline constexpr int kStarDictFilter = 3;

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
};

class QtFileDialogs final : public FileDialogs {
 public:
  explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<QString> OpenFile(const QString& initialFileName) override;
  std::optional<SaveChoice> SaveFile(const QString& initialFileName, int filterIndex) override;
  std::optional<SaveChoice> ImportFile(const QString& initialFileName) override;
  std::optional<SaveChoice> ExportFile(const QString& initialFileName, int filterIndex) override;

 private:
  QWidget* parent_;
};

} // namespace lexarion
