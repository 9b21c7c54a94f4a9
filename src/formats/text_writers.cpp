/*
 * Turns an entry list into TSV, CSV or Anki import text. Every export goes through WriteEntries,
 * which converts each entry's headword and description to UTF-8 and hands them to a per-format
 * lambda that appends one line to a shared buffer. The buffer is sent to the sink in batches. The
 * Anki writer keeps state across lambda calls, the previous headword and a repeat count, so that
 * adjacent duplicate headwords get distinct GUIDs from AnkiGuid.
 */
#include "formats/text_writers.h"

#include <algorithm>

#include "formats/csv.h"
#include "formats/tsv.h"

namespace lexarion {
namespace {

// The buffer is written once it holds 64 KiB, so the sink gets a few large writes instead of one
// per entry. A single line longer than that still goes out whole.
constexpr std::size_t kFlushSize = 1 << 16;
constexpr std::size_t kProgressStep = 1 << 16;

// Writes `buffer` (a header, or nothing) and then every entry as `line` appends it to the
// buffer, given its headword and description as UTF-8; the buffer goes to the sink in pieces.
template <typename Line>
void WriteEntries(FileSink& sink, std::string buffer, const EntryList& words, TextEncoding encoding,
                  const Progress& progress, Line&& line) {
  std::string headword, description;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // Progress is reported at entries 0, 65536, 131072 and so on, then once with the full count
    // after the final write. An empty list reports only 0 of 0.
    if (i % kProgressStep == 0) ReportProgress(progress, i, words.size());
    // The two strings are reused for every entry. They are cleared rather than assumed empty
    // because the Anki lambda swaps `headword` with its previous one.
    headword.clear();
    description.clear();
    AppendExchangeText(headword, words[i].Word, encoding);
    AppendExchangeText(description, words[i].Description, encoding);
    line(buffer, i, headword, description);
    if (buffer.size() >= kFlushSize) {
      sink.write(buffer.data(), buffer.size());
      buffer.clear();
    }
  }
  // This may write an empty buffer when the last batch flush has just emptied it.
  sink.write(buffer.data(), buffer.size());
  ReportProgress(progress, words.size(), words.size());
}

} // namespace

void WriteTextExport(FileSink& sink, TextExportFormat format, const EntryList& words,
                     TextEncoding encoding, const Progress& progress) {
  // The CSV header is the buffer's starting content, so it reaches the sink ahead of the first
  // record.
  WriteEntries(sink, format == TextExportFormat::Csv ? std::string(kCsvHeader) : std::string(), words, encoding, progress,
               [format](std::string& buffer, std::size_t i, std::string& headword, std::string& description) {
                 if (format == TextExportFormat::Tsv) {
                   // Only the first line can be read as a comment, because the reader stops
                   // looking for comments after its first entry line. The added backslash makes
                   // "\#", which Unescape turns back into "#".
                   if (i == 0 && headword.front() == '#') buffer.push_back('\\');  // not a comment line
                   AppendTsvLine(buffer, headword, description);
                 } else {
                   AppendCsvRecord(buffer, headword, description);
                 }
               });
}

std::string AnkiGuid(std::string_view deck, std::string_view headword, std::size_t repeat) {
  // These are the 64-bit FNV-1a offset basis and prime. Each byte is XORed in and then multiplied.
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  const auto add = [&hash](std::string_view bytes) {
    for (const char c : bytes) {
      hash ^= static_cast<unsigned char>(c);
      hash *= 0x100000001b3ULL;
    }
  };
  add(deck);
  // The zero byte keeps deck and headword apart, so deck "ab" with headword "c" hashes differently
  // from deck "a" with headword "bc".
  add(std::string_view("\0", 1));
  add(headword);
  // With repeat 1 nothing is added, so the first occurrence of a headword gets the same GUID
  // whether or not duplicates follow it.
  if (repeat > 1) {
    add(std::string_view("\0", 1));
    add(std::to_string(repeat));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string guid = "lx";
  // Shifts 60 down to 0 give 16 nibbles, most significant first. A hash of 0x0123456789abcdef
  // gives "lx0123456789abcdef".
  for (int shift = 60; shift >= 0; shift -= 4) guid.push_back(kHex[hash >> shift & 0xF]);
  return guid;
}

namespace {

// A field as Anki's text import reads it: quoted when it holds a tab, a line break or a quote.
void AppendAnkiField(std::string& out, std::string_view field) {
  // A field with none of these characters goes out unchanged. One with them is quoted, with inner
  // quotes doubled, so a"b becomes "a""b".
  if (field.find_first_of("\t\n\r\"") == std::string_view::npos) {
    out += field;
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

} // namespace

void WriteAnkiExport(FileSink& sink, std::string_view deck, const EntryList& words, TextEncoding encoding,
                     const Progress& progress) {
  std::string name(deck);
  // The name sits on the "#deck:" header line, where a line break would end it. The cleaned name
  // is also what AnkiGuid hashes.
  std::replace_if(name.begin(), name.end(), [](char c) { return c == '\r' || c == '\n' || c == '\t'; }, ' ');
  std::string previous;
  std::size_t repeat = 1;
  WriteEntries(sink,
               "#separator:tab\n#html:false\n#notetype:Basic\n#deck:" + name + "\n#guid column:1\n#columns:GUID\tFront\tBack\n",
               words, encoding, progress,
               [&](std::string& buffer, std::size_t, std::string& headword, std::string& description) {
                 // The same headword twice sits side by side in the word list.
                 repeat = headword == previous ? repeat + 1 : 1;
                 buffer += AnkiGuid(name, headword, repeat);
                 buffer.push_back('\t');
                 AppendAnkiField(buffer, headword);
                 buffer.push_back('\t');
                 AppendAnkiField(buffer, description);
                 buffer.push_back('\n');
                 // Swapping keeps this headword for the next comparison without a copy.
                 // WriteEntries clears `headword` before it is used again.
                 previous.swap(headword);
               });
}

} // namespace lexarion
