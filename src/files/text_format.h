#pragma once
// The text dictionary format: a title line, a header ended by an empty line, then entry
// lines (marker character + headword) each followed by its description lines.
// A Unicode text file is UTF-8 and starts with a byte-order mark; its header lines hold the
// metadata ("name=value", see packed_format.h).

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "files/bit_buffer.h"
#include "files/file_content.h"

namespace lexarion {

// A title or headword holds a line break, which the text format cannot keep.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

class TextFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws TextFormatError naming the title or the first headword with a line break (or a
// Windows-1250 title that begins with the packed magic or the byte-order mark, which would
// make the file read as another format). The message is UTF-8.
void CheckTextSavable(std::string_view title, const EntryList& words,
                      TextEncoding encoding = TextEncoding::Windows1250);

// Writes the dictionary with CR LF line ends ("@" marker). Returns whether leading "@" of
// description lines had to be written as "%". Call CheckTextSavable first.
bool WriteTextDictionary(FileSink& sink, std::string_view title, const EntryList& words);

// The Unicode form: byte-order mark, title, metadata lines, entries.
bool WriteTextUnicodeDictionary(FileSink& sink, std::string_view title, const EntryList& words,
                                std::string_view language, const DictionaryInfo& info = {});

// The first entry whose description a text save cannot keep exactly: one holding a line feed
// (read back as a line break, CR) or ending in a line break (dropped), if any.
std::optional<std::size_t> FirstInexactDescription(const EntryList& words);

// Reads a whole text file. An entry line that is the marker alone throws CorruptDataError, and
// so does a file whose entries would cost more than `memoryBound` (see load_bound.h). When no
// entries were read although the file held more than its title, NoEntries says why.
FileContent ReadTextDictionary(ByteSource& source,
                               std::uint64_t memoryBound = std::numeric_limits<std::uint64_t>::max());
// Reads a Unicode text file after its byte-order mark. The texts are not yet checked as UTF-8.
FileContent ReadTextUnicodeDictionary(ByteSource& source,
                                      std::uint64_t memoryBound = std::numeric_limits<std::uint64_t>::max());

} // namespace lexarion
