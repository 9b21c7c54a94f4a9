/*
 * Loads and saves dictionary files and reports each outcome as a LoadResult or SaveResult. A load
 * opens the path, takes only a regular file, and reads the header bytes to choose the reader:
 * packed, packed Unicode, Unicode text after a byte-order mark, UTF-8 text by option, or
 * Windows-1250 text. The bytes pass through a chain of sources: FdSource reads the descriptor and
 * hashes, ProgressSource reports and may cancel, ReplaySource gives back the header bytes already
 * taken, and WatchedSource shows Windows-1250 text to a UTF-8 watch. A save writes through
 * CountingSink inside WriteFileAtomically, so the new file's size and hash are known before the
 * save completes.
 */
#include "files/dictionary_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <utility>
#include <vector>

#include "files/atomic_file.h"
#include "files/display_text.h"
#include "files/file_descriptor.h"
#include "files/load_bound.h"
#include "files/packed_format.h"
#include "files/text_format.h"
#include "files/utf8_watch.h"
#include "model/codepage.h"
#include "model/collation.h"
#include "model/encoding.h"
#include "model/lookup.h"
#include "model/utf8.h"

namespace lexarion {
namespace {

// err is read as an errno value, so callers pass errno right after the call that failed, or EISDIR
// for a directory.
std::string OpenErrorMessage(const std::string& path, int err) {
  return "Cannot open file \"" + DisplayText(path) + "\". " + std::strerror(err);
}

// None, and any reason not listed, yield an empty string, which LoadResult takes as no warning.
std::string NoEntriesWarning(const std::string& path, NoEntriesReason reason) {
  switch (reason) {
    case NoEntriesReason::None:
      break;
    case NoEntriesReason::HeaderNotEnded:
      return "No entries were read from \"" + DisplayText(path) + "\": the header is not ended by an empty line.";
    case NoEntriesReason::LinesEndInCrOnly:
      return "No entries were read from \"" + DisplayText(path) + "\": the lines end in CR only.";
  }
  return {};
}

// Counts and hashes the bytes that pass to the file.
class CountingSink final : public FileSink {
 public:
  explicit CountingSink(FileSink& sink) : sink_(sink) {}
  // The sink is written first, so when its write throws, count and crc stay as they were and count
  // only bytes the sink took.
  void write(const void* data, std::size_t size) override {
    sink_.write(data, size);
    count += size;
    // Passing the previous crc continues the hash across pieces, so the pieces together hash like
    // the whole file.
    crc = Crc32(std::string_view(static_cast<const char*>(data), size), crc);
  }
  std::uint64_t count = 0;
  std::uint32_t crc = 0;

 private:
  FileSink& sink_;
};

// Thrown inside the atomic write's callback, so the file is not put in place and SaveDictionary's
// catch turns this text into SaveResult::message.
[[noreturn]] void RefuseTooSmallFile(bool packed) {
  throw FileError(std::string("The dictionary cannot be saved in the ") + (packed ? "packed" : "text") +
                  " format: for entries this short the file would be so small that loading it would take more "
                  "than " + std::to_string(kLoadMemoryFactor) + " times its size in memory, which the program "
                  "refuses. Save it in the " + (packed ? "text" : "packed") + " format instead.");
}

// Reads the file and hashes what it read.
class FdSource final : public ByteSource {
 public:
  FdSource(int fd, const std::string& path) : fd_(fd), path_(path) {}
  // Retries on EINTR so a signal does not end the load; any other error throws FileError, which
  // LoadDictionary reports as a ReadError. A return of 0 means end of file, as ByteSource
  // requires.
  std::size_t read(void* data, std::size_t size) override {
    while (true) {
      const ssize_t n = ::read(fd_, data, size);
      if (n >= 0) {
        // Each byte handed out is hashed, the header bytes too, so crc covers the file from its
        // first byte.
        crc = Crc32(std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(n)), crc);
        return static_cast<std::size_t>(n);
      }
      if (errno != EINTR) {
        throw FileError("Cannot read file \"" + DisplayText(path_) + "\". " + std::strerror(errno));
      }
    }
  }
  // Reads what the readers left, for the hash of the whole file.
  void Drain() {
    // Reading through read() keeps hashing, so after Drain crc covers every byte, including those
    // the readers never asked for.
    std::vector<char> block(std::size_t{1} << 16);
    while (read(block.data(), block.size()) > 0) {}
  }
  std::uint32_t crc = 0;

