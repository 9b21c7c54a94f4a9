/*
 * Reads another program's input and merges its entries into the document. Every import goes
 * through ImportRead, which takes a reading callback. The callback hands entries, refusals and
 * warnings to a ReadObserver. ImportRead converts each entry to the dictionary's encoding,
 * offering a switch to Unicode once, and calls ApplyImport once, after the whole input is read.
 * ImportEntries streams TSV or CSV in chunks, decoding UTF-16 when the first chunk shows it.
 * ImportFile opens a path for any format. ImportNotes turns the summary's counts into sentences.
 */
#include "exchange/import.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

#include "formats/csv.h"
#include "formats/entry_text.h"
#include "formats/dictd.h"
#include "formats/input_file.h"
#include "formats/stardict_reader.h"
#include "formats/tsv.h"
#include "formats/utf16.h"
#include "files/atomic_file.h"
#include "files/display_text.h"
#include "files/dictionary_io.h"
#include "model/codepage.h"
#include "model/encoding.h"

namespace lexarion {
namespace {

// The read buffer is capped at 1 MiB for large inputs. 64 KiB is used when the size is given as 0.
constexpr std::size_t kChunkSize = 1 << 20;
constexpr std::size_t kSmallChunkSize = 1 << 16;

// Valid UTF-8 with the dictionary's line breaks; most texts have no LF and are kept as they are.
std::string AsUnicodeText(std::string&& utf8) {
  // The text is moved and returned without a copy. With an LF present, every break becomes CR,
  // e.g. "a\r\nb\nc" becomes "a\rb\rc".
  if (utf8.find('\n') == std::string::npos) return std::move(utf8);
  return NormalizeLineBreaks(utf8, '\r');
}

// Only ASCII letters change. Bytes of multibyte UTF-8 characters are never in 'A'..'Z' and pass
// through unchanged.
std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
  return lower;
}

// The name must be strictly longer than the extension, so a bare ".csv" has no extension and is
// read as TSV.
bool HasExtension(const std::string& lowerName, std::string_view extension) {
  return lowerName.size() > extension.size() && lowerName.ends_with(extension);
}

} // namespace

// A name with no known extension, or none at all, is taken as TSV.
ImportFormat ImportFormatOfName(std::string_view fileName) {
  const std::string lower = AsciiLower(fileName);
  if (HasExtension(lower, ".ifo")) return ImportFormat::StarDict;
  if (HasExtension(lower, ".index")) return ImportFormat::Dictd;
  if (HasExtension(lower, ".csv")) return ImportFormat::Csv;
  return ImportFormat::Tsv;
}

std::string ForeignFileMessage(std::string_view fileName) {
  struct Kind {
    std::string_view extension;
    std::string_view name;
    std::string_view open;
  };
  // The first matching kind wins. "x.idx.gz" does not end with ".idx", so it reaches its own
  // entry.
  static constexpr Kind kKinds[] = {
      {".idx", "a StarDict index", "its .ifo file"},
      {".idx.gz", "a compressed StarDict index", "its .ifo file"},
      {".syn", "a StarDict synonym file", "its .ifo file"},
      {".dict", "a dictionary data file of dictd or StarDict", "the .ifo (StarDict) or .index (dictd) file beside it"},
      {".dz", "a dictzip-compressed file", "the .ifo (StarDict) or .index (dictd) file beside it"},
  };
  const std::string lower = AsciiLower(fileName);
  for (const Kind& kind : kKinds) {
    if (HasExtension(lower, kind.extension)) {
      return "The file is " + std::string(kind.name) + " (" + std::string(kind.extension) +
             "), not a dictionary of its own: import " + std::string(kind.open) + " instead.";
    }
  }
  // An empty result tells the caller the name is not one of these parts.
  return {};
}

