/*
 * Implements each dictionary command as at most one Document::Apply call with a step name, after
 * checks that return early without a step when there is nothing to change. Insertion places come
 * from FindWord, and editor text is normalised here before it reaches the document. SetLanguage
 * checks the encoding and the current language before delegating to OrderBy, which applies without
 * checking.
 */
#include "commands/dictionary_commands.h"

#include <utility>

#include "model/codepage.h"
#include "model/lookup.h"
#include "model/text.h"

namespace lexarion {

std::optional<std::size_t> AddWord(Document& doc, std::string headword) {
  if (headword.empty()) return std::nullopt;
  // A negative result encodes the insertion place as −place−1; −3 means place 2.
  const int found = FindWord(doc.Dic(), headword);
  if (found >= 0) return std::nullopt;
  const auto position = static_cast<std::size_t>(-found - 1);
  // Step names are UTF-8.
  std::string name = DictionaryEncoding(doc.Dic()) == TextEncoding::Unicode ? headword : Cp1250ToUtf8(headword);
  doc.Apply({InsertEntries{{{position, 1}}, {{std::move(headword), std::string()}}}},
            {StepName::Kind::Add, std::move(name), 1});
  return position;
}

std::string NormaliseDescription(std::string_view editorText) {
  // CRLF becomes CR before lone LFs are replaced, so a CRLF yields one CR rather than two.
  std::string text = ReplaceAll(ReplaceAll(editorText, "\r\n", "\r"), "\n", "\r");
  const auto end = text.find_last_not_of("\r ");
  // Text made only of CRs and spaces leaves find_last_not_of at npos and becomes empty.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

void Describe(Document& doc, std::size_t position, std::string_view editorText) {
  doc.SetDescription(position, NormaliseDescription(editorText));
}

std::size_t DeleteRanges(Document& doc, std::vector<EntryRange> ranges) {
  std::size_t count = 0;
  for (const EntryRange& r : ranges) count += r.Count;
  // No ranges, or ranges whose counts are all zero, make no step.
  if (count == 0) return 0;
  doc.Apply({RemoveEntries{std::move(ranges)}}, {StepName::Kind::Delete, {}, count});
  return count;
}

bool Retitle(Document& doc, std::string title) {
  // Comparing first keeps an unchanged title out of the history.
  if (title == doc.Dic().Title()) return false;
  doc.Apply({SetTitle{std::move(title)}}, {StepName::Kind::Title, {}, 0});
  return true;
}

bool SetProperties(Document& doc, DictionaryInfo info) {
  if (info == doc.Dic().Info()) return false;
  doc.Apply({SetInfo{std::move(info)}}, {StepName::Kind::Properties, {}, 0});
  return true;
}

bool ConvertToUnicode(Document& doc) {
  if (DictionaryEncoding(doc.Dic()) == TextEncoding::Unicode) return false;
  // The empty language gives the root order.
  doc.Apply({Reorder{TextEncoding::Unicode, {}, {}}}, {StepName::Kind::ConvertToUnicode, {}, 0});
  return true;
}

bool SetLanguage(Document& doc, const std::string& language) {
  if (DictionaryEncoding(doc.Dic()) != TextEncoding::Unicode || language == DictionaryLanguage(doc.Dic())) {
    return false;
  }
  OrderBy(doc, language);
  return true;
}

void OrderBy(Document& doc, const std::string& language) {
  doc.Apply({Reorder{TextEncoding::Unicode, language, {}}}, {StepName::Kind::Language, {}, 0});
}

} // namespace lexarion
