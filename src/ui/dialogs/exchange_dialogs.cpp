/*
 * Runs the Import and Export commands and the windows they use. Each command asks for a file and
 * choices through the ExchangeContext, runs the reader or writer inside WithProgress, then reports
 * counts in a message box. WithProgress turns a cancel, a FileError or a bad_alloc into a false
 * result, showing a message for the last two. ProgressDialogView keeps its QProgressDialog hidden
 * until the run has lasted showAfterMs outside pauses, and processes events only from Step.
 * ExchangeChoices is read at the start and written back, so the next run offers the same file,
 * policy and filter.
 */
#include "ui/dialogs/exchange_dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QRadioButton>
#include <QVBoxLayout>

#include <limits>
#include <new>

#include "formats/entry_text.h"
#include "formats/input_file.h"
#include "files/atomic_file.h"
#include "ui/main/main_logic.h"
#include "ui/support/qt_text.h"

namespace lexarion {
namespace {

// QFile::encodeName gives the file system's 8-bit form of the name, which is what the readers and
// writers get as a std::string path.
std::string NativeName(const QString& fileName) { return QFile::encodeName(fileName).toStdString(); }

// Runs work that reports progress; false when the user cancelled it. Errors are shown, and
// false returned too.
template <typename Work>
bool WithProgress(const ExchangeContext& context, const QString& label, const QString& fileName, Work&& work) {
  // The view lives inside the try, so unwinding destroys it, and its dialog, before any handler
  // opens an error box.
  try {
    const std::unique_ptr<ProgressView> view = context.dialogs.ShowProgress(label);
    // The progress callback captures `view` by reference, so it is valid only during this call.
    work([&view](std::uint64_t done, std::uint64_t total) { return view->Step(done, total); }, *view);
    return true;
  } catch (const ExchangeCancelled&) {
  } catch (const FileError& error) {
    context.ask(MessageToQt(error.what()), PromptKind::Error, PromptButtons::Ok);
  } catch (const std::bad_alloc&) {
    context.ask(QCoreApplication::translate("lexarion::MainWindow", "Not enough memory for \"%1\".").arg(fileName),
                PromptKind::Error, PromptButtons::Ok);
  }
  return false;
}

} // namespace

bool RunWithProgress(const ExchangeContext& context, const QString& label, const QString& fileName,
                     const std::function<void(Progress, ProgressView&)>& work) {
  // Lets callers holding a std::function reach the template.
  return WithProgress(context, label, fileName, work);
}

ImportFormat ImportFormatFor(const QString& fileName, int filterIndex) {
  // A named filter decides the format outright; any other index, such as "All files", goes by the
  // file name through ImportFormatOfName.
  switch (filterIndex) {
    case kTsvFilter: return ImportFormat::Tsv;
    case kCsvFilter: return ImportFormat::Csv;
    case kStarDictFilter: return ImportFormat::StarDict;
    case kDictdFilter: return ImportFormat::Dictd;
    default: return ImportFormatOfName(NativeName(fileName));
  }
}

int ExportFilterFor(const QString& fileName, int filterIndex) {
  // The suffix wins whenever ExportFilterOfSuffix maps it to a filter; otherwise the dialog's
  // filter stands.
  return ExportFilterOfSuffix(QFileInfo(fileName).suffix()).value_or(filterIndex);
}

QString ExportStartPath(const QString& dictionaryFile, const QString& lastExport, int filterIndex) {
  // Without a dictionary file the last export path is offered, which may itself be empty.
  if (dictionaryFile.isEmpty()) return lastExport;
  const QFileInfo dictionary(dictionaryFile);
  // completeBaseName drops only the last suffix: "/dics/cs.en.dic" becomes "/dics/cs.en." followed
  // by ExportSuffix(filterIndex).
  return dictionary.dir().filePath(dictionary.completeBaseName() + QLatin1Char('.') + ExportSuffix(filterIndex));
}

QString ImportSummaryText(const ImportSummary& summary) {
  // The five arg calls fill %1 to %5 in the order written.
  QString text = QCoreApplication::translate("lexarion::MainWindow",
                                             "Added: %1\nReplaced: %2\nAppended: %3\nLeft alone: %4\nRefused: %5")
                     .arg(summary.Added)
                     .arg(summary.Replaced)
                     .arg(summary.Appended)
                     .arg(summary.LeftAlone)
                     .arg(summary.RefusedCount);
  if (summary.Joined > 0) {
    // PluralCount is passed as the count, so translations can pick a plural form; the line appears
    // only when some lines were joined.
    text += QStringLiteral("\n\n") +
            QCoreApplication::translate("lexarion::MainWindow",
                                        "%1 lines were joined to an earlier line with the same headword.", nullptr,
                                        PluralCount(summary.Joined))
                .arg(summary.Joined);
  }
  if (summary.ConvertedToUnicode) {
    text += QStringLiteral("\n\n") + QCoreApplication::translate("lexarion::MainWindow", "The dictionary is now a Unicode one.");
  }
  if (!summary.Refused.empty()) text += QStringLiteral("\n\n") + QCoreApplication::translate("lexarion::MainWindow", "Refused lines:");
  for (const RefusedLine& refused : summary.Refused) {
    text += QLatin1Char('\n') +
            QCoreApplication::translate("lexarion::MainWindow", "line %1: %2").arg(refused.Line).arg(MessageToQt(refused.Reason));
  }
  // Refused may hold fewer lines than RefusedCount counts: with 14 refused and 10 listed, this
  // adds "(4 more not listed)".
  if (summary.RefusedCount > summary.Refused.size()) {
    const std::size_t more = summary.RefusedCount - summary.Refused.size();
    text += QLatin1Char('\n') +
            QCoreApplication::translate("lexarion::MainWindow", "(%1 more not listed)", nullptr, PluralCount(more)).arg(more);
  }
  // What the lookup programs' formats left out, counted (English, from the import itself).
  for (const std::string& line : ImportNotes(summary)) text += QStringLiteral("\n") + MessageToQt(line);
  // Each warning gets its own paragraph, after the notes.
  for (const std::string& warning : summary.Warnings) {
    text += QStringLiteral("\n\n") + QCoreApplication::translate("lexarion::MainWindow", "Warning: %1").arg(MessageToQt(warning));
  }
  return text;
}

namespace {

// The first entries left out, named as the tool names them: “a”, “b”, “c” …
QString Named(const std::vector<std::string>& names, std::size_t count) {
  QStringList quoted;
  // Each name is wrapped in curly quotes, and the list starts with a space so it follows the
  // sentence before it.
  for (const std::string& name : names) quoted << QStringLiteral("\u201C%1\u201D").arg(MessageToQt(name));
  // The ellipsis marks that more entries were left out than named: names a, b, c with count 5 give
  // ' “a”, “b”, “c” …'.
  return QStringLiteral(" ") + quoted.join(QStringLiteral(", ")) + (count > names.size() ? QStringLiteral(" \u2026") : QString());
}

} // namespace

QString StarDictSummaryText(const StarDictSummary& summary) {
  QString text;
  if (summary.EmptyDescriptions > 0) {
    // A single entry gets its own sentence rather than a plural form with 1.
    text += (summary.EmptyDescriptions == 1
                 ? QCoreApplication::translate(
                       "lexarion::MainWindow",
                       "1 entry with an empty description was left out: StarDict readers cannot show it.")
                 : QCoreApplication::translate(
                       "lexarion::MainWindow",
                       "%1 entries with an empty description were left out: StarDict readers cannot show them.",
                       nullptr, PluralCount(summary.EmptyDescriptions))
                       .arg(summary.EmptyDescriptions)) +
            Named(summary.EmptyDescriptionNames, summary.EmptyDescriptions);
  }
  if (summary.BadHeadwords > 0) {
    // The newline is added only when an earlier note was written, so the text never starts with a
    // blank line.
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += (summary.BadHeadwords == 1
                 ? QCoreApplication::translate(
                       "lexarion::MainWindow",
                       "1 entry was left out: its headword holds the character 0 or passes 255 bytes.")
                 : QCoreApplication::translate(
                       "lexarion::MainWindow",
                       "%1 entries were left out: their headwords hold the character 0 or pass 255 bytes.", nullptr,
                       PluralCount(summary.BadHeadwords))
                       .arg(summary.BadHeadwords)) +
            Named(summary.BadHeadwordNames, summary.BadHeadwords);
  }
  return text;
}

// ---- Windows

ImportDialog::ImportDialog(QWidget* parent) : QDialog(parent) {
  // Stable object names let the widgets be found with findChild.
  setObjectName(QStringLiteral("ImportDialog"));
  setWindowTitle(tr("Import"));
  auto* group = new QGroupBox(tr("Headwords the dictionary already has"), this);
  keep_ = new QRadioButton(tr("&Keep the existing description"), group);
  keep_->setObjectName(QStringLiteral("Keep"));
  replace_ = new QRadioButton(tr("&Replace it with the imported one"), group);
  replace_->setObjectName(QStringLiteral("Replace"));
  append_ = new QRadioButton(tr("&Append the imported one on a new line"), group);
  append_->setObjectName(QStringLiteral("Append"));
  auto* choices = new QVBoxLayout(group);
  // The three radio buttons share the group box as parent, so Qt keeps exactly one checked; Keep
  // is checked first.
  for (QRadioButton* button : {keep_, replace_, append_}) choices->addWidget(button);
  keep_->setChecked(true);

  synonyms_ = new QCheckBox(tr("Import StarDict &synonyms as entries pointing to their headword"), this);
  synonyms_->setObjectName(QStringLiteral("Synonyms"));
  synonyms_->setChecked(true);
  // Hidden until OfferSynonyms, so non-StarDict imports never show it.
  synonyms_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(synonyms_);
  layout->addWidget(buttons);
}

void ImportDialog::OfferSynonyms(bool checked) {
  // Starts from the caller's remembered choice.
  synonyms_->setChecked(checked);
  synonyms_->show();
}

bool ImportDialog::Synonyms() const { return synonyms_->isChecked(); }

DuplicatePolicy ImportDialog::Policy() const {
  // Keep is the fallback when neither of the other two is checked.
  if (replace_->isChecked()) return DuplicatePolicy::Replace;
  if (append_->isChecked()) return DuplicatePolicy::Append;
  return DuplicatePolicy::Keep;
}

void ImportDialog::SetPolicy(DuplicatePolicy policy) {
  switch (policy) {
    case DuplicatePolicy::Keep: keep_->setChecked(true); break;
    case DuplicatePolicy::Replace: replace_->setChecked(true); break;
    case DuplicatePolicy::Append: append_->setChecked(true); break;
  }
}

ProgressDialogView::ProgressDialogView(QWidget* parent, const QString& label, int showAfterMs)
    : dialog_(std::make_unique<QProgressDialog>(QString(), QProgressDialog::tr("Cancel"), 0, 1000, parent)),
      showAfterMs_(showAfterMs) {
  dialog_->setObjectName(QStringLiteral("ExchangeProgress"));
  // The label names a file, shown as it is.
  auto* text = new QLabel(label);
  text->setObjectName(QStringLiteral("ProgressLabel"));
  // PlainText keeps a file name containing "<" or "&" from being read as markup.
  text->setTextFormat(Qt::PlainText);
  dialog_->setLabel(text);
  dialog_->setWindowTitle(QStringLiteral("Lexarion"));
  // Modal, so that only its Cancel button can be pressed while the work goes on.
  dialog_->setWindowModality(Qt::WindowModal);
  // The dialog's own timer would show it from within any event loop, a question's included,
  // and cover the question; when it appears is decided here instead.
  dialog_->setMinimumDuration(std::numeric_limits<int>::max());
  // With auto reset and close off, reaching the maximum neither rewinds nor hides the dialog; only
  // this object's destruction ends it.
  dialog_->setAutoReset(false);
  dialog_->setAutoClose(false);
  dialog_->setValue(0);
  // The appearance delay counts from construction.
  running_.start();
}

ProgressDialogView::~ProgressDialogView() = default;

// Time run so far: earlier stretches plus the current one, which counts only while not paused.
qint64 ProgressDialogView::RunMs() const { return ranBefore_ + (paused_ ? 0 : running_.elapsed()); }

bool ProgressDialogView::Step(std::uint64_t done, std::uint64_t total) {
  // Remembered to tell whether the bar visibly moved during this step.
  const int before = dialog_->value();
  // An input of unknown size shows a busy bar.
  if (total == 0) {
    dialog_->setRange(0, 0);
    dialog_->setValue(0);
  } else {
    // done is clamped to total, then scaled: 3 of 7 gives 3000 / 7 = 428.
    dialog_->setValue(static_cast<int>(std::min<std::uint64_t>(done, total) * 1000 / total));
  }
  // The first step past the delay shows and raises the dialog, and processes events once so it
  // paints.
  if (!appeared_ && !paused_ && RunMs() >= showAfterMs_) {
    appeared_ = true;
    dialog_->show();
    dialog_->raise();
    QCoreApplication::processEvents();
  } else if (appeared_ && !paused_ && (dialog_->value() != before || total == 0)) {
    // Often enough for Cancel to be pressed, and at most a thousand times a run.
    QCoreApplication::processEvents();
  }
  // A Cancel press is seen at the first step that processes events after it.
  return !dialog_->wasCanceled();
}

void ProgressDialogView::SetPaused(bool paused) {
  // Setting the same state twice does nothing, so a time stretch is never added twice.
  if (paused == paused_) return;
  if (paused) {
    // The current stretch is banked before the pause; resuming restarts the timer and shows the
    // dialog again if it had appeared.
    ranBefore_ += running_.elapsed();
    if (appeared_) dialog_->hide();
  } else {
    running_.restart();
    if (appeared_) dialog_->show();
  }
  paused_ = paused;
}

std::optional<DuplicatePolicy> QtExchangeDialogs::AskPolicy(DuplicatePolicy initial, bool* synonyms) {
  // The dialog lives on the stack and exec runs a nested event loop until it closes.
  ImportDialog dialog(parent_);
  dialog.SetPolicy(initial);
  if (synonyms != nullptr) dialog.OfferSynonyms(*synonyms);
  // On Cancel `*synonyms` is left untouched.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  if (synonyms != nullptr) *synonyms = dialog.Synonyms();
  return dialog.Policy();
}

std::unique_ptr<ProgressView> QtExchangeDialogs::ShowProgress(const QString& label) {
  // The default delay of kShowAfterMs applies; loading uses the longer kLoadShowAfterMs below.
  return std::make_unique<ProgressDialogView>(parent_, label);
}

std::unique_ptr<ProgressView> QtExchangeDialogs::ShowLoadProgress(const QString& label) {
  return std::make_unique<ProgressDialogView>(parent_, label, ProgressDialogView::kLoadShowAfterMs);
}

// ---- Commands

bool RunImport(Document& doc, const ExchangeContext& context, ExchangeChoices& choices) {
  // The first import starts in the dictionary's folder.
  const std::optional<SaveChoice> file = context.files.ImportFile(
      choices.importFile.isEmpty() ? DialogStartPath(QString(), QFile::decodeName(doc.Dic().FileName().c_str()), true)
                                   : choices.importFile);
  // A cancelled file dialog ends the command with nothing changed.
  if (!file) return false;
  // The file is remembered even if a later step cancels.
  choices.importFile = file->fileName;
  // A non-empty message from ForeignFileMessage stops the import before the policy is asked.
  if (const std::string foreign = ForeignFileMessage(NativeName(file->fileName)); !foreign.empty()) {
    context.ask(MessageToQt(foreign), PromptKind::Warning, PromptButtons::Ok);
    return false;
  }
  const ImportFormat format = ImportFormatFor(file->fileName, file->filterIndex);
  // Worked on a copy, so the choices change only once the policy dialog is accepted.
  bool synonyms = choices.synonyms;
  const std::optional<DuplicatePolicy> policy =
      context.dialogs.AskPolicy(choices.policy, format == ImportFormat::StarDict ? &synonyms : nullptr);
  if (!policy) return false;
  choices.policy = *policy;
  choices.synonyms = synonyms;

  ImportSummary summary;
  // The folderless name labels the progress and names the file in a memory error.
  const QString name = QFileInfo(file->fileName).fileName();
  const bool done = WithProgress(context, QCoreApplication::translate("lexarion::MainWindow", "Importing \u201C%1\u201D...").arg(name), name, [&](Progress progress, ProgressView& view) {
    ImportOptions options;
    options.Policy = *policy;
    options.SynonymsAsEntries = synonyms;
    options.OnProgress = std::move(progress);
    // While the Unicode question is open the progress is paused, so it neither covers the question
    // nor counts that time towards appearing.
    options.OfferUnicode = [&context, &view](const std::string& character) {
      const ProgressPause pause(view);
      return context.askUnicode(QString::fromStdString(character));
    };
    // StarDict and dictd are read from the path; the other formats are read through an InputFile
    // whose size drives the progress.
    if (format == ImportFormat::StarDict || format == ImportFormat::Dictd) {
      summary = ImportFile(doc, format, NativeName(file->fileName), options);
      return;
    }
    InputFile input(NativeName(file->fileName));
    summary = ImportEntries(doc, format, input, input.size(), options);
  });
  // A cancelled or failed run shows no summary and reports no change.
  if (!done) return false;
  context.ask(ImportSummaryText(summary), PromptKind::Information, PromptButtons::Ok);
  // A converted encoding counts as a change even when no entry was touched.
  return summary.Changed() || summary.ConvertedToUnicode;
}

void RunExport(const Dictionary& dic, const ExchangeContext& context, ExchangeChoices& choices) {
  const QString start = ExportStartPath(QFile::decodeName(dic.FileName().c_str()), choices.exportFile,
                                        choices.exportFilter);
  const std::optional<SaveChoice> file = context.files.ExportFile(start, choices.exportFilter);
  if (!file) return;
  // A typed extension names the format, whatever filter the dialog shows.
  const int filter = ExportFilterFor(file->fileName, file->filterIndex);
  // Remembered before writing, so a failed export still offers the same file and format next time.
  choices.exportFile = file->fileName;
  choices.exportFilter = filter;

  const std::string target = NativeName(file->fileName);
  const QString name = QFileInfo(file->fileName).fileName();
  ExportFormat format = ExportFormat::Tsv;
  // Any filter not listed, kTsvFilter included, writes TSV.
  switch (filter) {
    case kCsvFilter: format = ExportFormat::Csv; break;
    case kStarDictFilter: format = ExportFormat::StarDict; break;
    case kDictdFilter: format = ExportFormat::Dictd; break;
    case kAnkiFilter: format = ExportFormat::Anki; break;
    default: break;
  }
  // Readers list the dictionary by this name: its title, or else its file's name.
  const std::string bookName = ExportName(dic, NativeName(QFileInfo(file->fileName).completeBaseName()));
  ExportSummary summary;
  const bool done = WithProgress(context, QCoreApplication::translate("lexarion::MainWindow", "Exporting \u201C%1\u201D...").arg(name), name, [&](Progress progress, ProgressView&) {
    summary = ExportDictionary(dic, format, target, bookName, progress);
  });
  // If the run failed, the summary keeps its default counts.
  const StarDictSummary& written = summary.StarDict;
  const DictdSummary& dictd = summary.Dictd;
  QString note = StarDictSummaryText(written);
  // dictd leaves out two kinds of entry, reported in one sentence.
  const std::size_t leftOut = dictd.BadHeadwords + dictd.NoLetters;
  if (leftOut > 0) {
    note += leftOut == 1
                ? QCoreApplication::translate("lexarion::MainWindow",
                                              "1 entry was left out: dictd cannot look up a headword with a line "
                                              "break or without a letter or digit.")
                : QCoreApplication::translate("lexarion::MainWindow",
                                              "%1 entries were left out: dictd cannot look up a headword with a line "
                                              "break or without a letter or digit.", nullptr, PluralCount(leftOut))
                      .arg(leftOut);
    // The bad headwords are named first, then names without a letter or digit fill the list up to
    // kNamedLeftOut.
    std::vector<std::string> names = dictd.BadHeadwordNames;
    for (const std::string& name : dictd.NoLetterNames) {
      if (names.size() < kNamedLeftOut) names.push_back(name);
    }
    note += Named(names, leftOut);
  }
  // The note is shown only after a finished export that left something out.
  if (done && !note.isEmpty()) context.ask(note, PromptKind::Information, PromptButtons::Ok);
}

} // namespace lexarion
