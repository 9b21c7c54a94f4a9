/*
 * Finds and sets aside copies of a dictionary that sync tools leave beside it, recognised only by
 * their names. IsSyncCopyName splits the dictionary's file name into stem and extension and checks
 * that the text between them in a candidate name matches one of the conflict-copy patterns.
 * FindSyncCopies applies that test to one folder's entries and keeps regular files only.
 * SetCopyAside then moves a copy into the state folder's "aside" folder, copying it across file
 * systems when a rename cannot.
 */
#include "session/sync_copies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "files/file_descriptor.h"
#include "journal/process.h"

namespace lexarion {
namespace {

bool Digits(std::string_view text, std::size_t count) {
  return text.size() >= count && std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(count),
                                             [](char c) { return c >= '0' && c <= '9'; });
}

// "YYYY-MM-DD" at the start of `text`.
bool DashedDate(std::string_view text) {
  return text.size() >= 10 && Digits(text, 4) && text[4] == '-' && Digits(text.substr(5), 2) && text[7] == '-' &&
         Digits(text.substr(8), 2);
}

// What stands between NAME and .EXT in a Syncthing copy: ".sync-conflict-YYYYMMDD-HHMMSS-DEVICE".
bool SyncthingMark(std::string_view mark) {
  constexpr std::string_view kStart = ".sync-conflict-";
  if (!mark.starts_with(kStart)) return false;
  mark.remove_prefix(kStart.size());
  // 17 is the eight date digits, dash, six time digits, dash and at least one device character.
  if (mark.size() < 17 || !Digits(mark, 8) || mark[8] != '-' || !Digits(mark.substr(9), 6) || mark[15] != '-') return false;
  const std::string_view device = mark.substr(16);
  return std::all_of(device.begin(), device.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// " (conflicted copy YYYY-MM-DD HHMMSS)" or " (WHO's conflicted copy YYYY-MM-DD)".
bool ConflictedCopyMark(std::string_view mark) {
  if (!mark.starts_with(" (") || !mark.ends_with(")")) return false;
  // Drops the leading " (" and the closing ")", three characters in all.
  mark = mark.substr(2, mark.size() - 3);
  constexpr std::string_view kNextcloud = "conflicted copy ";
  if (mark.starts_with(kNextcloud)) {
    const std::string_view when = mark.substr(kNextcloud.size());
    // 17 is the ten-character date, a space and six time digits.
    return when.size() == 17 && DashedDate(when) && when[10] == ' ' && Digits(when.substr(11), 6);
  }
  constexpr std::string_view kDropbox = " conflicted copy ";
  const std::size_t at = mark.rfind(kDropbox);
  // The last occurrence is taken so that a WHO containing the phrase still parses; at 0 means WHO
  // is empty.
  if (at == std::string_view::npos || at == 0) return false;
  const std::string_view who = mark.substr(0, at);
  const std::string_view when = mark.substr(at + kDropbox.size());
  return who.find_first_of("()/") == std::string_view::npos && who.find_first_not_of(' ') != std::string_view::npos &&
         when.size() == 10 && DashedDate(when);
}

} // namespace

bool IsSyncCopyName(std::string_view name, std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  // A leading dot alone, as in ".dic", makes the whole name the stem and the extension empty.
  const std::string_view stem = dot == std::string_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
  const std::string_view ext = fileName.substr(stem.size());
  // A name no longer than the file name would leave no mark between stem and extension.
  if (stem.empty() || name.size() <= fileName.size() || !name.starts_with(stem) || !name.ends_with(ext)) return false;
  const std::string_view mark = name.substr(stem.size(), name.size() - stem.size() - ext.size());
  return SyncthingMark(mark) || ConflictedCopyMark(mark);
}

std::vector<std::string> FindSyncCopies(const std::string& file) {
  const std::size_t slash = file.rfind('/');
  // For "/words.dic" the slash is at 0; max keeps "/" as the folder instead of an empty string.
  const std::string folder = slash == std::string::npos ? "." : file.substr(0, std::max<std::size_t>(slash, 1));
  const std::string fileName = slash == std::string::npos ? file : file.substr(slash + 1);
  std::vector<std::string> copies;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return copies;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsSyncCopyName(entry->d_name, fileName)) continue;
    // Avoids "//" when the folder is the root.
    const std::string path = (folder == "/" ? "" : folder) + "/" + entry->d_name;
    struct stat st {};
    // lstat does not follow links, so a link to a regular file is skipped as well.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    copies.push_back(path);
  }
  ::closedir(dir);
  // Sorting before the cut makes the kept copies the first ones by name, whatever order readdir
  // gave.
  std::sort(copies.begin(), copies.end());
  if (copies.size() > kMaxSyncCopies) copies.resize(kMaxSyncCopies);
  return copies;
}

std::string SetCopyAside(const std::string& copy) {
  const std::string state = StateFolder(true);
  if (state.empty()) return {};
  const std::string folder = state + "/aside";
  if (!PrivateFolder(folder)) return {};
  const std::size_t slash = copy.rfind('/');
  const std::string name = (slash == std::string::npos ? copy : copy.substr(slash + 1)).substr(0, 200);
  std::string target;
  // Tries "name", then "1-name" up to "99-name"; the first that lstat cannot find is used.
  for (int n = 0; n < 100; ++n) {
    target = folder + "/" + (n > 0 ? std::to_string(n) + "-" : std::string()) + name;
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) break;
    target.clear();
  }
  if (target.empty()) return {};
  if (::rename(copy.c_str(), target.c_str()) == 0) return target;
  // Any failure other than a cross-device move leaves the copy where it is.
  if (errno != EXDEV) return {};
  // Another file system: copied whole before the original goes.
  const FileDescriptor in(::open(copy.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  // O_EXCL refuses a target that appeared after the free-name check, so nothing is overwritten.
  const FileDescriptor out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  bool copied = in.get() >= 0 && out.get() >= 0;
  std::vector<char> block(std::size_t{1} << 16);
  while (copied) {
    const ssize_t n = ::read(in.get(), block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A read of 0 is end of file and counts as success; a negative read fails.
      copied = n == 0;
      break;
    }
    // A short write counts as failure.
    copied = ::write(out.get(), block.data(), static_cast<std::size_t>(n)) == n;
  }
  if (!copied || ::fsync(out.get()) != 0 || ::unlink(copy.c_str()) != 0) {
    // The partial target is removed only if it was created, so the copy stays the single version.
    if (out.get() >= 0) ::unlink(target.c_str());
    return {};
  }
  return target;
}

} // namespace lexarion
