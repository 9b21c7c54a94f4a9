#include "files/packed_format.h"

#include "files/load_bound.h"

namespace lexarion {
namespace {
constexpr std::size_t kPrefetchAhead = 4;
} // namespace

void WritePackedDictionary(FileSink& sink, std::string_view title, const TWordList& words) {
  const unsigned char header[kPackedHeaderSize] = {'X', 'e', 'l', 'm', kPackedVersion};
  sink.write(header, sizeof header);
  TBuffer buffer(sink);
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

FileContent ReadPackedBody(ByteSource& source, std::uint64_t memoryBound) {
  FileContent content;
  TBuffer buffer(source);
  // The characters are charged as they are decoded, each entry's overhead once it is complete.
  buffer.SetDecodeLimit(memoryBound);
  content.Title = buffer.ReadString({});
  EntryCollector entries;
  for (std::string word = buffer.ReadString({}); !word.empty(); word = buffer.ReadString({})) {
    std::string description = buffer.ReadString(word);
    buffer.Charge(EntryOverhead(word, description));
    entries.Add(std::move(word), std::move(description));
  }
  content.Words = entries.Take();
  return content;
}

} // namespace lexarion
