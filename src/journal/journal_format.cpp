/*
 * Encodes and decodes the journal file: a header (magic, version, field length, field CRC, then
 * the fields) followed by records. Each record is a 12-byte head (items length, item count, CRC)
 * followed by its items. The Append functions build item bytes on the edit path, while
 * EncodeHeader and EncodeRecord frame them. ParseJournal reads the whole file back, accepting
 * records in order until the first one that is torn, fails its checksum or fails to parse, and
 * counting what was left unread. ReadBytes is the file reader behind ReadJournal,
 * ReadJournalHeader and IsJournalFile, and JournalTrust decides whether a file's owner and mode
 * allow reading it.
 */
#include "journal/journal_format.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "files/file_descriptor.h"
#include "files/load_bound.h"
#include "model/collation.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

constexpr std::string_view kMagic("LXJRNL\r\n", 8);
// A record head holds three 4-byte fields: items length, item count and CRC.
constexpr std::size_t kRecordHead = 12;
// This caps the header's fields at 1 MiB. ReadJournalHeader reads just past it.
constexpr std::uint32_t kMaxHeaderBytes = 1u << 20;

// The kinds of items on disk: 1 to 5 and 9 as JournalEdit::Kind, and the entry edits of version 2
// that also name the entry's place.
constexpr std::uint8_t kAddAt = 6;       // position, twins, headword, text
// ParseItems maps wire kinds 6, 7 and 8 back by subtracting kAddAt minus Add's value, so Remove
// and Describe must follow Add in JournalEdit::Kind, in this order.
constexpr std::uint8_t kRemoveAt = 7;    // position, old hash, headword
constexpr std::uint8_t kDescribeAt = 8;  // position, old hash, headword, text

void PutU32(std::string& out, std::uint32_t v) {
  // Values are written little-endian, low byte first: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutVarint(std::string& out, std::uint64_t v) {
  // Each byte carries 7 bits, low bits first, and a set high bit means more bytes follow. For
  // example, 300 is written as AC 02.
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void PutText(std::string& out, std::string_view text) {
  // Texts in items use a varint length, while PutString's fixed 4-byte length is used in the
  // header.
  PutVarint(out, text.size());
  out.append(text);
}

void PutString(std::string& out, std::string_view text) {
  PutU32(out, static_cast<std::uint32_t>(text.size()));
  out.append(text);
}

// Reads little-endian fields from a span; any read past its end makes it bad for good.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : rest_(bytes) {}
  bool ok() const { return ok_; }
  bool empty() const { return rest_.empty(); }
  std::size_t left() const { return rest_.size(); }

  std::uint64_t Fixed(int bytes) {
    // A failed read returns 0 and leaves the reader failed for good, so callers can read several
    // fields and check ok() once.
    if (!ok_ || rest_.size() < static_cast<std::size_t>(bytes)) return Fail();
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint64_t{static_cast<unsigned char>(rest_[i])} << (8 * i);
    rest_.remove_prefix(static_cast<std::size_t>(bytes));
    return v;
  }
  std::uint64_t Varint() {
    std::uint64_t v = 0;
    // A varint may have at most ten bytes (shifts 0 to 63). A value whose tenth byte still
    // continues fails.
    for (int shift = 0; shift < 64; shift += 7) {
      if (!ok_ || rest_.empty()) return Fail();
      const auto b = static_cast<unsigned char>(rest_.front());
      rest_.remove_prefix(1);
      v |= std::uint64_t{b & 0x7Fu} << shift;
      if ((b & 0x80) == 0) return v;
    }
    return Fail();
  }
  std::string_view Take(std::uint64_t n) {
    if (!ok_ || n > rest_.size()) {
      Fail();
      return {};
    }
    // The returned view points into the bytes the reader was made from and is valid only while
    // they are.
    const std::string_view taken = rest_.substr(0, static_cast<std::size_t>(n));
    rest_.remove_prefix(static_cast<std::size_t>(n));
    return taken;
  }
  // A failed Varint gives 0, and Take then returns an empty view with the reader already failed.
  std::string_view Text() { return Take(Varint()); }
  std::string String() { return std::string(Take(Fixed(4))); }

 private:
  std::uint64_t Fail() {
    ok_ = false;
    return 0;
  }
  std::string_view rest_;
  bool ok_ = true;
};