 private:
  int fd_;
  const std::string& path_;
};

// Gives the bytes already taken from the front of a source again, then the rest of it.
class ReplaySource final : public ByteSource {
 public:
  ReplaySource(std::string_view front, ByteSource& rest) : front_(front), rest_(rest) {}
  std::size_t read(void* data, std::size_t size) override {
    // The front bytes are used up first; only when front_ gives 0 does the rest come from the
    // underlying source, so no single read mixes the two.
    const std::size_t n = front_.read(data, size);
    return n > 0 ? n : rest_.read(data, size);
  }

 private:
  MemorySource front_;
  ByteSource& rest_;
};

// Reports the bytes read to a load's progress callback, about every 256 KiB.
class ProgressSource final : public ByteSource {
 public:
  // Derives from nothing, so a catch of std::exception does not take it; it unwinds through
  // whichever reader is running up to LoadDictionary.
  class Cancelled {};
  ProgressSource(ByteSource& source, const LoadOptions& options, std::uint64_t total)
      : source_(source), options_(options), total_(total) {
    // Reports 0 bytes at once, so the callback can cancel before any byte is read.
    Report();
  }
  std::size_t read(void* data, std::size_t size) override {
    const std::size_t n = source_.read(data, size);
    done_ += n;
    // Example: reads of 65536 bytes report after the 4th, 8th and every 4th read after, at 262144
    // bytes apart; the final read of 0 neither counts nor reports.
    if (done_ - reported_ >= kEvery) Report();
    return n;
  }

 private:
  static constexpr std::uint64_t kEvery = 256 * 1024;
  void Report() {
    reported_ = done_;
    if (options_.OnProgress && !options_.OnProgress(done_, total_)) throw Cancelled();
  }

  ByteSource& source_;
  const LoadOptions& options_;
  std::uint64_t total_;
  std::uint64_t done_ = 0;
  std::uint64_t reported_ = 0;
};

// Shows the bytes that pass to a watch.
class WatchedSource final : public ByteSource {
 public:
  WatchedSource(ByteSource& source, Utf8Watch& watch) : source_(source), watch_(watch) {}
  std::size_t read(void* data, std::size_t size) override {
    const std::size_t n = source_.read(data, size);
    // Fed piece by piece as read; since it wraps the ReplaySource, the watch also sees the header
    // bytes.
    watch_.Feed(std::string_view(static_cast<const char*>(data), n));
    return n;
  }

