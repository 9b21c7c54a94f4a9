/*
 * Converts captions and descriptions between stored text and Qt strings, picks the entry a refresh
 * should move to, and decides through a callback whether a new word may be added.
 */
#include "ui/main_logic.h"

#include <QFile>

#include <algorithm>

#include "model/text.h"
#include "ui/qt_text.h"

namespace lexarion {

QString CaptionText(std::string_view fileName, std::string_view title, TextEncoding encoding) {
  const std::string caption = DictionaryCaption(fileName, title);
  // Only a caption built from the file name holds the system's bytes.
  if (!fileName.empty() && title.empty()) return QFile::decodeName(QByteArray::fromStdString(caption));
  return ToQt(caption, encoding);
}

std::string NormaliseDescription(std::string_view editorText) {
  // Every line break becomes a lone \r. \r\n is replaced first so that its \n does not become a
  // second \r. Trailing \r and spaces are then cut, and text made only of them becomes empty.
  std::string text = ReplaceAll(ReplaceAll(editorText, "\r\n", "\r"), "\n", "\r");
  const auto end = text.find_last_not_of("\r ");
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

QString DescriptionToEditor(std::string_view description, TextEncoding encoding) {
  QString text = ToQt(description, encoding);
  text.replace(QChar(u'\r'), QChar(u'\n'));
  return text;
}

QString EditorRawToPlain(QString raw) {
  raw.replace(QChar::ParagraphSeparator, QChar(u'\n'));
  raw.replace(QChar::LineSeparator, QChar(u'\n'));
  return raw;
}

std::optional<int> RefreshTarget(const TWordList& words, int notFound, std::string_view shownCaption) {
  // Undoes the -(position)-1 form: notFound -4 gives position 3, clamped to the last index. Index
  // 0 or below, or an entry whose word is already shown, gives nothing.
  const long long position = -static_cast<long long>(notFound) - 1;
  const long long last = static_cast<long long>(words.size()) - 1;
  const long long i = std::min(position, last);
  if (i > 0 && words[static_cast<std::size_t>(i)].Word != shownCaption) return static_cast<int>(i);
  return std::nullopt;
}

bool ConfirmAdd(bool addPrompt, bool modifyPrompt, bool modified,
                const std::function<bool(AddQuestion)>& ask) {
  if (addPrompt) return ask(AddQuestion::AddNewWord);
  // With only the modify prompt on and the dictionary still unmodified, a refusal to modify still
  // lets the add question decide; a yes to modifying skips that question.
  if (!modified && modifyPrompt) {
    return ask(AddQuestion::ModifyDictionary) || ask(AddQuestion::AddNewWord);
  }
  return true;
}

} // namespace lexarion
