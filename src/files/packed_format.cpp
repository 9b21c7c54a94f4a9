#include "files/packed_format.h"

#include "files/load_bound.h"

#include <algorithm>

namespace lexarion {
namespace {
constexpr std::size_t kPrefetchAhead = 4;
constexpr std::string_view kLanguageName = "language=";

// The info's fields by their metadata names, in the order they are written.
struct InfoField {
  std::string_view name;
  std::string DictionaryInfo::*field;
};
constexpr InfoField kInfoFields[] = {{"description=", &DictionaryInfo::Description},
                                     {"author=", &DictionaryInfo::Author},
                                     {"website=", &DictionaryInfo::Website},
                                     {"email=", &DictionaryInfo::Email}};

// A value on one line: the separators CR and LF, and the backslash that escapes them, escaped.
std::string EscapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The reverse; a backslash before any other character, or at the end, stays as it is.
std::string UnescapeValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char next = i + 1 < value.size() ? value[i + 1] : '\0';
    if (value[i] == '\\' && (next == '\\' || next == 'n' || next == 'r')) {
      out.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : '\\');
      ++i;
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

// `metadata` is written before the title when there is one (version 2).
void WritePacked(FileSink& sink, unsigned char version, const std::string* metadata, std::string_view title,
                 const EntryList& words) {
  const unsigned char header[kPackedHeaderSize] = {'X', 'e', 'l', 'm', version};
  sink.write(header, sizeof header);
  BitBuffer buffer(sink);
  if (metadata != nullptr) buffer.WriteString(*metadata, {});
  buffer.WriteString(title, {});
  for (std::size_t i = 0; i < words.size(); ++i) {
    // After a sort the texts lie scattered on the heap; fetch the ones ahead early.
    if (i + kPrefetchAhead < words.size()) {
      __builtin_prefetch(words[i + kPrefetchAhead].Description.data());
    }
    buffer.WriteString(words[i].Word, {});
    buffer.WriteString(words[i].Description, words[i].Word);
  }
  buffer.WriteString({}, {});
  buffer.Finish();
}

FileContent ReadPacked(ByteSource& source, std::uint64_t memoryBound, bool withMetadata) {
  FileContent content;
  BitBuffer buffer(source);
  // The characters are charged as they are decoded, each entry's overhead once it is complete.
  buffer.SetDecodeLimit(memoryBound);
  if (withMetadata) {
    content.Encoding = TextEncoding::Unicode;
    const std::string metadata = buffer.ReadString({});
    std::size_t pos = 0;
    while (pos <= metadata.size()) {
      const std::size_t end = std::min(metadata.find('\r', pos), metadata.size());
      ReadMetadataLine(std::string_view(metadata).substr(pos, end - pos), content);
      pos = end + 1;
    }
  }
  content.Title = buffer.ReadString({});
  EntryCollector entries;
  if (withMetadata) {
    if (auto order = CheckOrder(content.Language)) entries.CheckOnTheSide(std::move(order));
  }
  // One buffer decoded into over and over, so that decoding allocates nothing per entry.
  std::string word;
  for (buffer.ReadStringInto(word, {}); !word.empty(); buffer.ReadStringInto(word, {})) {
    // Straight from the decoder into the collector: the description is copied once.
    const std::string_view description = buffer.ReadStringView(word);
    buffer.Charge(kEntryOverhead);
    entries.Add(word, description);
  }
  content.Words = entries.Take(content.Checked);
  return content;
}

} // namespace

void WritePackedDictionary(FileSink& sink, std::string_view title, const EntryList& words) {
  WritePacked(sink, kPackedVersion, nullptr, title, words);
}

void WritePackedUnicodeDictionary(FileSink& sink, std::string_view title, const EntryList& words,
                                  std::string_view language, const DictionaryInfo& info) {
  std::string metadata;
  for (const std::string& line : MetadataLines(language, info)) {
    if (!metadata.empty()) metadata += '\r';
    metadata += line;
  }
  WritePacked(sink, kPackedUnicodeVersion, &metadata, title, words);
}

FileContent ReadPackedBody(ByteSource& source, std::uint64_t memoryBound) {
  return ReadPacked(source, memoryBound, false);
}

FileContent ReadPackedUnicodeBody(ByteSource& source, std::uint64_t memoryBound) {
  return ReadPacked(source, memoryBound, true);
}

std::vector<std::string> MetadataLines(std::string_view language, const DictionaryInfo& info) {
  std::vector<std::string> lines;
  if (!language.empty()) lines.push_back(std::string(kLanguageName) + std::string(language));
  for (const InfoField& f : kInfoFields) {
    const std::string& value = info.*f.field;
    if (!value.empty()) lines.push_back(std::string(f.name) + EscapeValue(value));
  }
  return lines;
}

void ReadMetadataLine(std::string_view line, FileContent& content) {
  if (line.starts_with(kLanguageName)) content.Language = std::string(line.substr(kLanguageName.size()));
  for (const InfoField& f : kInfoFields) {
    if (line.starts_with(f.name)) content.Info.*f.field = UnescapeValue(line.substr(f.name.size()));
  }
}

} // namespace lexarion
