#pragma once
// Entries as they travel between Lexarion and other programs: UTF-8 text with LF line breaks,
// each remembering the physical line of the input it came from.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

struct ExchangeEntry {
  std::string Headword;
  std::string Description;
  std::size_t Line = 0;  // 1-based physical line where the entry starts; 0 when not read
};

// An input line that could not become an entry, and why.
struct RefusedLine {
  std::size_t Line = 0;
  std::string Reason;
  friend bool operator==(const RefusedLine&, const RefusedLine&) = default;
};

// What readers hand over besides entries. Every refused line and warning goes through these;
// either may be empty.
struct ReadObserver {
  std::function<void(ExchangeEntry&&)> Entry;
  std::function<void(RefusedLine&&)> Refused;
  std::function<void(std::string&&)> Warning;
};

// Everything a reader produced, for callers that want it all at once (tests, fuzzers).
struct ReadAll {
  std::vector<ExchangeEntry> Entries;
  std::vector<RefusedLine> Refused;
  std::vector<std::string> Warnings;

  ReadObserver Observer() {
    return {[this](ExchangeEntry&& e) { Entries.push_back(std::move(e)); },
            [this](RefusedLine&& r) { Refused.push_back(std::move(r)); },
            [this](std::string&& w) { Warnings.push_back(std::move(w)); }};
  }
};

// Hands `bytes` to a fresh push reader (TsvReader, CsvReader) and collects what it reads.
template <typename Reader>
ReadAll ReadWhole(std::string_view bytes) {
  ReadAll all;
  Reader reader(all.Observer());
  reader.Feed(bytes);
  reader.Finish();
  return all;
}

// Refusal reasons shared by the readers.
inline constexpr const char* kInvalidUtf8Reason = "not valid UTF-8";
inline constexpr const char* kEmptyHeadwordReason = "the headword is empty";
// Why an entry whose headword or text is not valid UTF-8 is refused, naming the headword and
// saying which of the two it is.
std::string InvalidUtf8Reason(std::string_view headword, std::string_view text);

} // namespace lexarion
