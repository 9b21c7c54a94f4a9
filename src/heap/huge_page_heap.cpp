#include "heap/huge_page_heap.h"

#ifdef LEXARION_HAVE_MIMALLOC
#include <mimalloc.h>

#include <cstddef>
#include <new>
#endif

namespace lexarion {

void UseHugePageHeap() {
#ifdef LEXARION_HAVE_MIMALLOC
  // Transparent huge pages through madvise(MADV_HUGEPAGE); without them mimalloc falls back
  // to ordinary pages by itself.
  mi_option_set_enabled(mi_option_large_os_pages, true);
#endif
}

} // namespace lexarion

#ifdef LEXARION_HAVE_MIMALLOC
// mimalloc's own operator new is built as C: when memory runs out it cannot see the C++
// new-handler and aborts the process. The throwing forms are replaced here, in the programs,
// so that exhausted memory throws std::bad_alloc and reaches the programs' handling (a message,
// exit status 1). The memory still comes from mimalloc, and its delete and nothrow forms stay.
namespace {

template <typename Allocate>
void* AllocateOrThrow(Allocate&& allocate) {
  while (true) {
    if (void* p = allocate()) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

} // namespace

void* operator new(std::size_t size) {
  return AllocateOrThrow([size] { return mi_malloc(size); });
}
void* operator new[](std::size_t size) {
  return AllocateOrThrow([size] { return mi_malloc(size); });
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateOrThrow([=] { return mi_malloc_aligned(size, static_cast<std::size_t>(align)); });
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateOrThrow([=] { return mi_malloc_aligned(size, static_cast<std::size_t>(align)); });
}
#endif
