#pragma once
// Running a real program from a test, with its standard streams going through files.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern char** environ;

namespace lexarion {

struct ProgramResult {
  int status;  // the exit status; -1 when it did not start or did not exit
  std::string out;
  std::string err;
};

// Runs argv[0] (looked up on PATH) with `input` on standard input; the three streams pass
// through files in `folder`. `env` replaces the environment when given.
inline ProgramResult RunProgram(std::vector<std::string> argv, const std::string& folder,
                                const std::string& input = {}, std::vector<std::string>* env = nullptr) {
  const std::string in = folder + "/stdin", out = folder + "/stdout", err = folder + "/stderr";
  std::ofstream(in, std::ios::binary) << input;
  const auto read = [](const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  };
  const auto pointers = [](std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (std::string& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
  };
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> args = pointers(argv);
  std::vector<char*> envp = env ? pointers(*env) : std::vector<char*>();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env ? envp.data() : environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "", "cannot start " + argv[0]};
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read(out), read(err)};
}

} // namespace lexarion
