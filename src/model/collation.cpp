#include "model/collation.h"

#include "model/search.h"
#include "model/utf8.h"

#include <unicode/ucasemap.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>
#include <vector>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace lexarion {
namespace {

constexpr std::size_t kMaxLanguageLength = 64;

std::string IcuError(const char* what, UErrorCode status) {
  return std::string(what) + ": " + u_errorName(status);
}

int32_t Length(std::string_view text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw std::length_error("Text too long.");
  return static_cast<int32_t>(text.size());
}

// Runs an ICU UTF-8 case mapping, growing the buffer once when the result is longer.
template <typename Mapping>
std::string MapCase(std::string_view text, Mapping mapping) {
  static UCaseMap* const caseMap = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", 0, &status);
    if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucasemap_open", status));
    return map;
  }();
  std::string out(text.size() + 8, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = mapping(caseMap, out.data(), static_cast<int32_t>(out.size()), text.data(), Length(text), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<std::size_t>(n), '\0');
      continue;
    }
    if (U_FAILURE(status)) throw std::runtime_error(IcuError("case mapping", status));
    out.resize(static_cast<std::size_t>(n));
    return out;
  }
  throw std::runtime_error("case mapping: the result keeps growing");
}

std::string ToUtf8(const UChar* text, int32_t length) {
  std::string out(static_cast<std::size_t>(length) * 3, '\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = 0;
  u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &n, text, length, &status);
  if (U_FAILURE(status)) return std::string();
  out.resize(static_cast<std::size_t>(n));
  return out;
}

} // namespace

struct Collation::Impl {
  UCollator* collator = nullptr;
  ~Impl() { ucol_close(collator); }
};

Collation::Collation(std::string language, std::unique_ptr<Impl> impl)
    : language_(std::move(language)), impl_(std::move(impl)) {}

Collation::~Collation() = default;

