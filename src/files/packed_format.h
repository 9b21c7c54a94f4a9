#pragma once
// The packed dictionary format: "Xelm", version byte 1, then the bit stream of coded
// strings (title; each entry's word and description; an empty string).

#include <cstdint>
#include <string_view>

#include "files/bit_buffer.h"
#include "files/file_content.h"

namespace lexarion {

inline constexpr std::string_view kPackedMagic = "Xelm";
inline constexpr unsigned char kPackedVersion = 1;
inline constexpr std::size_t kPackedHeaderSize = 5;

// Writes the header and the bit data, last piece included.
void WritePackedDictionary(FileSink& sink, std::string_view title, const TWordList& words);

// Reads the bit data that follows an accepted header. The characters and entries it builds
// may cost at most `memoryBound` (see load_bound.h), checked as they are decoded; past it, and
// on damaged or cut-off data, it throws CorruptDataError.
FileContent ReadPackedBody(ByteSource& source, std::uint64_t memoryBound);

} // namespace lexarion