ImportSummary ImportRead(Document& doc, const ImportOptions& options, const EntryReading& read) {
  ImportSummary summary;
  EntryList imported;
  TextEncoding encoding = DictionaryEncoding(doc.Dic());
  bool offered = false;
  // Every refusal reaches OnRefused and the count, but only the first kListedRefusals are kept.
  // For example, 25 refusals leave 10 listed and RefusedCount at 25.
  const auto refuse = [&](RefusedLine&& refused) {
    if (options.OnRefused) options.OnRefused(refused);
    if (summary.Refused.size() < kListedRefusals) summary.Refused.push_back(std::move(refused));
    ++summary.RefusedCount;
  };
  // After a yes the lines read so far go back to UTF-8, and the rest stay in it.
  const auto offerUnicode = [&](const ExchangeEntry& entry) {
    // `offered` is set before the question is asked. A "no" is therefore never asked again, and
    // every later entry the encoding cannot hold is refused.
    if (offered || encoding != TextEncoding::Windows1250 || !options.OfferUnicode) return false;
    offered = true;
    // The character shown is taken from the headword, or from the description when the headword
    // holds none.
    std::string character = FirstCharacterOutsideCp1250(entry.Headword);
    if (character.empty()) character = FirstCharacterOutsideCp1250(entry.Description);
    if (!options.OfferUnicode(character)) return false;
    EntryList converted;
    converted.reserve(imported.size());
    // The entries accepted so far are already Windows-1250 bytes. They are turned back to UTF-8 so
    // the whole list shares one encoding.
    for (const EntryRef w : imported) converted.emplace_back(Cp1250ToUtf8(w.Word), Cp1250ToUtf8(w.Description));
    imported = std::move(converted);
    encoding = TextEncoding::Unicode;
    summary.ConvertedToUnicode = true;
    return true;
  };
  // In the Windows-1250 path the entry is only read, never moved. This lets the observer call
  // convert a second time after a switch to Unicode. The description is converted only when the
  // headword succeeded, so `reason` names the first part that failed.
  const auto convert = [&](ExchangeEntry& entry, std::string& reason) -> std::optional<Entry> {
    // The readers hand over valid UTF-8 only: Unicode takes it as it is, line breaks aside.
    if (encoding == TextEncoding::Unicode) {
      return Entry{AsUnicodeText(std::move(entry.Headword)), AsUnicodeText(std::move(entry.Description))};
    }
    std::optional<std::string> word = ToDictionaryText(entry.Headword, encoding, reason);
    std::optional<std::string> description;
    if (word) description = ToDictionaryText(entry.Description, encoding, reason);
    if (!word || !description) return std::nullopt;
    return Entry{std::move(*word), std::move(*description)};
  };
  const ReadObserver observer{
      [&](ExchangeEntry&& entry) {
        std::string reason;
        std::optional<Entry> word = convert(entry, reason);
        // After an accepted offer the encoding is Unicode, so the second conversion takes the same
        // entry as it is.
        if (!word && offerUnicode(entry)) word = convert(entry, reason);
        if (!word) return refuse({entry.Line, std::move(reason)});
        imported.push_back(std::move(*word));
      },
      refuse,
      [&summary](std::string&& warning) { summary.Warnings.push_back(std::move(warning)); }};
  // The document is not changed before this returns. A FileError or cancel thrown by the reader
  // leaves the dictionary as it was.
  std::string title = read(observer, summary);

  // A title the encoding cannot hold is no reason to refuse the entries.
  std::optional<std::string> titleBytes;
  // A title is taken only by a dictionary without one. Its line breaks become spaces, so "A\r\nB"
  // becomes "A  B", with two spaces.
  if (!title.empty() && doc.Dic().Title().empty()) {
    std::replace_if(title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    std::string reason;
    // The title is encoded with the encoding in force now, which is Unicode if the offer was
    // accepted during reading.
    titleBytes = ToDictionaryText(title, encoding, reason);
    if (titleBytes) {
      summary.TitleTaken = title;
    } else {
      summary.Warnings.push_back("the title \"" + title + "\" was not taken: " + reason);
    }
  }
  // The merge is one step. It gets the conversion flag, the title bytes (empty when none was
  // taken), the info read, the entries and the policy. It returns whether the info became the
  // dictionary's.
  summary.InfoTaken = ApplyImport(doc, {summary.ConvertedToUnicode, std::move(titleBytes), summary.InfoRead,
                                       std::move(imported), options.Policy},
                                   summary);
  return summary;
}

ImportSummary ImportEntries(Document& doc, ImportFormat format, ByteSource& source, std::uint64_t size,
                            const ImportOptions& options) {
  if (format != ImportFormat::Tsv && format != ImportFormat::Csv) {
    throw std::invalid_argument("ImportEntries reads TSV or CSV; dictionaries go through ImportFile");
  }
  return ImportRead(doc, options, [&](const ReadObserver& observer, ImportSummary&) {
    std::optional<TsvReader> tsv;
    std::optional<CsvReader> csv;
    if (format == ImportFormat::Tsv) {
      tsv.emplace(observer);
    } else {
      csv.emplace(observer);
    }
    // A small input of known size needs no big buffer (one byte more sees its end), nor does
    // one that says it is empty (or does not know). Not zero-filled: only what is read is used.
    const std::size_t chunkSize = size == 0 ? kSmallChunkSize : size < kChunkSize ? size + 1 : kChunkSize;
    const auto chunk = std::make_unique_for_overwrite<char[]>(chunkSize);
    std::optional<Utf16Decoder> utf16;
    std::string decoded;
    std::uint64_t done = 0;
    while (true) {
      // Progress is reported before every read, so the last report, made just before the read that
      // returns 0, shows the full count.
      ReportProgress(options.OnProgress, done, size);
      const std::size_t n = source.read(chunk.get(), chunkSize);
      if (n == 0) break;
      std::string_view bytes(chunk.get(), n);
      // UTF-16 is detected only from the first chunk. Later chunks are decoded or passed on the
      // same way.
      if (done == 0) {
        if (const std::optional<Utf16Order> order = DetectUtf16(bytes)) utf16.emplace(*order);
      }
      done += n;
      if (utf16) {
        // `bytes` then points into `decoded`, which stays valid until the next chunk clears it.
        decoded.clear();
        utf16->Feed(bytes, decoded);
        bytes = decoded;
      }
      tsv ? tsv->Feed(bytes) : csv->Feed(bytes);
    }
    // The reader receives whatever the decoder still held when the input ended, before the reader
    // is finished.
    if (utf16) {
      decoded.clear();
      utf16->Finish(decoded);
      tsv ? tsv->Feed(decoded) : csv->Feed(decoded);
    }
    tsv ? tsv->Finish() : csv->Finish();
    // The check comes after Finish, once the reader has seen every line. It throws before
    // ApplyImport, so nothing is merged.
    if (tsv && tsv->LooksLikeDictdIndex()) throw FileError(kDictdIndexMessage);
    // TSV and CSV inputs carry no title.
    return std::string();
  });
}

// The file's size drives both progress and the chunk size.
ImportSummary ImportFile(Document& doc, ImportFormat format, const std::string& path, const ImportOptions& options) {
  if (format == ImportFormat::Tsv || format == ImportFormat::Csv) {
    InputFile input(path);
    return ImportEntries(doc, format, input, input.size(), options);
  }
  return ImportRead(doc, options, [&](const ReadObserver& observer, ImportSummary& summary) {
    // These readers return the dictionary's title, which ImportRead may give to the document.
    if (format == ImportFormat::Dictd) return ReadDictdFiles(path, observer, summary, options.OnProgress);
    return ReadStarDict(LoadStarDictFiles(path), options.SynonymsAsEntries, observer, summary, options.OnProgress);
  });
}

// Each count adds its sentence only when it is above zero. For example, MarkupToText 3 adds "3
// entries had their markup ... turned into plain text."
std::vector<std::string> ImportNotes(const ImportSummary& summary) {
  std::vector<std::string> notes;
  const auto note = [&notes](std::size_t count, const std::string& text) {
    if (count > 0) notes.push_back(std::to_string(count) + " " + text);
  };
  note(summary.MarkupToText, "entries had their markup (HTML, XDXF or Pango) turned into plain text.");
  note(summary.NonTextLeftOut, "pieces that are not text (sounds, pictures, resources) were left out.");
  note(summary.EntriesLeftOut, "entries with no text at all were left out.");
  // The ending depends on whether the synonyms were added as entries.
  if (summary.Synonyms > 0) {
    note(summary.Synonyms, "synonyms were read from the .syn file" + std::string(summary.SynonymsAdded ? ", each an entry pointing to its headword." : " and left out (import them as entries of their own to keep them)."));
  }
  note(summary.DatabaseEntries, "00-database entries describe the dictionary and are not entries.");
  note(summary.NoHeadword, "index lines without a headword were left out.");
  if (!summary.TitleTaken.empty()) notes.push_back("The dictionary is titled \"" + DisplayText(summary.TitleTaken) + "\".");
  if (summary.InfoTaken) notes.push_back("The dictionary took its " + InfoFieldNames(summary.InfoRead) + " from the input.");
  return notes;
}

} // namespace lexarion
