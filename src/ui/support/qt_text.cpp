/*
 * Converts text between the widgets' QString and the core's byte strings, choosing Windows-1250 or
 * UTF-8 by the dictionary's encoding. It also builds translated notes and questions that embed
 * core text. Windows-1250 goes through the per-byte Cp1250 tables and reports any character that
 * has no byte. Other core messages are read as UTF-8 when valid and as Windows-1250 otherwise.
 */
#include "ui/support/qt_text.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <climits>

#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "model/codepage.h"
#include "model/utf8.h"

namespace lexarion {

QString ToQt(std::string_view cp1250) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1250.size()));
  for (const char c : cp1250) {
    // Every Windows-1250 character lies in the Basic Multilingual Plane.
    out.append(QChar(static_cast<char16_t>(Cp1250ToUnicode(static_cast<unsigned char>(c)))));
  }
  return out;
}

FromQtResult FromQt(const QString& text) {
  FromQtResult result;
  result.text.reserve(static_cast<std::size_t>(text.size()));
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    char32_t cp = text.at(i).unicode();
    qsizetype width = 1;
    // A valid surrogate pair is joined into one code point and takes up two code units; a high
    // surrogate with no low surrogate after it is looked up alone.
    if (QChar::isHighSurrogate(cp) && i + 1 < n && text.at(i + 1).isLowSurrogate()) {
      cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
      width = 2;
    }
    if (const auto byte = UnicodeToCp1250(cp)) {
      result.text.push_back(static_cast<char>(*byte));
    } else {
      result.text.push_back('?');
      // Only the first character that cannot be held is kept for the note; later ones just become
      // '?'. Example: "a", U+1F600, "b" gives "a?b", with replaced true and firstReplaced the
      // two-unit character.
      if (!result.replaced) result.firstReplaced = text.mid(i, width);
      result.replaced = true;
    }
    // Skips the low surrogate already used; with width 1 this adds nothing.
    i += width - 1;
  }
  return result;
}

QString ToQt(std::string_view text, TextEncoding encoding) {
  if (encoding == TextEncoding::Windows1250) return ToQt(text);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

FromQtResult FromQt(const QString& text, TextEncoding encoding) {
  if (encoding == TextEncoding::Windows1250) return FromQt(text);
  FromQtResult result;
  // No replacement happens on this path, so replaced stays false and firstReplaced stays empty.
  result.text = text.toStdString();
  return result;
}

namespace {

// "ˈ" (U+02C8): the character may be invisible, its code point is not.
QString QuotedCharacter(const QString& character) {
  // Passes through std::string (UTF-8) to the core's quoting, then back through MessageToQt.
  return MessageToQt(lexarion::QuotedCharacter(character.toStdString()));
}

} // namespace

QString UnicodeQuestion(const QString& character) {
  return QCoreApplication::translate("lexarion::MainWindow",
                                     "This Windows-1250 dictionary cannot hold %1. Convert this dictionary to Unicode? "
                                     "Older versions cannot open Unicode dictionaries.")
      .arg(QuotedCharacter(character));
}

QString ReplacedNote(const QString& character) {
  return QCoreApplication::translate("lexarion::MainWindow", "%1 cannot be held in Windows-1250 and was stored as \"?\"")
      .arg(QuotedCharacter(character));
}

QString LiteralWindowTitle(QString title) {
  // Example: "a[*]b" becomes "a[*][*]b".
  return title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

QString MessageToQt(std::string_view message) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = decoder.decode(QByteArrayView(message.data(), static_cast<qsizetype>(message.size())));
  // The stateless decoder reports invalid UTF-8 after one pass; the Windows-1250 fallback maps
  // every byte, so any message yields text.
  return decoder.hasError() ? ToQt(message) : text;
}

// Counts above INT_MAX are capped at INT_MAX rather than wrapping to a negative number.
int PluralCount(std::size_t n) { return static_cast<int>(std::min<std::size_t>(n, INT_MAX)); }

QString CoreMessageToQt(std::string_view message) {
  if (message == kUnknownFormatMessage) return QCoreApplication::translate("lexarion::MainWindow", "Unknown Xelm format");
  if (message == kReadErrorMessage) return QCoreApplication::translate("lexarion::MainWindow", "An error occured.");
  if (message == kAtReplacedMessage) {
    return QCoreApplication::translate("lexarion::MainWindow",
                                       "The @ characters at the beginning of lines had to replace with %");
  }
  return MessageToQt(message);
}

QString InexactDescriptionNote(std::string_view headwordUtf8) {
  return QCoreApplication::translate(
             "lexarion::MainWindow",
             "The text format cannot keep every line break of the descriptions: line feeds are saved as line "
             "breaks and a line break at the end of a description is dropped. The first description changed "
             "is that of \"%1\".")
      .arg(MessageToQt(DisplayText(headwordUtf8)));
}

QString InfoLeftOutNote(const DictionaryInfo& info) {
  QStringList names;
  // Only fields that have a value are named, in this order, joined with ", ".
  if (!info.Description.empty()) names << QCoreApplication::translate("lexarion::MainWindow", "description");
  if (!info.Author.empty()) names << QCoreApplication::translate("lexarion::MainWindow", "author");
  if (!info.Website.empty()) names << QCoreApplication::translate("lexarion::MainWindow", "website");
  if (!info.Email.empty()) names << QCoreApplication::translate("lexarion::MainWindow", "e-mail");
  return QCoreApplication::translate("lexarion::MainWindow",
                                     "The Windows-1250 formats have no place for the dictionary's properties (%1): the "
                                     "file was saved without them. Save the dictionary as a Unicode one to keep them.")
      .arg(names.join(QStringLiteral(", ")));
}

} // namespace lexarion
