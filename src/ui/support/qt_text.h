#pragma once
// The widget boundary: the dictionary holds Windows-1250 bytes, widgets show and take Unicode.

#include <QString>

#include <string>
#include <string_view>

#include "model/dictionary.h"

namespace lexarion {

// Every byte maps to one character, so the conversion back gives the same bytes.
QString ToQt(std::string_view cp1250);

struct FromQtResult {
  std::string text;        // Windows-1250 bytes
  bool replaced = false;   // at least one character became "?"
  QString firstReplaced;   // the first character that could not be held
};

// A character Windows-1250 cannot hold is stored as "?".
FromQtResult FromQt(const QString& text);

// Dictionary text in its encoding: Windows-1250 bytes as above, or UTF-8 for Unicode, which
// holds every character (lone surrogates aside, which become "?").
QString ToQt(std::string_view text, TextEncoding encoding);
FromQtResult FromQt(const QString& text, TextEncoding encoding);

// The question that offers to turn a Windows-1250 dictionary into a Unicode one.
QString UnicodeQuestion(const QString& character);

// The status bar note for a replaced character.
QString ReplacedNote(const QString& character);

// A window title shown as it stands: Qt takes "[*]" in a title for the modified mark.
QString LiteralWindowTitle(QString title);

// Text from the core that is not dictionary data (error messages naming files and the system's
// reason): UTF-8 when it is valid UTF-8, otherwise Windows-1250.
QString MessageToQt(std::string_view message);

// A count as the number that picks a translation's plural form.
int PluralCount(std::size_t n);

// A fixed message of the core (unknown format, damaged file, "@" replaced) in the user's
// language; any other message as MessageToQt gives it.
QString CoreMessageToQt(std::string_view message);

// The note after a text save that changed line breaks, naming the first headword (UTF-8).
QString InexactDescriptionNote(std::string_view headwordUtf8);

// The note after a Windows-1250 save that left the dictionary's info out, naming its fields.
QString InfoLeftOutNote(const DictionaryInfo& info);

} // namespace lexarion
