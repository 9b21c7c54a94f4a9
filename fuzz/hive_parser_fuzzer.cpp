// Fuzzes the settings file parser: whatever it accepts is written back (in both layouts) and
// read again as the same hive, and no parse holds more memory at once than a small multiple of
// its input, so that memory growing faster than the file is caught on small inputs.

#include <sanitizer/allocator_interface.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "registry/hive_file.h"

namespace {

void Check(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

// Heap bytes held by this thread while counting, and the most held at once.
thread_local bool tCounting = false;
thread_local std::size_t tHeld = 0;
thread_local std::size_t tPeak = 0;

void OnMalloc(const volatile void*, std::size_t size) {
  if (!tCounting) return;
  tHeld += size;
  tPeak = std::max(tPeak, tHeld);
}

void OnFree(const volatile void* ptr) {
  if (!tCounting) return;
  tHeld -= std::min(tHeld, __sanitizer_get_allocated_size(const_cast<const void*>(ptr)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lexarion;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const RegRoot root : {RegRoot::CurrentUser, RegRoot::LocalMachine}) {
    Hive hive;
    bool parsed = true;
    tHeld = tPeak = 0;
    tCounting = true;
    try {
      hive = ParseHive(text, root);
    } catch (const HiveFormatError&) {
      parsed = false;
    }
    tCounting = false;
    Check(tPeak <= 64 * size + (1u << 20), "a parse holds memory in proportion to its input");
    if (!parsed) continue;
    for (const HiveLayout layout : {HiveLayout::Spaced, HiveLayout::Compact}) {
      Check(ParseHive(FormatHive(hive, root, layout), root) == hive, "a written hive reads back as itself");
    }
  }
  return 0;
}