 private:
  ByteSource& source_;
  Utf8Watch& watch_;
};

// Loops because a read may give fewer bytes than asked; a result below size means the source ended
// first.
std::size_t ReadUpTo(ByteSource& source, char* data, std::size_t size) {
  std::size_t got = 0;
  while (got < size) {
    const std::size_t n = source.read(data + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

// Where a Unicode file's text is not UTF-8, in words; empty when all of it is. `order` is what
// CheckOrder made of its language.
std::string Utf8Problem(const FileContent& content, const Collation* order) {
  // The checks run in a fixed order and the first that fails names the problem: language, title,
  // the four info fields, then the first invalid entry.
  if (order == nullptr) {
    return "its language \"" + DisplayText(content.Language) + "\" is not a language tag.";
  }
  if (!IsValidUtf8(content.Title)) return "its title is not valid UTF-8.";
  const DictionaryInfo& info = content.Info;
  for (const std::string* field : {&info.Description, &info.Author, &info.Website, &info.Email}) {
    if (!IsValidUtf8(*field)) return "its description, author, website or e-mail is not valid UTF-8.";
  }
  // firstInvalid counts from 0 and the message from 1, so index 0 reads as entry 1.
  if (content.Checked && content.Checked->firstInvalid) {
    return "entry " + std::to_string(*content.Checked->firstInvalid + 1) + " is not valid UTF-8.";
  }
  return std::string();
}

LoadResult Failed(LoadStatus status, std::string message) {
  LoadResult result;
  result.status = status;
  result.message = std::move(message);
  return result;
}

} // namespace

LoadResult LoadDictionary(const std::string& fileName, const LoadOptions& options) {
  // Without O_NONBLOCK, opening a named pipe would wait for a writer forever.
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (options.NoFollow ? O_NOFOLLOW : 0)));
  if (fd.get() < 0) return Failed(LoadStatus::OpenError, OpenErrorMessage(fileName, errno));
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return Failed(LoadStatus::OpenError, OpenErrorMessage(fileName, errno));
  if (S_ISDIR(st.st_mode)) return Failed(LoadStatus::OpenError, OpenErrorMessage(fileName, EISDIR));
  // Devices and pipes can deliver data without end; only a file's known size bounds a load.
  if (!S_ISREG(st.st_mode)) {
    return Failed(LoadStatus::OpenError, "Cannot open file \"" + DisplayText(fileName) + "\". Not a regular file.");
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  // Once the file is known to be regular, O_NONBLOCK is cleared, so the reads below block as
  // usual.
  if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
    return Failed(LoadStatus::OpenError, OpenErrorMessage(fileName, errno));
  }

  FileContent content;
  std::optional<KeySamples> samples;
  bool packed = false;
  std::shared_ptr<const Collation> order;
  Utf8Watch watch;
  // A negative st_size counts as 0; the size is both the progress total and the basis of the
  // memory bound every reader gets.
  const std::uint64_t size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  const std::uint64_t bound = LoadMemoryBound(size);
  Dictionary loaded;
  std::optional<FileIdentity> identity;
  try {
    // Every reader below reads through source, so progress and the hash in file cover all bytes
    // read.
    FdSource file(fd.get(), fileName);
    ProgressSource source(file, options, size);
    char header[kPackedHeaderSize];
    // A file shorter than the packed header gives fewer bytes and so can never be taken as packed.
    const std::size_t got = ReadUpTo(source, header, sizeof header);
    const std::string_view front(header, got);
    // Packed needs the whole header with the magic at its start; header[4] is then the version
    // byte.
    packed = got == kPackedHeaderSize && front.substr(0, 4) == kPackedMagic;
    if (packed) {
      const auto version = static_cast<unsigned char>(header[4]);
      if (version != kPackedVersion && version != kPackedUnicodeVersion) {
        return Failed(LoadStatus::UnknownFormat, std::string(kUnknownFormatMessage));
      }
      // The header is not replayed: the packed body readers start right after it.
      content = version == kPackedVersion ? ReadPackedBody(source, bound) : ReadPackedUnicodeBody(source, bound);
    } else if (front.starts_with(kUtf8ByteOrderMark)) {
      // The byte-order mark is dropped and the rest of the header replayed, so the text reader
      // starts just after the mark.
      ReplaySource replay(front.substr(kUtf8ByteOrderMark.size()), source);
      content = ReadTextUnicodeDictionary(replay, bound);
    } else if (options.Utf8Text) {
      ReplaySource replay(front, source);
      content = ReadTextUnicodeDictionary(replay, bound);
    } else {
      ReplaySource replay(front, source);
      // Only this Windows-1250 path feeds the watch, so looksUtf8 can be true only for such a
      // load.
      WatchedSource watched(replay, watch);
      content = ReadTextDictionary(watched, bound);
    }
    if (content.Encoding == TextEncoding::Unicode) {
      // Null for a language the load refuses; Utf8Problem then reports it before Checked is used.
      order = CheckOrder(content.Language);
      // The readers check the entries they collect; a file without entry lines is checked here.
      if (order && !content.Checked) {
        UnicodeEntryCheck check(order);
        content.Checked = check.Finish(content.Words.Records());
      }
      if (std::string problem = Utf8Problem(content, order.get()); !problem.empty()) {
        return Failed(LoadStatus::ReadError, "The file \"" + DisplayText(fileName) + "\" cannot be read: " + problem);
      }
      // Here order was not null, so Checked was set by the reader or just above; samples are
      // passed on only for entries already in order.
      if (content.Checked->inOrder) samples = std::move(content.Checked->samples);
    }
    DictionaryParts parts;
    parts.Entries = std::move(content.Words);
    parts.Order = std::move(order);
    parts.Title = std::move(content.Title);
    parts.Info = std::move(content.Info);
    parts.FileName = fileName;
    parts.Packed = packed;
    parts.SortedSamples = std::move(samples);
    loaded = Dictionary(std::move(parts));
    // Runs after the dictionary is built, so a failure in the readers or in building ends the load
    // first.
    file.Drain();
    // The file as it was when the load began: a change while it was read then shows later.
    identity = IdentityFromStat(st);
    // The hash of the whole file as read, in the same form as the one a save records, so the two
    // can be compared.
    identity->Hash = file.crc;
  } catch (const ProgressSource::Cancelled&) {
    // A cancel gives no message; it is caught before std::exception, which it is not.
    return Failed(LoadStatus::Cancelled, {});
  } catch (const std::exception&) {
    // Damaged data, a read failure or exhausted memory: the file cannot be taken in.
    return Failed(LoadStatus::ReadError, std::string(kReadErrorMessage));
  }
  LoadResult result;
  // content.NoEntries is still readable after its Words were moved out.
  result.warning = NoEntriesWarning(fileName, content.NoEntries);
  result.looksUtf8 = watch.LooksLikeUtf8();
  result.dictionary = std::move(loaded);
  result.file = identity;
  return result;
}

TextEncoding FileEncoding(const std::string& fileName, const LoadOptions& options) {
  FileDescriptor fd(::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  struct stat st {};
  // Any failure to open, stat or read, and any file that is not regular, falls back to
  // Windows-1250; so does a packed file whose version is not the Unicode one.
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return TextEncoding::Windows1250;
  char header[kPackedHeaderSize];
  std::size_t got = 0;
  try {
    FdSource source(fd.get(), fileName);
    got = ReadUpTo(source, header, sizeof header);
  } catch (const std::exception&) {
    return TextEncoding::Windows1250;
  }
  const std::string_view front(header, got);
  const bool packed = got == kPackedHeaderSize && front.starts_with(kPackedMagic);
  const bool unicode = front.starts_with(kUtf8ByteOrderMark) || (!packed && options.Utf8Text) ||
                       (packed && static_cast<unsigned char>(header[4]) == kPackedUnicodeVersion);
  return unicode ? TextEncoding::Unicode : TextEncoding::Windows1250;
}

std::string InexactDescriptionMessage(std::string_view headwordUtf8) {
  return "The text format cannot keep every line break of the descriptions: line feeds are saved as line "
         "breaks and a line break at the end of a description is dropped. The first description changed "
         "is that of \"" + DisplayText(headwordUtf8) + "\".";
}

std::string InfoFieldNames(const DictionaryInfo& info) {
  std::vector<std::string> names;
  if (!info.Description.empty()) names.emplace_back("description");
  if (!info.Author.empty()) names.emplace_back("author");
  if (!info.Website.empty()) names.emplace_back("website");
  if (!info.Email.empty()) names.emplace_back("e-mail");
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Example: description and e-mail set give "description and e-mail"; all four give
    // "description, author, website and e-mail"; none gives an empty string.
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += names[i];
  }
  return list;
}

std::string InfoLeftOutMessage(const DictionaryInfo& info) {
  return "The Windows-1250 formats have no place for the dictionary's properties (" + InfoFieldNames(info) +
         "): the file was saved without them. Save the dictionary as a Unicode one to keep them.";
}

SaveResult SaveDictionary(const Dictionary& dic, const std::string& fileName, const std::string& title,
                          bool packed) {
  SaveResult result;
  const EntryList& words = dic.Entries();
  try {
    // A dictionary with a collation is saved in a Unicode format, one without in a Windows-1250
    // format.
    const bool unicode = dic.Order() != nullptr;
    const std::string language = DictionaryLanguage(dic);
    // Runs before the atomic write begins, so whatever it raises ends the save in the catch below
    // with the old file untouched.
    if (!packed) CheckTextSavable(title, words, DictionaryEncoding(dic));
    std::uint32_t crc = 0;
    FileIdentity written = WriteFileAtomically(fileName, [&](FileSink& sink) {
      CountingSink counted(sink);
      if (packed && unicode) {
        WritePackedUnicodeDictionary(counted, title, words, language, dic.Info());
      } else if (packed) {
        WritePackedDictionary(counted, title, words);
      } else if (unicode) {
        // Only the text writers report replaced "@" characters; packed saves leave atReplaced
        // false.
        result.atReplaced = WriteTextUnicodeDictionary(counted, title, words, language, dic.Info());
      } else {
        result.atReplaced = WriteTextDictionary(counted, title, words);
      }
      // A file that would not load again is never put in place.
      if (LoadMemoryCost(title, words) > LoadMemoryBound(counted.count)) RefuseTooSmallFile(packed);
      // Taken only after the size check passed, from exactly the bytes the file holds.
      crc = counted.crc;
    });
    written.Hash = crc;
    result.file = written;
    if (!packed) {
      // Looked for only after the file is in place, and only for the text format, which cannot
      // keep every line break.
      if (const auto inexact = FirstInexactDescription(words)) result.inexactHeadword = words[*inexact].Word;
    }
  } catch (const std::exception& e) {
    // A writer may have set atReplaced before a later step failed; it is reset so a failed save
    // reports only its message.
    result.atReplaced = false;
    result.message = e.what();
    return result;
  }
  result.saved = true;
  // Only for a Windows-1250 dictionary whose info is not empty, and only after a save that
  // succeeded.
  result.infoLeftOut = dic.Order() == nullptr && !dic.Info().Empty();
  return result;
}

} // namespace lexarion
