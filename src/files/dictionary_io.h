#pragma once
// Loading and saving a dictionary: the only readers and writers of dictionary files.
// Both report their outcome instead of throwing; the window program shows the message.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_identity.h"
#include "model/dictionary.h"

namespace lexarion {

inline constexpr std::string_view kUnknownFormatMessage = "Unknown Xelm format";
inline constexpr std::string_view kReadErrorMessage = "An error occured.";
inline constexpr std::string_view kAtReplacedMessage =
    "The @ characters at the beginning of lines had to replace with %";

enum class LoadStatus {
  Loaded,         // the file's entries, sorted and indexed, with its file, title and format
  UnknownFormat,  // "Xelm" with a version other than 1
  ReadError,      // damaged file (the caller resets to a new dictionary)
  OpenError,      // the file could not be opened
  Cancelled,      // the progress callback cancelled
};

struct LoadResult {
  LoadStatus status = LoadStatus::Loaded;
  std::string message;  // empty when loaded; otherwise the text to show
  std::string warning;  // loaded, but worth a word: a text file that held more than its title
                        // gave no entries (UTF-8, names the file); empty otherwise
  // Loaded as Windows-1250 text although the bytes are UTF-8 holding more than ASCII: perhaps a
  // Unicode text that lacks its byte-order mark. Only the user can tell (LoadOptions::Utf8Text).
  bool looksUtf8 = false;
  Dictionary dictionary{};  // what was loaded; empty unless Loaded
  // The file as it was read (its bytes hashed on the way), to tell later whether another
  // program changed it; set when Loaded.
  std::optional<FileIdentity> file;
};

struct LoadOptions {
  // A text file without a byte-order mark is read as Unicode (UTF-8) text, not Windows-1250.
  bool Utf8Text = false;
  // Called now and then with the bytes read so far and the file's size; false cancels.
  std::function<bool(std::uint64_t done, std::uint64_t total)> OnProgress;
  // A symbolic link is not followed: the load fails (a file nobody chose, met in a folder).
  bool NoFollow = false;
};

// Detects the format from the first five bytes ("Xelm" + 1: packed Windows-1250; "Xelm" + 2:
// packed Unicode; other "Xelm" versions: UnknownFormat; EF BB BF: Unicode text; anything else:
// Windows-1250 text, or Unicode text with options.Utf8Text) and reads the whole file into a new
// dictionary. Only regular files are read. What a
// load builds may take at most 16 times the file's size plus 1 MiB of memory (characters and
// each entry's overhead, see load_bound.h); past that, and when a packed file's bits end
// early, the load is a ReadError. So is a Unicode file whose text is not valid UTF-8; its
// message says where. Messages are UTF-8 and quote the file name for display.
LoadResult LoadDictionary(const std::string& fileName, const LoadOptions& options = {});

// The encoding LoadDictionary would read a file in, from its first bytes alone (and
// options.Utf8Text); Windows-1250 for a file that cannot be read or is not a dictionary at all.
TextEncoding FileEncoding(const std::string& fileName, const LoadOptions& options = {});

struct SaveResult {
  bool saved = false;
  bool atReplaced = false;  // text format: leading "@" of description lines written as "%"
  // Text format: the headword (dictionary bytes) of the first description whose line breaks
  // the format could not keep exactly; the file holds them as the format dictates.
  std::optional<std::string> inexactHeadword;
  // Windows-1250 formats: the dictionary's info (description, author, website, e-mail) was not
  // written, since they have no place for it; the dictionary keeps it.
  bool infoLeftOut = false;
  std::string message;      // the error to show when not saved (UTF-8; texts of the dictionary converted)
  // The file as written (its bytes hashed on the way); set when saved.
  std::optional<FileIdentity> file;
};

// The note shown after a text save that changed line breaks, naming the first headword (UTF-8).
std::string InexactDescriptionMessage(std::string_view headwordUtf8);

// The info's fields that are not empty, in words: "description, website and e-mail".
std::string InfoFieldNames(const DictionaryInfo& info);
// The warning after a save that left the info out, naming the fields that were not empty.
std::string InfoLeftOutMessage(const DictionaryInfo& info);

// Writes dic's entries and `title` to fileName in the packed or text format of dic's encoding.
// The file is replaced only once the new content is completely on disk, and only when it would
// load again within the load's memory bound; on failure the old file is untouched. Records
// nothing: the document does, after a save that succeeded.
SaveResult SaveDictionary(const Dictionary& dic, const std::string& fileName, const std::string& title,
                          bool packed);

} // namespace lexarion
