#pragma once
// Running a piece of a test as an ordinary user, for checks of file rights that the superuser
// (who runs CI) would otherwise pass through.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace lexarion {

// Runs `job` and returns what it returns: in-process normally, in a child that drops to
// "nobody" when the tests run as the superuser, whom file rights do not bind.
inline std::string Unprivileged(const std::function<std::string()>& job) {
  if (::geteuid() != 0) return job();
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    std::string out = "cannot drop privileges";
    if (::setgid(65534) == 0 && ::setuid(65534) == 0) out = job();
    (void)!::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buffer[512];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return out;
}

}  // namespace lexarion