std::uint32_t RecordCrc(std::uint32_t length, std::uint32_t count, std::string_view items) {
  std::string head;
  PutU32(head, length);
  PutU32(head, count);
  // The CRC covers length and count as well as the items, so a damaged count or length with intact
  // items still fails the check.
  return Crc32(items, Crc32(head));
}

bool ParseHeader(Reader& in, JournalHeader& h) {
  // Fields are read in EncodeHeader's order. The identity is always present on disk, as zeros when
  // there is no base.
  h.BasePath = in.String();
  const bool hasBase = in.Fixed(1) != 0;
  FileIdentity id;
  id.Device = in.Fixed(8);
  id.Inode = in.Fixed(8);
  id.Size = in.Fixed(8);
  id.MtimeNs = static_cast<std::int64_t>(in.Fixed(8));
  id.Hash = static_cast<std::uint32_t>(in.Fixed(4));
  if (hasBase) h.Base = id;
  const std::uint64_t encoding = in.Fixed(1);
  h.Encoding = encoding == 1 ? TextEncoding::Unicode : TextEncoding::Windows1250;
  h.Language = in.String();
  h.Packed = in.Fixed(1) != 0;
  h.Writer.Pid = static_cast<std::int64_t>(in.Fixed(8));
  h.Writer.Host = in.String();
  h.Writer.Boot = in.String();
  h.StartedNs = static_cast<std::int64_t>(in.Fixed(8));
  // The encoding byte must be 0 or 1, the language empty or a valid tag, and a language is allowed
  // only with Unicode.
  return in.ok() && encoding <= 1 && (h.Language.empty() || IsLanguageTag(h.Language)) &&
         (h.Encoding == TextEncoding::Unicode || h.Language.empty());
}

// The edits of one record's items, all or nothing; `encoding` follows its Order items.
bool ParseItems(std::string_view items, std::uint32_t count, TextEncoding& encoding, std::vector<JournalEdit>& out) {
  // `start` marks where this record's edits begin so a failure can roll them back. `current`
  // follows Order items, so texts are checked as UTF-8 only while the encoding is Unicode.
  Reader in(items);
  const std::size_t start = out.size();
  TextEncoding current = encoding;
  const auto fits = [&current](std::string_view text) {
    return current == TextEncoding::Windows1250 || IsValidUtf8(text);
  };
  for (std::uint32_t i = 0; i < count; ++i) {
    // Running out of items before `count` breaks the loop, and the count check below then fails
    // the record.
    if (in.empty()) break;
    JournalEdit e;
    std::uint64_t wire = in.Fixed(1);
    e.Encoding = current;
    bool good = in.ok();
    if (wire >= kAddAt && wire <= kDescribeAt) {
      e.Position = in.Varint();
      if (wire == kAddAt) {
        const std::uint64_t twins = in.Varint();
        // Twins must fit 32 bits. A failure here is caught by `good`, set ahead of the read check.
        good = twins <= UINT32_MAX;
        e.Twins = static_cast<std::uint32_t>(twins);
      } else {
        e.OldHash = static_cast<std::uint32_t>(in.Fixed(4));
      }
      // For example, wire 7 becomes 7 - (6 - Add), which is Add + 1.
      wire -= kAddAt - static_cast<std::uint8_t>(JournalEdit::Kind::Add);
    }
    // Any other wire value reaches the default case and fails the record.
    e.kind = static_cast<JournalEdit::Kind>(wire);
    good = good && in.ok();
    switch (e.kind) {
      case JournalEdit::Kind::Add:
      case JournalEdit::Kind::Describe:
        e.Headword = in.Text();
        e.Text = in.Text();
        // Added and described entries need a non-empty headword, while a title may be empty.
        good = good && in.ok() && !e.Headword.empty() && fits(e.Headword) && fits(e.Text);
        break;
      case JournalEdit::Kind::Remove:
        e.Headword = in.Text();
        good = good && in.ok() && !e.Headword.empty() && fits(e.Headword);
        break;
      case JournalEdit::Kind::Title:
        e.Headword = in.Text();
        good = good && in.ok() && fits(e.Headword);
        break;
      case JournalEdit::Kind::Info:
        e.Text = in.Text();
        good = good && in.ok() && ParseInfoItem(e.Text).has_value();
        break;
      case JournalEdit::Kind::Order: {
        // The language travels in Headword. The new encoding applies to the items that follow it
        // in this record and, through `encoding`, in later records.
        const std::uint64_t to = in.Fixed(1);
        e.Headword = in.Text();
        e.Encoding = to == 1 ? TextEncoding::Unicode : TextEncoding::Windows1250;
        good = good && in.ok() && to <= 1 && (e.Headword.empty() || IsLanguageTag(e.Headword)) &&
               (to == 1 || e.Headword.empty());
        current = e.Encoding;
        break;
      }
      default:
        good = false;
    }
    if (!good) break;
    out.push_back(e);
  }
  // Edits are all or nothing. A short count or trailing bytes truncate `out` back to `start` and
  // leave `encoding` unchanged, so three announced items of which two parse add nothing.
  if (out.size() - start != count || !in.empty()) {
    out.resize(start);
    return false;
  }
  encoding = current;
  return true;
}

} // namespace

