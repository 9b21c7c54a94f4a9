#pragma once
// The packed dictionary format: "Xelm", version byte 1, then the bit stream of coded
// strings (title; each entry's word and description; an empty string).
//
// Unicode dictionaries use version byte 2 and the same bit stream over UTF-8 bytes, led by one
// more coded string, the metadata: lines "name=value" separated by CR. The names: "language"
// (the language tag of the order, e.g. "cs"; absent for the root order), then "description",
// "author", "website" and "email" (the dictionary's info, each only when it is not empty; a
// backslash, line feed and CR in a value written "\\", "\n" and "\r"); readers skip names
// they do not know, so older ones read such files all the same.

#include <cstdint>
#include <string>
#include <vector>
#include <string_view>

#include "files/bit_buffer.h"
#include "files/file_content.h"

namespace lexarion {

inline constexpr std::string_view kPackedMagic = "Xelm";
inline constexpr unsigned char kPackedVersion = 1;
inline constexpr unsigned char kPackedUnicodeVersion = 2;
inline constexpr std::size_t kPackedHeaderSize = 5;

// Writes the header and the bit data, last piece included.
void WritePackedDictionary(FileSink& sink, std::string_view title, const EntryList& words);

// Writes the Unicode form (version 2) with its metadata.
void WritePackedUnicodeDictionary(FileSink& sink, std::string_view title, const EntryList& words,
                                  std::string_view language, const DictionaryInfo& info = {});

// Reads the bit data that follows an accepted header. The characters and entries it builds
// may cost at most `memoryBound` (see load_bound.h), checked as they are decoded; past it, and
// on damaged or cut-off data, it throws CorruptDataError.
FileContent ReadPackedBody(ByteSource& source, std::uint64_t memoryBound);
// The same after a version 2 header: metadata first. The texts are not yet checked as UTF-8.
FileContent ReadPackedUnicodeBody(ByteSource& source, std::uint64_t memoryBound);

// The metadata lines ("name=value") of a Unicode file.
std::vector<std::string> MetadataLines(std::string_view language, const DictionaryInfo& info = {});
// Takes the language or a field of the info from one metadata line; other lines are left alone.
void ReadMetadataLine(std::string_view line, FileContent& content);

} // namespace lexarion
