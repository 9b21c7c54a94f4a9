#pragma once
// Who wrote a lock or a journal, and whether that process still runs; byte locks that end with
// their process, however it ends.

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace lexarion {

// A process as other processes can name it: its id, the host's name and the boot it runs in.
struct ProcessName {
  std::int64_t Pid = 0;
  std::string Host;
  std::string Boot;  // the kernel's boot id; empty where there is none
  friend bool operator==(const ProcessName&, const ProcessName&) = default;
};

ProcessName ThisProcess();

// Whether `p` certainly runs no more: on this host, either another boot or no such process. A
// process of another host is taken to run.
bool ProcessGone(const ProcessName& p);

// A write lock on one byte of an open file, owned by the open file (not the process): it ends
// when the descriptor is closed or the process dies, and two descriptors of one process
// exclude each other too.
enum class ByteLock { Taken, Busy, Unsupported };
ByteLock LockByte(int fd, off_t byte);

// `fd` moved above the standard streams when it took the place of a closed one (so that
// nothing meant for standard output ever lands in it); closes it and gives -1 on failure.
int AboveStandardStreams(int fd);

// The folder for what outlives a process: $XDG_STATE_HOME/lexarion (default
// ~/.local/state/lexarion), created on demand and kept private (PrivateFolder); empty when
// there is no home, or when created on demand it is not the user's own.
std::string StateFolder(bool create);

// Makes `folder` (created when missing) a folder that only this user can enter (mode 0700);
// false when it is not a folder of theirs (a link to one included).
bool PrivateFolder(const std::string& folder);

} // namespace lexarion