std::uint32_t DescriptionHash(std::string_view description) { return Crc32(description); }

// The layout is kind byte 6, varint position, varint twins, then the headword and text with varint
// lengths.
void AppendAddItem(std::string& items, std::uint64_t position, std::uint32_t twins, std::string_view headword,
                   std::string_view text) {
  items.push_back(static_cast<char>(kAddAt));
  PutVarint(items, position);
  PutVarint(items, twins);
  PutText(items, headword);
  PutText(items, text);
}

namespace {

// The head of an item that names an entry by place, old description and headword.
void PutPlacedItem(std::string& items, std::uint8_t kind, std::uint64_t position, std::uint32_t oldHash,
                   std::string_view headword) {
  // The layout is kind byte, varint position, 4-byte old hash, then the headword with a varint
  // length.
  items.push_back(static_cast<char>(kind));
  PutVarint(items, position);
  PutU32(items, oldHash);
  PutText(items, headword);
}

} // namespace

void AppendRemoveItem(std::string& items, std::uint64_t position, std::uint32_t oldHash, std::string_view headword) {
  PutPlacedItem(items, kRemoveAt, position, oldHash, headword);
}

void AppendDescribeItem(std::string& items, std::uint64_t position, std::uint32_t oldHash, std::string_view headword,
                        std::string_view text) {
  PutPlacedItem(items, kDescribeAt, position, oldHash, headword);
  PutText(items, text);
}

void AppendHeadwordItem(std::string& items, JournalEdit::Kind kind, std::string_view headword, std::string_view text) {
  // This writes the unplaced form: the kind's own value, the headword, and a text unless it is a
  // Remove. ParseItems gives such items the default position.
  items.push_back(static_cast<char>(kind));
  PutText(items, headword);
  if (kind != JournalEdit::Kind::Remove) PutText(items, text);
}

void AppendTitleItem(std::string& items, std::string_view title) {
  items.push_back(static_cast<char>(JournalEdit::Kind::Title));
  PutText(items, title);
}

void AppendOrderItem(std::string& items, TextEncoding encoding, std::string_view language) {
  items.push_back(static_cast<char>(JournalEdit::Kind::Order));
  // The encoding byte is 1 for Unicode and 0 otherwise, followed by the language text.
  items.push_back(encoding == TextEncoding::Unicode ? 1 : 0);
  PutText(items, language);
}

void AppendInfoItem(std::string& items, const DictionaryInfo& info) {
  std::string text;
  // The four fields are nested in one text, so the item is a single text and ParseInfoItem can
  // check it as a unit.
  for (const std::string* field : {&info.Description, &info.Author, &info.Website, &info.Email}) PutText(text, *field);
  items.push_back(static_cast<char>(JournalEdit::Kind::Info));
  PutText(items, text);
}

std::optional<DictionaryInfo> ParseInfoItem(std::string_view text) {
  Reader in(text);
  DictionaryInfo info;
  for (std::string* field : {&info.Description, &info.Author, &info.Website, &info.Email}) {
    const std::string_view value = in.Text();
    // Each field must be valid UTF-8, and no bytes may follow the fourth.
    if (!in.ok() || !IsValidUtf8(value)) return std::nullopt;
    field->assign(value);
  }
  if (!in.empty()) return std::nullopt;
  return info;
}

