#include "model/collation.h"

#include "model/search.h"
#include "model/utf8.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uiter.h>
#include <unicode/uloc.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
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

// Malformed sequences become U+FFFD, as the UTF-8 iterator reads them.
std::u16string ToUtf16(std::string_view text) {
  std::u16string out(text.size(), u'\0');  // never more UTF-16 units than UTF-8 bytes
  UErrorCode status = U_ZERO_ERROR;
  int32_t n = 0;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), Length(text), &n, text.data(), Length(text), 0xFFFD,
                       nullptr, &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("u_strFromUTF8WithSub", status));
  out.resize(static_cast<std::size_t>(n));
  return out;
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
  static constexpr std::uint32_t kUnknownClass = 0xFFFFFFFF;
  // Primary classes by character in blocks of 256, made on first use. Readers take no lock:
  // a slot once set never changes, and the mutex keeps the numbering of new keys in one order.
  using ClassBlock = std::array<std::atomic<std::uint32_t>, 256>;
  std::array<std::atomic<ClassBlock*>, 0x110000 / 256> classBlocks{};
  std::mutex classMutex;
  std::vector<std::unique_ptr<ClassBlock>> ownedBlocks;
  std::map<std::string, std::uint32_t, std::less<>> classOfKey;
  ~Impl() { ucol_close(collator); }
};

Collation::Collation(std::string language, std::unique_ptr<Impl> impl)
    : language_(std::move(language)), impl_(std::move(impl)) {}

Collation::~Collation() = default;

bool IsLanguageTag(std::string_view language) {
  if (language.size() > kMaxLanguageLength) return false;
  // Subtags joined by "-" or "_": the language of 2 to 8 letters, then 1 to 8 letters or digits
  // each. The collator refuses a longer first subtag.
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  const auto alnum = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); };
  bool first = true;
  for (std::string_view rest = language; !rest.empty();) {
    const std::size_t end = std::min(rest.find_first_of("-_"), rest.size());
    const std::string_view subtag = rest.substr(0, end);
    if (subtag.size() < (first ? 2u : 1u) || subtag.size() > 8) return false;
    if (first ? !std::all_of(subtag.begin(), subtag.end(), letter) : !std::all_of(subtag.begin(), subtag.end(), alnum)) {
      return false;
    }
    if (end + 1 == rest.size()) return false;  // a separator at the end
    rest.remove_prefix(std::min(end + 1, rest.size()));
    first = false;
  }
  return true;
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
  // Most keys fit one part. Further parts would each walk the text again from its start,
  // which makes a long headword quadratic: a longer key is made whole, through UTF-16.
  UCharIterator iter;
  uiter_setUTF8(&iter, text.data(), Length(text));
  uint32_t state[2] = {0, 0};
  char part[64];
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucol_nextSortKeyPart(impl_->collator, &iter, state, reinterpret_cast<uint8_t*>(part),
                                         static_cast<int32_t>(sizeof part), &status);
  if (U_FAILURE(status)) throw std::runtime_error(IcuError("ucol_nextSortKeyPart", status));
  std::string key;
  if (n < static_cast<int32_t>(sizeof part)) {
    key.assign(part, static_cast<std::size_t>(n));
  } else {
    const std::u16string utf16 = ToUtf16(text);
    const UChar* chars = reinterpret_cast<const UChar*>(utf16.data());
    const auto length = static_cast<int32_t>(utf16.size());
    key.resize(static_cast<std::size_t>(ucol_getSortKey(impl_->collator, chars, length, nullptr, 0)));
    key.resize(static_cast<std::size_t>(ucol_getSortKey(impl_->collator, chars, length,
                                                        reinterpret_cast<uint8_t*>(key.data()), Length(key))));
  }
  // Past the primary weights come the level separator or the key's end, and nothing else at
  // this strength; neither byte occurs in a weight.
  const std::size_t end = key.find_first_of(std::string_view("\x01\x00", 2));
  if (end != std::string::npos) key.resize(end);
  return key;
}