bool IsLanguageTag(std::string_view language) {
  if (language.size() > kMaxLanguageLength) return false;
  return std::all_of(language.begin(), language.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

std::shared_ptr<const Collation> Collation::For(std::string_view language) {
  if (!IsLanguageTag(language)) throw std::invalid_argument("Not a language: \"" + std::string(language) + "\"");
  // Opening a collator takes a while; each language's is opened once and shared.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const Collation>, std::less<>> opened;
  const std::lock_guard lock(mutex);
  if (const auto found = opened.find(language); found != opened.end()) return found->second;

  auto impl = std::make_unique<Impl>();
  UErrorCode status = U_ZERO_ERROR;
  const std::string locale(language.empty() ? "root" : language);
  impl->collator = ucol_open(locale.c_str(), &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_open", status));
  ucol_setStrength(impl->collator, UCOL_PRIMARY);
  std::shared_ptr<const Collation> made(new Collation(std::string(language), std::move(impl)));
  opened.emplace(std::string(language), made);
  return made;
}

int Collation::Compare(std::string_view a, std::string_view b) const {
  UErrorCode status = U_ZERO_ERROR;
  const UCollationResult r = ucol_strcollUTF8(impl_->collator, a.data(), Length(a), b.data(), Length(b), &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_strcollUTF8", status));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string Collation::SortKey(std::string_view text) const {
  UCharIterator iter;
  uiter_setUTF8(&iter, text.data(), Length(text));
  uint32_t state[2] = {0, 0};
  std::string key;
  char part[64];
  while (true) {
    UErrorCode status = U_ZERO_ERROR;
    const int32_t n = ucol_nextSortKeyPart(impl_->collator, &iter, state, reinterpret_cast<uint8_t*>(part),
                                           static_cast<int32_t>(sizeof part), &status);
    if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_nextSortKeyPart", status));
    key.append(part, static_cast<std::size_t>(n));
    if (n < static_cast<int32_t>(sizeof part)) break;
  }
  // Past the primary weights come the level separator and nothing else at this strength.
  const std::size_t end = key.find('\x01');
  if (end != std::string::npos) key.resize(end);
  return key;
}

unsigned char Collation::SortKeyLead(std::string_view text) const {
  UCharIterator iter;
  uiter_setUTF8(&iter, text.data(), Length(text));
  uint32_t state[2] = {0, 0};
  uint8_t lead = 0;
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucol_nextSortKeyPart(impl_->collator, &iter, state, &lead, 1, &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_nextSortKeyPart", status));
  return n == 1 && lead > 1 ? lead : 0;
}

std::uint64_t Collation::SortKeyPrefix(std::string_view text) const {
  UCharIterator iter;
  uiter_setUTF8(&iter, text.data(), Length(text));
  uint32_t state[2] = {0, 0};
  uint8_t part[8] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucol_nextSortKeyPart(impl_->collator, &iter, state, part, 8, &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_nextSortKeyPart", status));
  std::uint64_t prefix = 0;
  // As in SortKey, the key ends at the level separator.
  for (int32_t i = 0; i < n && part[i] > 1; ++i) prefix |= std::uint64_t{part[i]} << (56 - 8 * i);
  return prefix;
}

std::string Utf8Lower(std::string_view text) {
  return MapCase(text, [](UCaseMap* map, char* dest, int32_t cap, const char* src, int32_t len, UErrorCode* status) {
    return ucasemap_utf8ToLower(map, dest, cap, src, len, status);
  });
}

std::string Utf8Fold(std::string_view text) {
  return MapCase(text, [](UCaseMap* map, char* dest, int32_t cap, const char* src, int32_t len, UErrorCode* status) {
    return ucasemap_utf8FoldCase(map, dest, cap, src, len, status);
  });
}

std::string LanguageName(std::string_view language) {
  if (!IsLanguageTag(language) || language.empty()) return std::string(language);
  const std::string tag(language);
  UChar name[256];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = uloc_getDisplayName(tag.c_str(), "en", name, 256, &status);
  if (U_FAILURE(status) || n <= 0 || n > 256) return tag;
  return ToUtf8(name, n);
}

std::vector<LanguageChoice> CollationLanguages() {
  std::vector<LanguageChoice> languages;
  const int32_t count = ucol_countAvailable();
  for (int32_t i = 0; i < count; ++i) {
    const char* tag = ucol_getAvailable(i);
    if (tag == nullptr || !IsLanguageTag(tag) || std::string_view(tag) == "root") continue;
    languages.push_back({tag, LanguageName(tag)});
  }
  std::sort(languages.begin(), languages.end(),
            [](const LanguageChoice& a, const LanguageChoice& b) { return a.name < b.name; });
  return languages;
}

namespace {

// Each character becomes the number of its class of equal primary weights (0: no weight, not
// compared); Knuth-Morris-Pratt then runs over the numbers. Classes are learnt from ICU once per
// character and search, so a scan costs a table look-up per character.
class PrimaryMatcher final : public TextMatcher {
 public:
  PrimaryMatcher(std::shared_ptr<const Collation> order, std::string_view needle)
      : order_(std::move(order)), bmp_(0x10000, kUnknown) {
    for (std::size_t pos = 0; pos < needle.size();) {
      if (const std::uint32_t cls = Next(needle, pos); cls != 0) needle_.push_back(cls);
    }
    ring_.assign(needle_.size(), 0);
    for (unsigned char c = 0; c < 0x80; ++c) asciiStarts_[c] = !needle_.empty() && ClassOf(c) == needle_[0];
    fail_ = FailureTable(needle_);
  }

  std::optional<TextSpan> Find(std::string_view text) const override {
    const std::size_t m = needle_.size();
    if (m == 0) return std::nullopt;
    // One pass: the starts of the last m weighed characters are kept in a ring.
    std::size_t count = 0;
    std::size_t k = 0;
    std::size_t pos = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    while (pos < text.size()) {
      if (k == 0) {
        // Between matches, skip the ASCII characters that cannot begin one.
        while (pos < text.size() && bytes[pos] < 0x80 && !asciiStarts_[bytes[pos]]) ++pos;
        if (pos == text.size()) break;
      }
      const std::size_t start = pos;
      const std::uint32_t cls = Next(text, pos);
      if (cls == 0) continue;
      ring_[count % m] = start;
      ++count;
      while (k > 0 && cls != needle_[k]) k = fail_[k];
      if (cls == needle_[k]) ++k;
      if (k == m) {
        // Marks without weight after the last character belong to it.
        std::size_t end = pos;
        for (std::size_t next = end; next < text.size() && Next(text, next) == 0;) end = next;
        const std::size_t first = ring_[count % m];
        return TextSpan{first, end - first};
      }
    }
    return std::nullopt;
  }

 private:
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;

  std::uint32_t ClassOf(char32_t c) const {
    std::uint32_t* slot = nullptr;
    if (c < bmp_.size()) {
      slot = &bmp_[c];
    } else {
      slot = &other_.try_emplace(c, kUnknown).first->second;
    }
    if (*slot == kUnknown) {
      std::string character;
      AppendUtf8(character, c);
      const std::string key = order_->SortKey(character);
      *slot = key.empty() ? 0 : keys_.try_emplace(key, static_cast<std::uint32_t>(keys_.size() + 1)).first->second;
    }
    return *slot;
  }

  // The class of the character at text[pos], moving pos past it.
  std::uint32_t Next(std::string_view text, std::size_t& pos) const {
    const auto byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      ++pos;
      return ClassOf(byte);
    }
    // Two-byte characters (Latin, Greek, Cyrillic) decoded here; the rest by the checked decoder.
    if (byte >= 0xC2 && byte < 0xE0 && pos + 1 < text.size() &&
        (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
      const char32_t c = (char32_t{byte & 0x1Fu} << 6) | (static_cast<unsigned char>(text[pos + 1]) & 0x3Fu);
      pos += 2;
      return ClassOf(c);
    }
    bool ok = true;
    return ClassOf(DecodeUtf8(text, pos, ok));
  }

  std::shared_ptr<const Collation> order_;
  std::vector<std::uint32_t> needle_;
  std::vector<std::size_t> fail_;
  // Caches and buffers: a matcher serves one thread.
  mutable std::vector<std::uint32_t> bmp_;
  mutable std::unordered_map<char32_t, std::uint32_t> other_;
  mutable std::map<std::string, std::uint32_t, std::less<>> keys_;
  mutable std::vector<std::size_t> ring_;
  std::array<bool, 0x80> asciiStarts_{};
};

} // namespace

std::unique_ptr<TextMatcher> MakePrimaryMatcher(std::shared_ptr<const Collation> order, std::string_view needle) {
  return std::make_unique<PrimaryMatcher>(std::move(order), needle);
}

} // namespace lexarion
