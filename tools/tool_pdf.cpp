#include "tool_pdf.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "files/dictionary_io.h"
#include "files/display_text.h"
#include "tool.h"
#include "tool_support.h"

extern char** environ;

namespace lexarion {

namespace {

constexpr std::string_view kHelper = "lexarion-pdf-export";
constexpr std::array<int, 3> kPassedOn = {SIGINT, SIGTERM, SIGHUP};

// Where the export's program may be: beside the running tool (the build folder), then where
// the package installs it, found from the tool's own folder whatever the prefix.
std::vector<std::filesystem::path> HelperPlaces() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const std::filesystem::path folder = self.parent_path();
  return {folder / kHelper, (folder / LEXARION_PDF_EXPORT_FROM_BIN / kHelper).lexically_normal()};
}

// A signal that ends the tool while the export runs goes on to the export, which then removes
// its unfinished file itself; the tool ends by that signal once the export has.
std::atomic<pid_t> gExport{0};
volatile std::sig_atomic_t gReceived = 0;

void PassOn(int signo) {
  gReceived = signo;
  const pid_t pid = gExport.load();
  if (pid > 0) ::kill(pid, signo);
}

class PassSignalsOn {
 public:
  PassSignalsOn() {
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = PassOn;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kPassedOn.size(); ++i) {
      ::sigaction(kPassedOn[i], nullptr, &previous_[i]);
      // A signal the caller chose to ignore stays ignored.
      if (previous_[i].sa_handler != SIG_IGN) ::sigaction(kPassedOn[i], &action, nullptr);
    }
  }
  ~PassSignalsOn() {
    gExport = 0;
    for (std::size_t i = 0; i < kPassedOn.size(); ++i) ::sigaction(kPassedOn[i], &previous_[i], nullptr);
  }
  PassSignalsOn(const PassSignalsOn&) = delete;
  PassSignalsOn& operator=(const PassSignalsOn&) = delete;

 private:
  std::array<struct sigaction, kPassedOn.size()> previous_{};
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Copies what the export says to `err` as it comes, until the export closes its end.
void PassMessagesOn(int fd, std::ostream& err) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      err.write(buffer, n);
      err.flush();
    } else if (n == 0 || errno != EINTR) {
      return;
    }
  }
}

// Runs the export's `program` with `args`, its messages going to `err`; gives its wait status,
// or nothing when it could not start (told on `err`). `received` is a signal that came meanwhile.
std::optional<int> RunExport(const std::string& program, std::vector<std::string> args, std::ostream& err,
                             int& received) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    err << kToolPrefix << "cannot start " << DisplayText(program) << ": " << std::strerror(errno) << '\n';
    return std::nullopt;
  }
  Fd reading(ends[0]);
  Fd writing(ends[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, writing.get(), STDERR_FILENO);
  PassSignalsOn passing;
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  writing.Close();
  if (spawned != 0) {
    err << kToolPrefix << "cannot start " << DisplayText(program) << ": " << std::strerror(spawned) << '\n';
    return std::nullopt;
  }
  gExport = pid;
  if (gReceived != 0) ::kill(pid, gReceived);  // came before the export could be told
  PassMessagesOn(reading.get(), err);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  received = gReceived;
  return status;
}

} // namespace

int ExportPdf(const std::string& file, const std::string& target, std::ostream& err) {
  const std::vector<std::filesystem::path> places = HelperPlaces();
  const auto found = std::find_if(places.begin(), places.end(),
                                  [](const std::filesystem::path& p) { return ::access(p.c_str(), X_OK) == 0; });
  if (found == places.end()) {
    err << kToolPrefix << "cannot write PDF: its program " << kHelper << " is missing";
    for (std::size_t i = 0; i < places.size(); ++i) {
      err << (i == 0 ? " (looked for \"" : " and \"") << DisplayText(places[i].string()) << '"'
          << (i + 1 == places.size() ? ")" : "");
    }
    err << '\n';
    return kToolFileError;
  }
  const std::string program = found->string();
  std::vector<std::string> args{program};
  if (RunLoadOptions().Utf8Text) args.emplace_back("--utf-8");
  args.insert(args.end(), {"--", file, target});
  int received = 0;
  const std::optional<int> status = RunExport(program, std::move(args), err, received);
  if (!status) return kToolFileError;
  if (WIFEXITED(*status)) return WEXITSTATUS(*status);
  // Ended as the tool was told to end: the tool ends the same way.
  if (received != 0) ::raise(received);
  const int signo = WTERMSIG(*status);
  err << kToolPrefix << "the PDF export stopped on signal " << signo << " (" << ::strsignal(signo) << ")\n";
  return kToolFileError;
}

} // namespace lexarion
