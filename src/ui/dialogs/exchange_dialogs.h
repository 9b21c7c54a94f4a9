#pragma once
// Dictionary -> Import... and Export...: the import dialog, the progress of long runs, and the
// commands behind the two menu items, which the main window only wires.

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "exchange/export.h"
#include "exchange/import.h"
#include "model/dictionary.h"
#include "ui/dialogs/file_dialogs.h"
#include "ui/dialogs/prompts.h"

class QCheckBox;
class QProgressDialog;
class QRadioButton;

namespace lexarion {

// The format of an import: the dialog's filter, or for "All files" the file's extension.
ImportFormat ImportFormatFor(const QString& fileName, int filterIndex);

// The export filter (format) of a file: the one its extension names, else the dialog's.
int ExportFilterFor(const QString& fileName, int filterIndex);

// Where the export dialog starts: in the dictionary's folder, named as the dictionary with the
// extension of `filterIndex`; for a dictionary without a file, on the last export (if any).
QString ExportStartPath(const QString& dictionaryFile, const QString& lastExport, int filterIndex);

// The report after an import: the counts, up to ten refused lines with their numbers and
// reasons, and the readers' warnings.
QString ImportSummaryText(const ImportSummary& summary);

// The note after a StarDict export that left entries out; empty when none was.
QString StarDictSummaryText(const StarDictSummary& summary);

// The progress of one import, export or load; Step returns false once the user cancelled.
class ProgressView {
 public:
  virtual ~ProgressView() = default;
  virtual bool Step(std::uint64_t done, std::uint64_t total) = 0;
  // While paused a question is open: the progress neither covers it nor counts the time
  // towards appearing.
  virtual void SetPaused(bool paused) { (void)paused; }
};

// Pauses a progress for as long as it lives.
class ProgressPause {
 public:
  explicit ProgressPause(ProgressView& view) : view_(view) { view_.SetPaused(true); }
  ~ProgressPause() { view_.SetPaused(false); }
  ProgressPause(const ProgressPause&) = delete;
  ProgressPause& operator=(const ProgressPause&) = delete;

 private:
  ProgressView& view_;
};

// The windows of import and export other than message boxes and file dialogs, behind an
// interface so that tests answer them without a nested event loop.
class ExchangeDialogs {
 public:
  virtual ~ExchangeDialogs() = default;
  // What happens to headwords the dictionary already has; nothing when cancelled. For a
  // StarDict import `synonyms` is given: whether its synonyms become entries, asked too.
  virtual std::optional<DuplicatePolicy> AskPolicy(DuplicatePolicy initial, bool* synonyms) = 0;
  // The progress of a run named by `label`, shown while the view lives.
  virtual std::unique_ptr<ProgressView> ShowProgress(const QString& label) = 0;
  // The same for loading a dictionary, which shows only when it lasts longer.
  virtual std::unique_ptr<ProgressView> ShowLoadProgress(const QString& label) = 0;
};

// The import dialog: keep, replace or append for headwords already there, and for StarDict
// whether its synonyms become entries; OK or Cancel.
class ImportDialog final : public QDialog {
  Q_OBJECT
 public:
  explicit ImportDialog(QWidget* parent = nullptr);
  DuplicatePolicy Policy() const;
  void SetPolicy(DuplicatePolicy policy);
  // The synonyms' check box, hidden unless a StarDict dictionary is imported.
  void OfferSynonyms(bool checked);
  bool Synonyms() const;

 private:
  QRadioButton* keep_ = nullptr;
  QRadioButton* replace_ = nullptr;
  QRadioButton* append_ = nullptr;
  QCheckBox* synonyms_ = nullptr;
};

// A progress dialog with a Cancel button that appears only when the run lasts `showAfterMs`,
// not counting the time it was paused. It appears at a Step; until then it processes no events.
class ProgressDialogView final : public ProgressView {
 public:
  static constexpr int kShowAfterMs = 300;
  static constexpr int kLoadShowAfterMs = 500;
  ProgressDialogView(QWidget* parent, const QString& label, int showAfterMs = kShowAfterMs);
  ~ProgressDialogView() override;
  bool Step(std::uint64_t done, std::uint64_t total) override;
  void SetPaused(bool paused) override;
  QProgressDialog* Dialog() const { return dialog_.get(); }

 private:
  qint64 RunMs() const;

  std::unique_ptr<QProgressDialog> dialog_;
  int showAfterMs_;
  QElapsedTimer running_;  // since the start or the last resume
  qint64 ranBefore_ = 0;   // ms run before the last pause
  bool paused_ = false;
  bool appeared_ = false;
};

class QtExchangeDialogs final : public ExchangeDialogs {
 public:
  explicit QtExchangeDialogs(QWidget* parent) : parent_(parent) {}
  std::optional<DuplicatePolicy> AskPolicy(DuplicatePolicy initial, bool* synonyms) override;
  std::unique_ptr<ProgressView> ShowProgress(const QString& label) override;
  std::unique_ptr<ProgressView> ShowLoadProgress(const QString& label) override;

 private:
  QWidget* parent_;
};

// What the commands use of the main window.
struct ExchangeContext {
  FileDialogs& files;
  ExchangeDialogs& dialogs;
  // A message box titled as the main window's.
  std::function<PromptAnswer(const QString& text, PromptKind kind, PromptButtons buttons)> ask;
  // The question whether a Windows-1250 dictionary that cannot hold `character` becomes a
  // Unicode one; true for yes.
  std::function<bool(const QString& character)> askUnicode;
};

// The choices of the last run, offered again by the next.
struct ExchangeChoices {
  QString importFile;
  DuplicatePolicy policy = DuplicatePolicy::Keep;
  bool synonyms = true;  // StarDict synonyms as entries "→ HEADWORD"
  QString exportFile;
  int exportFilter = kTsvFilter;
};

// Runs `work` with a progress named `label`; false when it was cancelled or failed. A file
// error, or too little memory for `fileName`, is shown.
bool RunWithProgress(const ExchangeContext& context, const QString& label, const QString& fileName,
                     const std::function<void(Progress, ProgressView&)>& work);

// Asks for the file and the policy, imports with progress (offering Unicode first when a
// Windows-1250 dictionary cannot hold the text) and shows the summary. True when the
// dictionary changed, its entries or its encoding; a cancelled or failed import leaves it
// exactly as it was.
bool RunImport(Document& doc, const ExchangeContext& context, ExchangeChoices& choices);

// Asks for the file and format and writes every entry with progress; a cancelled or failed
// export leaves the files that were there.
void RunExport(const Dictionary& dic, const ExchangeContext& context, ExchangeChoices& choices);

} // namespace lexarion
