#pragma once
// Deterministic generator of realistic dictionaries for benchmarks and fuzz seeds:
// Windows-1250 headwords with Central European accented letters (about 9 bytes on average)
// and descriptions of 1 to 3 CR-separated lines (about 40 bytes), some holding their headword.

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::uint64_t kGeneratorSeed = 0x4C657861726F6E31ULL;

// `count` entries in generation order (not sorted); the same seed always gives the same list.
EntryList GenerateWords(std::size_t count, std::uint64_t seed = kGeneratorSeed);

// The same entries in the order of the word list, as after a load.
EntryList GenerateSortedWords(std::size_t count, std::uint64_t seed = kGeneratorSeed);

// The same entries as UTF-8 for a Unicode dictionary, the headwords in mixed scripts: Latin
// with accents, Cyrillic, Greek and some CJK. Not sorted.
EntryList GenerateUnicodeWords(std::size_t count, std::uint64_t seed = kGeneratorSeed);

// The title the generated dictionaries carry.
std::string GeneratedTitle(std::size_t count);

// Bytes of text a dictionary holds once decoded: title, headwords and descriptions.
std::size_t DecodedTextSize(const std::string& title, const EntryList& words);

} // namespace lexarion