std::string EncodeHeader(const JournalHeader& h) {
  // The fields are built first so their length and CRC can go in front of them. An absent base
  // writes flag 0 and a zero identity.
  std::string fields;
  PutString(fields, h.BasePath);
  const FileIdentity id = h.Base.value_or(FileIdentity{});
  fields.push_back(h.Base ? 1 : 0);
  PutU64(fields, id.Device);
  PutU64(fields, id.Inode);
  PutU64(fields, id.Size);
  PutU64(fields, static_cast<std::uint64_t>(id.MtimeNs));
  PutU32(fields, id.Hash);
  fields.push_back(h.Encoding == TextEncoding::Unicode ? 1 : 0);
  PutString(fields, h.Language);
  fields.push_back(h.Packed ? 1 : 0);
  PutU64(fields, static_cast<std::uint64_t>(h.Writer.Pid));
  PutString(fields, h.Writer.Host);
  PutString(fields, h.Writer.Boot);
  PutU64(fields, static_cast<std::uint64_t>(h.StartedNs));
  std::string out(kMagic);
  PutU32(out, h.Version);
  PutU32(out, static_cast<std::uint32_t>(fields.size()));
  PutU32(out, Crc32(fields));
  return out + fields;
}

std::string EncodeRecord(std::string_view items, std::uint32_t count) {
  // The layout is length, count, CRC, then the items. The length is the items' byte size,
  // truncated to 32 bits.
  std::string out;
  out.reserve(kRecordHead + items.size());
  const auto length = static_cast<std::uint32_t>(items.size());
  PutU32(out, length);
  PutU32(out, count);
  PutU32(out, RecordCrc(length, count, items));
  out.append(items);
  return out;
}

JournalContents ParseJournal(std::vector<char> bytes) {
  JournalContents c;
  c.Bytes = std::move(bytes);
  const std::string_view all(c.Bytes.data(), c.Bytes.size());
  if (all.size() > kMaxJournalBytes) {
    c.Problem = JournalProblem::TooLarge;
    return c;
  }
  // The magic is checked before anything else, so a file of another kind is reported as NotJournal
  // and not as Damaged.
  if (!all.starts_with(kMagic)) {
    c.Problem = JournalProblem::NotJournal;
    return c;
  }
  Reader in(all.substr(kMagic.size()));
  const std::uint64_t version = in.Fixed(4);
  // A newer version is reported with its number before the header is checked, since that header
  // may be laid out differently.
  if (in.ok() && version > kJournalVersion) {
    c.Header.Version = static_cast<std::uint32_t>(version);
    c.Problem = JournalProblem::NewerVersion;
    return c;
  }
  const std::uint64_t headerLength = in.Fixed(4);
  const std::uint64_t headerCrc = in.Fixed(4);
  const std::string_view fields = in.Take(headerLength);
  Reader header(fields);
  // Version 0 is invalid, and the header CRC covers the fields only.
  if (!in.ok() || version == 0 || headerLength > kMaxHeaderBytes || Crc32(fields) != headerCrc ||
      !ParseHeader(header, c.Header)) {
    c.Problem = JournalProblem::Damaged;
    return c;
  }
  // Edits cost their record beyond the file's bytes; together within the load's bound.
  const std::uint64_t bound = LoadMemoryBound(all.size());
  const std::size_t maxEdits = static_cast<std::size_t>((bound - all.size()) / sizeof(JournalEdit));
  // The edits the records announce, so that the list is made once at its size.
  std::uint64_t announced = 0;
  for (Reader heads(all.substr(all.size() - in.left())); !heads.empty() && announced < maxEdits;) {
    const std::uint64_t length = heads.Fixed(4);
    announced += heads.Fixed(4);
    heads.Fixed(4);
    heads.Take(length);
    if (!heads.ok()) break;
  }
  c.Edits.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(announced, maxEdits)));
  TextEncoding encoding = c.Header.Encoding;
  bool broken = false;
  while (!in.empty()) {
    const std::size_t at = all.size() - in.left();
    const std::uint64_t length = in.Fixed(4);
    const std::uint64_t count = in.Fixed(4);
    const std::uint64_t crc = in.Fixed(4);
    const std::string_view items = in.Take(length);
    if (!in.ok()) {
      // Torn or cut off: what its head announces, when it can be believed.
      if (!broken) c.UnreadBytes = all.size() - at;
      // Each item takes at least its kind byte, so a count above the length cannot be true and is
      // not added.
      if (count <= length) c.UnreadEdits += count;
      break;
    }
    // A record is accepted only if it is whole, the edit budget still has room for its count, and
    // its items parse. ParseItems also carries the encoding forward.
    const bool whole = RecordCrc(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(count), items) == crc;
    // Edits beyond the memory bound are unread like a damaged record.
    if (!broken && whole && count <= maxEdits - c.Edits.size() &&
        ParseItems(items, static_cast<std::uint32_t>(count), encoding, c.Edits)) {
      continue;
    }
    // From here on nothing applies: later records build on this one.
    if (!broken) c.UnreadBytes = all.size() - at;
    broken = true;
    if (whole || count <= length) c.UnreadEdits += count;
  }
  return c;
}

