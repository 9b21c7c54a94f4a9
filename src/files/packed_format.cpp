#include "files/packed_format.h"

namespace lexarion {

void WritePackedDictionary(FileSink& sink, std::string_view title, const TWordList& words) {
  const unsigned char header[kPackedHeaderSize] = {'X', 'e', 'l', 'm', kPackedVersion};
  sink.write(header, sizeof header);
  TBuffer buffer(sink);
  buffer.WriteString(title, {});
  for (const TWord& entry : words) {
    buffer.WriteString(entry.Word, {});
    buffer.WriteString(entry.Description, entry.Word);
  }
  buffer.WriteString({}, {});
  buffer.Finish();
}

FileContent ReadPackedBody(ByteSource& source, std::uint64_t decodeLimit) {
  FileContent content;
  TBuffer buffer(source);
  buffer.SetDecodeLimit(decodeLimit);
  content.Title = buffer.ReadString({});
  for (std::string word = buffer.ReadString({}); !word.empty(); word = buffer.ReadString({})) {
    std::string description = buffer.ReadString(word);
    content.Words.push_back(TWord{std::move(word), std::move(description)});
  }
  return content;
}

std::uint64_t PackedDecodeLimit(std::uint64_t fileSize) {
  constexpr std::uint64_t kSlack = std::uint64_t{1} << 20;
  return fileSize * 64 + kSlack;
}

} // namespace lexarion
