/*
 * Plain functions that turn dictionary data into the main window's texts and make its small
 * choices: the caption, the description as the editor shows it, the entry a refresh moves to, the
 * add confirmations, where file dialogs start, which dropped file to open, and the Recent files
 * and Undo/Redo item texts. None holds state, and each depends only on its arguments. The
 * translated texts use the "lexarion::MainWindow" context, so they share their translations with
 * the window.
 */
#include "ui/main/main_logic.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "model/text.h"
#include "ui/support/qt_text.h"

namespace lexarion {

QString CaptionText(std::string_view fileName, std::string_view title, TextEncoding encoding) {
  const std::string caption = DictionaryCaption(fileName, title);
  // Only a caption built from the file name holds the system's bytes.
  if (!fileName.empty() && title.empty()) return QFile::decodeName(QByteArray::fromStdString(caption));
  // When there is a title, or no file name, the caption is decoded with `encoding` (Windows-1250
  // by default).
  return ToQt(caption, encoding);
}

QString DescriptionToEditor(std::string_view description, TextEncoding encoding) {
  QString text = ToQt(description, encoding);
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

QString EditorRawToPlain(QString raw) {
  // A QTextDocument's raw text separates blocks with U+2029 and marks soft line breaks
  // (Shift+Enter) with U+2028, so both become LF.
  raw.replace(QChar::ParagraphSeparator, QChar(u'\n'));
  raw.replace(QChar::LineSeparator, QChar(u'\n'));
  return raw;
}

std::optional<int> RefreshTarget(const EntryList& words, int notFound, std::string_view shownCaption) {
  // FindWord encodes a miss as -(position)-1, so -4 means the insertion position 3. It is widened
  // to long long so that negating it and subtracting from the size cannot overflow int.
  const long long position = -static_cast<long long>(notFound) - 1;
  const long long last = static_cast<long long>(words.size()) - 1;
  // For example, with notFound -4 and three words, last is 2 and i is 2. An empty list gives last
  // -1, so i is negative and no target is returned.
  const long long i = std::min(position, last);
  if (i > 0 && words[static_cast<std::size_t>(i)].Word != shownCaption) return static_cast<int>(i);
  return std::nullopt;
}

bool ConfirmAdd(bool addPrompt, bool modifyPrompt, bool modified,
                const std::function<bool(AddQuestion)>& ask) {
  // With the add prompt on, that one question decides.
  if (addPrompt) return ask(AddQuestion::AddNewWord);
  // On an unmodified dictionary the first-change question comes first: OK adds at once, and Cancel
  // still asks the add question, whose OK also adds.
  if (!modified && modifyPrompt) {
    return ask(AddQuestion::ModifyDictionary) || ask(AddQuestion::AddNewWord);
  }
  // With no prompt that applies, the word is added without asking.
  return true;
}

QString NotFoundNote(const QString& text) {
  // The curly quotes and the dash are part of the translation key, so translators see them as
  // typed.
  return QCoreApplication::translate("lexarion::MainWindow",
                                     "\u201C%1\u201D is not in the dictionary \u2014 press Enter to add it")
      .arg(text);
}

QString DialogStartPath(const QString& currentFile, const QString& lastUsed, bool forSave) {
  if (!currentFile.isEmpty()) return currentFile;
  if (!forSave || lastUsed.isEmpty()) return lastUsed;
  // For example, lastUsed "/home/x/a.dic" for Save As gives "/home/x/". absolutePath ends in "/"
  // only at the root, which the check below keeps from doubling.
  const QString folder = QFileInfo(lastUsed).absolutePath();
  return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

std::optional<QString> DroppedDictionary(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  // A drag of several files, or of a URL that is not a local file, is not taken.
  if (urls.size() != 1 || !urls.front().isLocalFile()) return std::nullopt;
  const QString file = urls.front().toLocalFile();
  if (!file.endsWith(QStringLiteral(".dic"), Qt::CaseInsensitive)) return std::nullopt;
  return file;
}

QString RecentItemText(int index, const QString& path) {
  QString shown = path;
  // The path's "&" is doubled so the menu shows it instead of using it as an access key, e.g.
  // index 0 and "R&D.dic" give "&1 R&&D.dic", where 1 is the key.
  shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

namespace {

// 1,204 in English; the separator is the language's.
QString GroupedCount(std::size_t n) {
  const QString separator = QCoreApplication::translate("lexarion::MainWindow", ",", "thousands separator");
  QString digits = QString::number(n);
  // Separators are inserted from the right, so earlier positions don't shift: "1234567" becomes
  // "1234,567", then "1,234,567". With four or fewer digits at most one is added, and with three
  // or fewer none.
  for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, separator);
  return digits;
}

} // namespace

QString UndoItemText(const QString& verb, const StepName* step) {
  // A null step (nothing to undo or redo) leaves the bare verb.
  if (step == nullptr) return verb;
  // A headword shows as it is, its "&" no access key.
  QString headword = QString::fromStdString(step->Headword);
  headword.replace(QLatin1Char('&'), QStringLiteral("&&"));
  // `n` only picks translate's plural form; the number shown is step->Count with its groups
  // separated.
  const int n = PluralCount(step->Count);
  QString what;
  switch (step->kind) {
    case StepName::Kind::Add: what = QCoreApplication::translate("lexarion::MainWindow", "Add \"%1\"").arg(headword); break;
    case StepName::Kind::Delete:
      // A count of 1 has its own text, and any other count goes through the plural form.
      what = step->Count == 1 ? QCoreApplication::translate("lexarion::MainWindow", "Delete 1 word")
                              : QCoreApplication::translate("lexarion::MainWindow", "Delete %1 words", nullptr, n)
                                    .arg(GroupedCount(step->Count));
      break;
    case StepName::Kind::Description:
      what = QCoreApplication::translate("lexarion::MainWindow", "Description of \"%1\"").arg(headword);
      break;
    case StepName::Kind::Title: what = QCoreApplication::translate("lexarion::MainWindow", "Title"); break;
    case StepName::Kind::Import:
      what = step->Count == 1 ? QCoreApplication::translate("lexarion::MainWindow", "Import (1 entry)")
                              : QCoreApplication::translate("lexarion::MainWindow", "Import (%1 entries)", nullptr, n)
                                    .arg(GroupedCount(step->Count));
      break;
    case StepName::Kind::Language: what = QCoreApplication::translate("lexarion::MainWindow", "Language"); break;
    case StepName::Kind::ConvertToUnicode:
      what = QCoreApplication::translate("lexarion::MainWindow", "Convert to Unicode");
      break;
    case StepName::Kind::ConvertToWindows1250:
      what = QCoreApplication::translate("lexarion::MainWindow", "Convert to Windows-1250");
      break;
    case StepName::Kind::Properties:
      what = QCoreApplication::translate("lexarion::MainWindow", "Properties");
      break;
    case StepName::Kind::Merge: what = QCoreApplication::translate("lexarion::MainWindow", "Merge"); break;
    case StepName::Kind::Recovered:
      // Recovery always uses the plural form, with no separate text for one change.
      what = QCoreApplication::translate("lexarion::MainWindow", "Recovery (%1 changes)", nullptr, n)
                 .arg(GroupedCount(step->Count));
      break;
  }
  // Some languages set the step off from the verb with a colon.
  return QCoreApplication::translate("lexarion::MainWindow", "%1 %2", "Undo or Redo, then the step").arg(verb, what);
}

} // namespace lexarion