unsigned char Collation::SortKeyLead(std::string_view text) const {
  return static_cast<unsigned char>(SortKeyPrefix(text) >> 56);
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

std::uint32_t Collation::PrimaryClass(char32_t c) const {
  if (c > 0x10FFFF) c = 0xFFFD;  // read as malformed text reads
  Impl& impl = *impl_;
  std::atomic<Impl::ClassBlock*>& blockSlot = impl.classBlocks[c >> 8];
  Impl::ClassBlock* block = blockSlot.load(std::memory_order_acquire);
  if (block != nullptr) {
    const std::uint32_t known = (*block)[c & 0xFF].load(std::memory_order_acquire);
    if (known != Impl::kUnknownClass) return known;
  }
  const std::lock_guard lock(impl.classMutex);
  block = blockSlot.load(std::memory_order_relaxed);
  if (block == nullptr) {
    auto made = std::make_unique<Impl::ClassBlock>();
    for (std::atomic<std::uint32_t>& slot : *made) slot.store(Impl::kUnknownClass, std::memory_order_relaxed);
    block = made.get();
    impl.ownedBlocks.push_back(std::move(made));
    blockSlot.store(block, std::memory_order_release);
  }
  std::atomic<std::uint32_t>& slot = (*block)[c & 0xFF];
  std::uint32_t cls = slot.load(std::memory_order_relaxed);
  if (cls == Impl::kUnknownClass) {
    std::string character;
    AppendUtf8(character, c);
    const std::string key = SortKey(character);
    const auto next = static_cast<std::uint32_t>(impl.classOfKey.size() + 1);
    cls = key.empty() ? 0 : impl.classOfKey.try_emplace(key, next).first->second;
    slot.store(cls, std::memory_order_release);
  }
  return cls;
}

std::string Utf8Fold(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char byte = static_cast<unsigned char>(text[pos]);
    if (byte < 0x80) {
      out.push_back(byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte + ('a' - 'A')) : static_cast<char>(byte));
      ++pos;
      continue;
    }
    const std::size_t start = pos;
    bool ok = true;
    const char32_t c = DecodeUtf8(text, pos, ok);
    if (!ok) {
      out.append(text.substr(start, pos - start));  // malformed bytes stay as they are
      continue;
    }
    AppendUtf8(out, static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT)));
  }
  return out;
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
// compared); Knuth-Morris-Pratt then runs over the numbers. The classes of the one- and two-byte
// characters are copied from the order's shared table, so most of a scan is one look-up per
// character, and between matches a table of byte pairs skips what cannot begin one.
class PrimaryMatcher final : public TextMatcher {
 public:
  PrimaryMatcher(std::shared_ptr<const Collation> order, std::string_view needle) : order_(std::move(order)) {
    for (char32_t c = 0; c < kShort; ++c) short_[c] = order_->PrimaryClass(c);
    for (std::size_t pos = 0; pos < needle.size();) {
      if (const std::uint32_t cls = Next(needle, pos); cls != 0) needle_.push_back(cls);
    }
    ring_.assign(needle_.size(), 0);
    fail_ = FailureTable(needle_);
    if (!needle_.empty()) MarkStarts();
  }