namespace {

// The file's bytes, at most `limit` of them; nothing when it cannot be read. With `problem`,
// the file must be one this user may trust (JournalTrust), and why not is said there.
std::optional<std::vector<char>> ReadBytes(const std::string& path, std::uint64_t limit, JournalProblem* problem) {
  // O_NOFOLLOW refuses a link and O_NONBLOCK keeps the open from waiting on a FIFO, then S_ISREG
  // rejects anything that is not a regular file. `problem` is preset to CannotRead for the early
  // returns.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  struct stat st {};
  if (problem != nullptr) *problem = JournalProblem::CannotRead;
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  if (problem != nullptr) {
    *problem = JournalTrust(st);
    // With `problem`, a file over `limit` is refused as TooLarge. Without it, only the first
    // `limit` bytes are read, which is what IsJournalFile and ReadJournalHeader use.
    if (*problem == JournalProblem::None && static_cast<std::uint64_t>(st.st_size) > limit) *problem = JournalProblem::TooLarge;
    if (*problem != JournalProblem::None) return std::nullopt;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  std::vector<char> bytes(static_cast<std::size_t>(std::min(size, limit)));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (problem != nullptr) *problem = JournalProblem::CannotRead;
      return std::nullopt;
    }
    // A file that shrank after fstat yields only the bytes that are there.
    if (n == 0) break;  // shorter than it was: what is there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

} // namespace

bool IsJournalFile(const std::string& path) {
  // Only as many bytes as the magic has are read, with no trust check.
  const std::optional<std::vector<char>> start = ReadBytes(path, kMagic.size(), nullptr);
  return start && std::string_view(start->data(), start->size()) == kMagic;
}

std::optional<JournalHeader> ReadJournalHeader(const std::string& path) {
  // The read is capped just past the largest header, so records past it come out torn. A torn
  // record only adds to the unread counts and leaves Problem at None, so the header is still
  // returned. No trust check is made.
  std::optional<std::vector<char>> bytes = ReadBytes(path, kMaxHeaderBytes + 64, nullptr);
  if (!bytes) return std::nullopt;
  JournalContents c = ParseJournal(std::move(*bytes));
  if (c.Problem != JournalProblem::None) return std::nullopt;
  return std::move(c.Header);
}

JournalProblem JournalTrust(const struct stat& st) {
  // The file must belong to the effective user and must not be writable by group or others.
  if (st.st_uid != ::geteuid()) return JournalProblem::OtherOwner;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return JournalProblem::OthersCanWrite;
  return JournalProblem::None;
}

JournalContents ReadJournal(const std::string& path) {
  JournalProblem problem = JournalProblem::None;
  std::optional<std::vector<char>> bytes = ReadBytes(path, kMaxJournalBytes, &problem);
  // On failure only Problem is set, and the contents are otherwise empty.
  if (!bytes) {
    JournalContents failed;
    failed.Problem = problem;
    return failed;
  }
  return ParseJournal(std::move(*bytes));
}

} // namespace lexarion
