#include "model/search.h"

#include <algorithm>

#include "model/collation.h"
#include "model/text.h"
#include "model/text_tables.h"

namespace lexarion {
namespace {

// Knuth-Morris-Pratt over bytes mapped through a table, so a needle of repeated letters in a
// text of repeated letters still costs time linear in the text.
class MappedMatcher final : public TextMatcher {
 public:
  MappedMatcher(const ByteTable& table, std::string needle)
      : table_(table), needle_(std::move(needle)), fail_(FailureTable(needle_)) {}

  std::optional<TextSpan> Find(std::string_view text) const override {
    const std::size_t m = needle_.size();
    if (m == 0 || text.size() < m) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    const auto first = static_cast<unsigned char>(needle_[0]);
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) {
      if (k == 0) {
        // The common case: skip to the next byte that can start a match.
        while (i < n && table_[p[i]] != first) ++i;
        if (i == n) break;
      }
      const auto c = static_cast<char>(table_[p[i]]);
      while (k > 0 && c != needle_[k]) k = fail_[k];
      if (c == needle_[k]) ++k;
      if (k == m) return TextSpan{i + 1 - m, m};
    }
    return std::nullopt;
  }

 private:
  const ByteTable& table_;
  std::string needle_;
  std::vector<std::size_t> fail_;
};

constexpr char kLineBreak = '\r';

// Appends the matching positions of [begin, end). The texts of a sorted list lie scattered on
// the heap; asking for them a few entries ahead keeps the scan from waiting on memory.
void ScanRange(const EntryList& words, const TextMatcher& matcher, std::size_t begin, std::size_t end,
               std::vector<std::size_t>& found) {
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = begin; i < end; ++i) {
    if (i + kAhead < end) {
      const EntryRef later = words[i + kAhead];
      __builtin_prefetch(later.Word.data());
      __builtin_prefetch(later.Description.data());
    }
    if (EntryMatches(matcher, words[i])) found.push_back(i);
  }
}

} // namespace

std::unique_ptr<TextMatcher> MakeSimplifiedMatcher(std::string_view needle) {
  return std::make_unique<MappedMatcher>(kSimpleTable, SimplifyText(needle));
}

std::unique_ptr<TextMatcher> MakeMatcher(const Dictionary& dic, std::string_view needle) {
  if (dic.Order()) return MakePrimaryMatcher(dic.Order(), needle);
  return MakeSimplifiedMatcher(needle);
}

bool EntryMatches(const TextMatcher& matcher, const EntryRef entry) {
  return matcher.Find(entry.Word) || matcher.Find(entry.Description);
}

std::optional<EntryMatch> MatchEntry(const TextMatcher& matcher, const EntryRef entry) {
  EntryMatch match;
  match.headword = matcher.Find(entry.Word);
  const std::string_view description = entry.Description;
  // A match never spans a line break unless the needle holds one; the line shown is the one
  // the match starts in.
  const std::optional<TextSpan> found = matcher.Find(description);
  if (!match.headword && !found) return std::nullopt;
  const std::size_t at = found ? found->start : 0;
  const std::size_t lineStart = at == 0 ? 0 : description.rfind(kLineBreak, at - 1) + 1;  // npos + 1 == 0
  const std::size_t lineEnd = std::min(description.find(kLineBreak, at), description.size());
  match.line = {lineStart, lineEnd - lineStart};
  if (found) {
    match.inLine = TextSpan{found->start - lineStart, std::min(found->length, lineEnd - found->start)};
  }
  return match;
}

std::string_view SpanText(std::string_view text, const TextSpan& span) {
  if (span.start >= text.size()) return {};
  return text.substr(span.start, span.length);
}

SearchScan::SearchScan(const EntryList& words, std::unique_ptr<TextMatcher> matcher)
    : words_(words), matcher_(std::move(matcher)) {}

bool SearchScan::Step(std::size_t count, std::vector<std::size_t>& found) {
  const std::size_t left = words_.size() > next_ ? words_.size() - next_ : 0;
  const std::size_t end = next_ + std::min(count, left);
  ScanRange(words_, *matcher_, next_, end, found);
  next_ = end;
  return Done();
}

std::vector<std::size_t> SearchAll(const EntryList& words, const TextMatcher& matcher) {
  std::vector<std::size_t> found;
  ScanRange(words, matcher, 0, words.size(), found);
  return found;
}

} // namespace lexarion