  std::optional<TextSpan> Find(std::string_view text) const override {
    const std::size_t m = needle_.size();
    if (m == 0) return std::nullopt;
    // One pass: the starts of the last m weighed characters are kept in a ring.
    std::size_t slot = 0;  // where the next start goes; after m starts, the oldest
    std::size_t k = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
      if (k == 0) {
        pos = SkipToStart(text, pos);
        if (pos == text.size()) break;
      }
      const std::size_t start = pos;
      const std::uint32_t cls = Next(text, pos);
      if (cls == 0) continue;
      ring_[slot] = start;
      slot = slot + 1 == m ? 0 : slot + 1;
      while (k > 0 && cls != needle_[k]) k = fail_[k];
      if (cls == needle_[k]) ++k;
      if (k == m) {
        // Marks without weight after the last character belong to it.
        std::size_t end = pos;
        for (std::size_t next = end; next < text.size() && Next(text, next) == 0;) end = next;
        return TextSpan{ring_[slot], end - ring_[slot]};
      }
    }
    return std::nullopt;
  }

 private:
  // Characters below U+0800: one or two bytes.
  static constexpr char32_t kShort = 0x800;
  // Whether a match may begin at a pair of a byte and the next.
  enum PairState : unsigned char { kNot, kMay, kUnlearnt };

  static bool IsTwoByte(const unsigned char* bytes, std::size_t pos, std::size_t size) {
    return bytes[pos] >= 0xC2 && bytes[pos] < 0xE0 && pos + 1 < size && (bytes[pos + 1] & 0xC0) == 0x80;
  }

  // Which bytes, and which pairs of a byte and the next, may begin a match. Skipping byte by
  // byte stays on character boundaries because no continuation byte begins one, unless
  // malformed bytes (read as U+FFFD) do: then every longer character is looked at whole.
  void MarkStarts() {
    const std::uint32_t first = needle_[0];
    const bool malformedStarts = order_->PrimaryClass(0xFFFD) == first;
    for (char32_t c = 0; c < 0x80; ++c) startBytes_[c] = short_[c] == first;
    for (char32_t c = 0x80; c < kShort; ++c) {
      if (short_[c] == first) startBytes_[0xC0 | (c >> 6)] = true;
    }
    std::fill(startBytes_.begin() + 0xE0, startBytes_.begin() + 0xF5, true);
    if (malformedStarts) std::fill(startBytes_.begin() + 0x80, startBytes_.end(), true);
    for (unsigned pair = 0; pair < pairStarts_.size(); ++pair) {
      const unsigned lead = pair & 0xFF;
      const unsigned next = pair >> 8;
      pairStarts_[pair] = !startBytes_[lead] ? kNot : malformedStarts ? kMay : PairStarts(lead, next);
    }
  }

  PairState PairStarts(unsigned lead, unsigned next) const {
    const bool continued = (next & 0xC0) == 0x80;
    if (lead < 0x80 && next < 0x80 && needle_.size() > 1) {
      // An ASCII start followed by an ASCII character: that one must be the needle's second
      // or a character without weight.
      return short_[next] == 0 || short_[next] == needle_[1] ? kMay : kNot;
    }
    if (lead >= 0xC2 && lead < 0xE0 && continued) {
      return short_[((lead & 0x1Fu) << 6) | (next & 0x3Fu)] == needle_[0] ? kMay : kNot;
    }
    const char32_t block = ThreeByteBlock(lead, next);
    if (lead >= 0xE0 && lead < 0xF0 && continued && block >= kShort && (block < 0xD800 || block > 0xDFFF)) {
      // Three-byte characters by blocks of 64, learnt when the text first holds one.
      return kUnlearnt;
    }
    return kMay;
  }

  // The first of the 64 characters that begin with these two bytes.
  static char32_t ThreeByteBlock(unsigned lead, unsigned next) {
    return (char32_t{lead & 0x0Fu} << 12) | (char32_t{next & 0x3Fu} << 6);
  }

  // The first character boundary from pos on where a match may begin, or the text's end.
  std::size_t SkipToStart(std::string_view text, std::size_t pos) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    while (true) {
      while (pos + 1 < size && pairStarts_[bytes[pos] | (unsigned{bytes[pos + 1]} << 8)] == kNot) ++pos;
      if (pos + 1 >= size) return pos < size && startBytes_[bytes[pos]] ? pos : size;
      PairState& state = pairStarts_[bytes[pos] | (unsigned{bytes[pos + 1]} << 8)];
      if (state != kUnlearnt) return pos;
      const char32_t block = ThreeByteBlock(bytes[pos], bytes[pos + 1]);
      state = kNot;
      for (char32_t c = block; c < block + 64; ++c) {
        if (order_->PrimaryClass(c) == needle_[0]) state = kMay;
      }
    }
  }

  // The class of the character at text[pos], moving pos past it.
  std::uint32_t Next(std::string_view text, std::size_t& pos) const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char byte = bytes[pos];
    if (byte < 0x80) {
      ++pos;
      return short_[byte];
    }
    if (IsTwoByte(bytes, pos, text.size())) {
      const char32_t c = (char32_t{byte & 0x1Fu} << 6) | (bytes[pos + 1] & 0x3Fu);
      pos += 2;
      return short_[c];
    }
    bool ok = true;
    return order_->PrimaryClass(DecodeUtf8(text, pos, ok));
  }

  std::shared_ptr<const Collation> order_;
  std::array<std::uint32_t, kShort> short_{};
  std::vector<std::uint32_t> needle_;
  std::vector<std::size_t> fail_;
  std::array<bool, 256> startBytes_{};
  // A buffer and a cache: a matcher serves one thread.
  mutable std::vector<std::size_t> ring_;
  mutable std::array<PairState, 0x10000> pairStarts_{};  // the first byte in the low bits
};

} // namespace

std::unique_ptr<TextMatcher> MakePrimaryMatcher(std::shared_ptr<const Collation> order, std::string_view needle) {
  return std::make_unique<PrimaryMatcher>(std::move(order), needle);
}

} // namespace lexarion
