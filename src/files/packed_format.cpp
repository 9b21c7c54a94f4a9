#include "files/packed_format.h"

#include "files/load_bound.h"

#include <algorithm>

namespace lexarion {
namespace {
constexpr std::size_t kPrefetchAhead = 4;
constexpr std::string_view kLanguageName = "language=";

// `metadata` is written before the title when there is one (version 2).
void WritePacked(FileSink& sink, unsigned char version, const std::string* metadata, std::string_view title,
                 const TWordList& words) {
  const unsigned char header[kPackedHeaderSize] = {'X', 'e', 'l', 'm', version};
  sink.write(header, sizeof header);
  TBuffer buffer(sink);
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
  TBuffer buffer(source);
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
  for (std::string word = buffer.ReadString({}); !word.empty(); word = buffer.ReadString({})) {
    std::string description = buffer.ReadString(word);
    buffer.Charge(EntryOverhead(word, description));
    entries.Add(std::move(word), std::move(description));
  }
  content.Words = entries.Take(content.Checked);
  return content;
}

} // namespace

void WritePackedDictionary(FileSink& sink, std::string_view title, const TWordList& words) {
  WritePacked(sink, kPackedVersion, nullptr, title, words);
}

void WritePackedUnicodeDictionary(FileSink& sink, std::string_view title, const TWordList& words,
                                  std::string_view language) {
  std::string metadata;
  for (const std::string& line : MetadataLines(language)) {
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

std::vector<std::string> MetadataLines(std::string_view language) {
  std::vector<std::string> lines;
  if (!language.empty()) lines.push_back(std::string(kLanguageName) + std::string(language));
  return lines;
}

void ReadMetadataLine(std::string_view line, FileContent& content) {
  if (line.starts_with(kLanguageName)) content.Language = std::string(line.substr(kLanguageName.size()));
}

} // namespace lexarion
