#pragma once
// The commands that change the dictionary, each one step of the history with its name. Texts are
// the dictionary's bytes (Windows-1250, or UTF-8 for a Unicode dictionary). The questions before
// a command (confirmations, the offer of Unicode) are the caller's; what a command does, and
// whether there is anything to do, is decided here.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace lexarion {

// Adds `headword` with an empty description at its place in the order, as a step named Add with
// the headword. Returns that place; none when the headword is empty or already there.
std::optional<std::size_t> AddWord(Document& doc, std::string headword);

// The editor's text stored as a description: lines separated by single CRs, no LF, and no
// trailing CRs or spaces.
std::string NormaliseDescription(std::string_view editorText);

// The description of the entry at `position` as typed in the editor (NormaliseDescription):
// typing in one entry is one step, named Description with the headword, until another entry
// is shown (Document::CloseStep).
void Describe(Document& doc, std::size_t position, std::string_view editorText);

// Removes the entries of `ranges` (ascending and apart) as one step named Delete with their
// number; nothing for no entries. Returns how many went.
std::size_t DeleteRanges(Document& doc, std::vector<EntryRange> ranges);

// The dictionary's title; false (no step) when it has that title already.
bool Retitle(Document& doc, std::string title);

// The dictionary's description, author, website and e-mail; false (no step) when unchanged.
bool SetProperties(Document& doc, DictionaryInfo info);

// A Windows-1250 dictionary becomes a Unicode one in the root order; false for a Unicode one.
bool ConvertToUnicode(Document& doc);

// Orders a Unicode dictionary by `language` ("" for the root order); false (no step) for a
// Windows-1250 dictionary or the order it has.
bool SetLanguage(Document& doc, const std::string& language);

// Orders the dictionary by `language`, making it a Unicode one when it is not (the tool's
// --language).
void OrderBy(Document& doc, const std::string& language);

} // namespace lexarion
