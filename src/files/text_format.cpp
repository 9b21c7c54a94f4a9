#include "files/text_format.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "files/display_text.h"
#include "files/load_bound.h"
#include "files/packed_format.h"
#include "model/codepage.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

constexpr char kMarker = '@';
constexpr char kReplacement = '%';
constexpr char kCtrlZ = 26;
constexpr std::size_t kPrefetchAhead = 4;

std::size_t FindLineBreak(std::string_view text, std::size_t from) {
  for (std::size_t i = from; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') return i;
  }
  return std::string_view::npos;
}

bool HasLineBreak(std::string_view text) { return FindLineBreak(text, 0) != std::string_view::npos; }

// Gathers output and hands it to the sink in large pieces.
class BufferedWriter {
 public:
  explicit BufferedWriter(FileSink& sink) : sink_(sink) { buffer_.reserve(kSize + 256); }
  void Append(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kSize) Flush();
  }
  void Line(std::string_view text) {
    buffer_.append(text);
    buffer_.append("\r\n");
    if (buffer_.size() >= kSize) Flush();
  }
  void Flush() {
    if (!buffer_.empty()) sink_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kSize = 1 << 16;
  FileSink& sink_;
  std::string buffer_;
};

// Lines as the format reads them: a line ends at LF, every CR is dropped, and one Ctrl-Z
// that is the very last byte of the file is not part of the text.
class LineReader {
 public:
  // Not zero-filled: only the bytes read are ever looked at, and a small file need not pay
  // for clearing the whole buffer.
  explicit LineReader(ByteSource& source) : source_(source), buffer_(std::make_unique_for_overwrite<char[]>(kSize)) {}

  // The next line; an empty line at the end of the file.
  void ReadLine(std::string& line) {
    line.clear();
    crInLine_ = false;
    textAfterCr_ = false;
    while (true) {
      if (pos_ == end_ && !Fill()) return;
      const char* start = buffer_.get() + pos_;
      const char* stop = buffer_.get() + end_;
      const auto* lf = static_cast<const char*>(std::memchr(start, '\n', static_cast<std::size_t>(stop - start)));
      AppendWithoutCr(line, start, lf != nullptr ? lf : stop);
      if (lf != nullptr) {
        pos_ = static_cast<std::size_t>(lf - buffer_.get()) + 1;
        return;
      }
      pos_ = end_;
    }
  }

  bool AtEnd() { return pos_ == end_ && !Fill(); }

  // Whether the last line read went on after a CR: a sign of lines that end in CR only.
  bool TextAfterCr() const { return textAfterCr_; }

 private:
  static constexpr std::size_t kSize = 1 << 16;

  void AppendWithoutCr(std::string& line, const char* from, const char* to) {
    while (from < to) {
      const auto* cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<std::size_t>(to - from)));
      const char* pieceEnd = cr != nullptr ? cr : to;
      if (pieceEnd != from && crInLine_) textAfterCr_ = true;
      line.append(from, pieceEnd);
      if (cr != nullptr) crInLine_ = true;
      from = cr != nullptr ? cr + 1 : to;
    }
  }

  // Makes bytes available at pos_; false at the end of the text. The last byte read so far
  // is held back until more data or the end shows whether it is a final Ctrl-Z.
  bool Fill() {
    while (pos_ == end_) {
      if (done_) return false;
      std::size_t kept = 0;
      if (held_) {
        buffer_[0] = heldByte_;
        kept = 1;
        held_ = false;
      }
      std::size_t len = kept;
      while (len < kSize) {
        const std::size_t n = source_.read(buffer_.get() + len, kSize - len);
        if (n == 0) {
          done_ = true;
          break;
        }
        len += n;
      }
      if (done_) {
        if (len > 0 && buffer_[len - 1] == kCtrlZ) --len;
      } else if (len > 0) {
        heldByte_ = buffer_[len - 1];
        held_ = true;
        --len;
      }
      pos_ = 0;
      end_ = len;
    }
    return true;
  }

  ByteSource& source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool done_ = false;
  bool held_ = false;
  char heldByte_ = 0;
  bool crInLine_ = false;
  bool textAfterCr_ = false;
};

// Counts what the reader builds against the load's memory bound.
class Budget {
 public:
  explicit Budget(std::uint64_t bound) : left_(bound) {}
  void Charge(std::uint64_t bytes) {
    if (bytes > left_) throw CorruptDataError("The entries would take more memory than the file's size allows.");
    left_ -= bytes;
  }

 private:
  std::uint64_t left_;
};

} // namespace

void CheckTextSavable(std::string_view title, const EntryList& words, TextEncoding encoding) {
  const bool unicode = encoding == TextEncoding::Unicode;
  const auto shown = [unicode](std::string_view text) { return DisplayText(unicode ? std::string(text) : Cp1250ToUtf8(text)); };
  const char* const hint = " contains a line break, which the text format cannot keep. "
                           "Save the dictionary in the packed format instead.";
  if (HasLineBreak(title)) throw TextFormatError("The title \"" + shown(title) + "\"" + hint);
  // A text file is told from a packed one by its first four bytes, and a Windows-1250 one from
  // a Unicode one by its first three, so such a file would never load as the same text again.
  // A Unicode file starts with its byte-order mark, so its title may begin with anything.
  if (!unicode && title.starts_with(kPackedMagic)) {
    throw TextFormatError("The title \"" + shown(title) + "\" begins with \"" + std::string(kPackedMagic) +
                          "\", which marks a packed file, so the text format cannot keep it. "
                          "Save the dictionary in the packed format instead.");
  }
  if (!unicode && title.starts_with(kUtf8ByteOrderMark)) {
    throw TextFormatError("The title \"" + shown(title) +
                          "\" begins with the bytes of a UTF-8 byte-order mark, which marks a Unicode text "
                          "file, so the text format cannot keep it. "
                          "Save the dictionary in the packed format instead.");
  }
  for (const EntryRef entry : words) {
    if (HasLineBreak(entry.Word)) throw TextFormatError("The headword \"" + shown(entry.Word) + "\"" + hint);
  }
}

