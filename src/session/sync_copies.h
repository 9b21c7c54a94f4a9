#pragma once
// Copies of a dictionary that file synchronisation programs leave beside it when two places
// changed it at once, recognised by their names:
//   NAME.sync-conflict-YYYYMMDD-HHMMSS-DEVICE.EXT      (Syncthing)
//   NAME (conflicted copy YYYY-MM-DD HHMMSS).EXT       (Nextcloud, ownCloud)
//   NAME (WHO's conflicted copy YYYY-MM-DD).EXT        (Dropbox)
// where NAME.EXT is the dictionary's file name.

#include <string>
#include <string_view>
#include <vector>

namespace lexarion {

// Whether `name` is a synchronisation copy of the file named `fileName` (names, no folders).
bool IsSyncCopyName(std::string_view name, std::string_view fileName);

// The copies of `file` in its folder, by name: regular files only (a link is no copy). At most
// kMaxSyncCopies.
inline constexpr std::size_t kMaxSyncCopies = 100;
std::vector<std::string> FindSyncCopies(const std::string& file);

// Moves a copy that was merged into the state folder's set-aside folder, under its own name
// (numbered when taken); returns its new path, empty when it could not be moved (it stays).
std::string SetCopyAside(const std::string& copy);

} // namespace lexarion
