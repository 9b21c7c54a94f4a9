#pragma once
// Decisions of the main window as plain functions, so tests call them without widgets.

#include <QString>

class QMimeData;

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"
#include "model/dictionary.h"

namespace lexarion {

// Window caption and application title. File names are the system's bytes (UTF-8 here),
// titles are Windows-1250.
QString CaptionText(std::string_view fileName, std::string_view title,
                    TextEncoding encoding = TextEncoding::Windows1250);

// A stored description as the editor shows it: each CR starts a new line.
QString DescriptionToEditor(std::string_view description, TextEncoding encoding = TextEncoding::Windows1250);

// The editor document's raw text with its block separators as LF. Unlike toPlainText() this
// keeps no-break spaces, so every Windows-1250 byte survives the editor.
QString EditorRawToPlain(QString raw);

// The entry a refresh shows for a text that is not a headword: the one at the insertion
// position (the last entry when the text orders after all), unless that is position 0 or
// the label already shows it. `notFound` is FindWord's negative result.
std::optional<int> RefreshTarget(const EntryList& words, int notFound, std::string_view shownCaption);

// The confirmations before a word is added. `ask` shows one question and returns true for OK.
enum class AddQuestion { AddNewWord, ModifyDictionary };
bool ConfirmAdd(bool addPrompt, bool modifyPrompt, bool modified,
                const std::function<bool(AddQuestion)>& ask);

// Status panel 0 while the typed text is not a headword.
QString NotFoundNote(const QString& text);

// Where the Open and Save As dialogs start: on the current dictionary's file; without one,
// Open on the last file used and Save As in that file's folder with no name filled in
// (a path ending in "/").
QString DialogStartPath(const QString& currentFile, const QString& lastUsed, bool forSave);

// The dictionary file a drag carries: one local file named *.dic (any letter case).
std::optional<QString> DroppedDictionary(const QMimeData& data);

// A Recent files item: "&1 path", the path's own ampersands kept as text.
QString RecentItemText(int index, const QString& path);

// Edit -> Undo or Redo as it reads for the step it would take back or do again: `verb` ("&Undo")
// then what the step did, e.g. Undo Add "cat", Undo Delete 3 words, Undo Import (1,204 entries).
QString UndoItemText(const QString& verb, const StepName* step);

} // namespace lexarion