namespace {

// The byte-order mark, if any, the title, the header lines and the entries.
bool WriteText(FileSink& sink, std::string_view front, std::string_view title,
               const std::vector<std::string>& header, const EntryList& words) {
  BufferedWriter out(sink);
  bool replaced = false;
  out.Append(front);
  out.Line(title);
  for (const std::string& line : header) out.Line(line);
  out.Line({});
  std::string piece;
  for (std::size_t i = 0; i < words.size(); ++i) {
    // After a sort the texts lie scattered on the heap; fetch the ones ahead early.
    if (i + kPrefetchAhead < words.size()) {
      __builtin_prefetch(words[i + kPrefetchAhead].Description.data());
    }
    const EntryRef entry = words[i];
    out.Append(std::string_view(&kMarker, 1));
    out.Line(entry.Word);
    const std::string_view d = entry.Description;
    std::size_t pos = 0;
    while (pos < d.size()) {
      const std::size_t brk = FindLineBreak(d, pos);
      std::string_view line = d.substr(pos, brk == std::string_view::npos ? d.npos : brk - pos);
      if (brk == std::string_view::npos) {
        pos = d.size();
      } else {
        pos = brk + ((d[brk] == '\r' && brk + 1 < d.size() && d[brk + 1] == '\n') ? 2 : 1);
      }
      if (!line.empty() && line.front() == kMarker) {
        const std::size_t run = line.find_first_not_of(kMarker);
        const std::size_t count = run == std::string_view::npos ? line.size() : run;
        piece.assign(count, kReplacement);
        piece.append(line.substr(count));
        line = piece;
        replaced = true;
      }
      out.Line(line);
    }
  }
  out.Flush();
  return replaced;
}

} // namespace

bool WriteTextDictionary(FileSink& sink, std::string_view title, const EntryList& words) {
  return WriteText(sink, {}, title, {}, words);
}

bool WriteTextUnicodeDictionary(FileSink& sink, std::string_view title, const EntryList& words,
                                std::string_view language, const DictionaryInfo& info) {
  return WriteText(sink, kUtf8ByteOrderMark, title, MetadataLines(language, info), words);
}

std::optional<std::size_t> FirstInexactDescription(const EntryList& words) {
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view d = words[i].Description;
    // A line feed is read back as a line break (CR), and a line break at the very end as
    // nothing, since the lines are written without a trailing empty one.
    if (!d.empty() && (d.back() == '\r' || d.back() == '\n')) return i;
    if (d.find('\n') != std::string_view::npos) return i;
  }
  return std::nullopt;
}

namespace {

// Header lines go to `content` as metadata in Unicode files. The marker is the first character
// of the first entry line: one byte, or in UTF-8 one whole character.
FileContent ReadText(ByteSource& source, std::uint64_t memoryBound, TextEncoding encoding) {
  const bool unicode = encoding == TextEncoding::Unicode;
  FileContent content;
  content.Encoding = encoding;
  Budget budget(memoryBound);
  LineReader reader(source);
  reader.ReadLine(content.Title);
  budget.Charge(content.Title.size());
  bool crOnly = reader.TextAfterCr();

  // The header ends at the first empty line; without one there are no entries, which is
  // worth a note when the file held more than its title.
  std::string s;
  bool headerEnded = false;
  bool headerText = false;
  while (!reader.AtEnd()) {
    reader.ReadLine(s);
    if (s.empty()) {
      headerEnded = true;
      break;
    }
    headerText = true;
    if (unicode) {
      budget.Charge(s.size());
      ReadMetadataLine(s, content);
    }
    crOnly = crOnly || reader.TextAfterCr();
  }
  if (!headerEnded) {
    if (crOnly) {
      content.NoEntries = NoEntriesReason::LinesEndInCrOnly;
    } else if (headerText) {
      content.NoEntries = NoEntriesReason::HeaderNotEnded;
    }
    return content;
  }
  while (!reader.AtEnd() && s.empty()) reader.ReadLine(s);
  if (s.empty()) return content;

  const std::string marker = s.substr(0, unicode ? std::max<std::size_t>(FirstCharLength(s), 1) : 1);
  EntryCollector entries;
  if (unicode) {
    if (auto order = CheckOrder(content.Language)) entries.CheckOnTheSide(std::move(order));
  }
  std::string word;         // reused, as is the description: the collector copies them
  std::string description;
  while (true) {
    if (s.size() <= marker.size()) throw CorruptDataError("An entry line holds no headword.");
    word.assign(s, marker.size());
    description.clear();
    bool firstLine = true;
    bool nextEntry = false;
    while (true) {
      reader.ReadLine(s);
      if (s.empty() && reader.AtEnd()) break;
      if (s.starts_with(marker)) {
        nextEntry = true;
        break;
      }
      if (!firstLine) description.push_back('\r');
      description.append(s);
      firstLine = false;
    }
    budget.Charge(word.size() + description.size() + kEntryOverhead);
    entries.Add(word, description);
    if (!nextEntry) break;
  }
  content.Words = entries.Take(content.Checked);
  return content;
}

} // namespace

FileContent ReadTextDictionary(ByteSource& source, std::uint64_t memoryBound) {
  return ReadText(source, memoryBound, TextEncoding::Windows1250);
}

FileContent ReadTextUnicodeDictionary(ByteSource& source, std::uint64_t memoryBound) {
  return ReadText(source, memoryBound, TextEncoding::Unicode);
}

} // namespace lexarion
