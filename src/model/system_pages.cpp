#include "model/system_pages.h"

#include <sys/mman.h>

#include <new>

namespace lexarion {

void* MapPages(std::size_t bytes) {
  void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  // Huge pages where the system offers them: far fewer page faults.
  (void)::madvise(pages, bytes, MADV_HUGEPAGE);
  return pages;
}

void UnmapPages(void* pages, std::size_t bytes) { ::munmap(pages, bytes); }

} // namespace lexarion
