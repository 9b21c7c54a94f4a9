/*
 * Hands the arguments after the program name to RunTool, then flushes standard output and returns
 * the command's status.
 */
#include <iostream>
#include <string>
#include <vector>

#include "files/atomic_file.h"
#include "heap/huge_page_heap.h"
#include "tool.h"

int main(int argc, char** argv) {
  lexarion::UseHugePageHeap();
  std::ios::sync_with_stdio(false);
  lexarion::RemoveTempFileOnSignals();
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const int status = lexarion::RunTool(args, std::cout, std::cerr);
  std::cout.flush();
  // A failed standard output that no command has reported yet becomes a file error here.
  if (!std::cout && std::cout.iword(lexarion::OutputFailureWarned()) == 0) {
    std::cerr << "lexarion-tool: cannot write to standard output\n";
    return lexarion::kToolFileError;
  }
  return status;
}
