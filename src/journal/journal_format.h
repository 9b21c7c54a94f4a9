#pragma once
// The journal file: a header naming the base the edits apply to, then records, each a batch of
// whole edits with its length and checksum. Written only by journal.cpp, read only here.
//
//   header  "LXJRNL\r\n", u32 version, u32 length, u32 CRC-32 of the fields, then the fields
//   record  u32 length, u32 edits, u32 CRC-32 (of length, edits and items), then the items
//   item    u8 kind, then its fields: numbers as LEB128, hashes as u32, texts as a LEB128
//           length and bytes (see JournalEdit)
//
// Numbers are little-endian. Texts are dictionary bytes in the encoding in force: the base's,
// until an Order item changes it.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_identity.h"
#include "journal/process.h"
#include "model/dictionary.h"

namespace lexarion {

// Version 2 names an entry by its place as well as its headword; version 1 (by headword alone)
// is still read.
inline constexpr std::uint32_t kJournalVersion = 2;
// A journal larger than this is not read (1 GiB).
inline constexpr std::uint64_t kMaxJournalBytes = std::uint64_t{1} << 30;

struct JournalHeader {
  std::uint32_t Version = kJournalVersion;
  std::string BasePath;              // the dictionary's file; empty for an untitled dictionary
  std::optional<FileIdentity> Base;  // that file as loaded or last saved
  TextEncoding Encoding = TextEncoding::Windows1250;
  std::string Language;
  bool Packed = true;
  ProcessName Writer;
  std::int64_t StartedNs = 0;  // when the journal began, nanoseconds since the epoch
};

// One edit. Views into the JournalContents that holds it.
//
// An entry edit names its entry by headword and, since version 2, by its place in the list as it
// was when the edit was made (Add: the place it took; Remove: the place it left), with the hash
// of its old description (Remove, Describe) or the number of entries that had its headword
// already (Add): repeated headwords tell apart. Version 1 items carry the headword alone.
struct JournalEdit {
  enum class Kind : std::uint8_t {
    Add = 1,       // Headword, Text: a new entry
    Remove = 2,    // Headword: the entry with exactly these bytes goes
    Describe = 3,  // Headword, Text: the entry's new description
    Title = 4,     // Headword: the new title
    Order = 5,     // Encoding, Headword: the new encoding and language
    Info = 9,      // Text: the new properties (see ParseInfoItem), UTF-8 in any encoding
  };
  Kind kind = Kind::Add;
  std::string_view Headword;
  std::string_view Text;
  TextEncoding Encoding = TextEncoding::Windows1250;  // of the texts; for Order the new one
  std::optional<std::uint64_t> Position;  // the entry's place (version 2)
  std::optional<std::uint32_t> OldHash;   // Remove, Describe: DescriptionHash of the old text (version 2)
  std::uint32_t Twins = 0;                // Add: entries with its headword (case ignored) beside it
};

// An addition counts the entries beside it with its headword up to this many: enough to tell
// twins apart, and a file of one headword repeated a million times costs no more.
inline constexpr std::uint32_t kMaxTwins = 64;

// The short hash by which an edit knows the old description of its entry.
std::uint32_t DescriptionHash(std::string_view description);

// Appending to the items of a record.
void AppendAddItem(std::string& items, std::uint64_t position, std::uint32_t twins, std::string_view headword,
                   std::string_view text);
void AppendRemoveItem(std::string& items, std::uint64_t position, std::uint32_t oldHash, std::string_view headword);
void AppendDescribeItem(std::string& items, std::uint64_t position, std::uint32_t oldHash, std::string_view headword,
                        std::string_view text);
// The version 1 form of an entry edit, by headword alone, as older journals hold it (the reader
// takes both; this program writes the forms above).
void AppendHeadwordItem(std::string& items, JournalEdit::Kind kind, std::string_view headword, std::string_view text);
void AppendTitleItem(std::string& items, std::string_view title);
void AppendOrderItem(std::string& items, TextEncoding encoding, std::string_view language);
void AppendInfoItem(std::string& items, const DictionaryInfo& info);
// The properties an Info item holds: description, author, website and e-mail, each a LEB128
// length and UTF-8 bytes. Nothing when the text is not that.
std::optional<DictionaryInfo> ParseInfoItem(std::string_view text);

std::string EncodeHeader(const JournalHeader& header);
// A record of `count` edits whose items are `items`.
std::string EncodeRecord(std::string_view items, std::uint32_t count);

enum class JournalProblem {
  None,
  NotJournal,    // no journal header at all
  NewerVersion,  // written by a newer Lexarion
  Damaged,       // the header does not hold together
  TooLarge,      // more than kMaxJournalBytes
  CannotRead,    // the file cannot be opened or read
  OtherOwner,    // another user's file: never applied, never moved
  OthersCanWrite,  // ours, but others may write it: never applied, never moved
};

struct JournalContents {
  JournalContents() = default;
  JournalContents(JournalContents&&) = default;
  JournalContents& operator=(JournalContents&&) = default;
  JournalContents(const JournalContents&) = delete;  // the edits view into Bytes
  JournalContents& operator=(const JournalContents&) = delete;

  JournalProblem Problem = JournalProblem::None;
  JournalHeader Header;
  std::vector<JournalEdit> Edits;  // the edits of every whole record up to the first that is not
  std::uint64_t UnreadBytes = 0;   // bytes from that record on: damaged, torn or cut off
  std::uint64_t UnreadEdits = 0;   // edits those bytes announce, as far as they can be told
  std::vector<char> Bytes;         // the file

  // Whether anything could not be read (the reader reports it and keeps the file aside).
  bool Incomplete() const { return Problem != JournalProblem::None || UnreadBytes > 0; }
};

// Reads a journal: the header, then record after record until one is torn, damaged or holds an
// edit that cannot be (a text that is not the encoding's, an empty headword, a bad language); that
// record and the rest are counted as unread, never half applied. Memory stays within the load's
// bound (16 x the size + 1 MiB).
JournalContents ParseJournal(std::vector<char> bytes);
// Reads the journal at `path` (never through a symbolic link), a file of this user that no one
// else may write; any other is OtherOwner or OthersCanWrite, told from the open descriptor.
JournalContents ReadJournal(const std::string& path);
// Whether the file `st` describes may be taken for this user's journal: None, OtherOwner or
// OthersCanWrite.
JournalProblem JournalTrust(const struct stat& st);
// Whether `path` starts as a journal does (of any version).
bool IsJournalFile(const std::string& path);
// The header alone (from the file's first bytes); nothing when it cannot be read.
std::optional<JournalHeader> ReadJournalHeader(const std::string& path);

} // namespace lexarion
