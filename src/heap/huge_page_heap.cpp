#include "heap/huge_page_heap.h"

#ifdef LEXARION_HAVE_MIMALLOC
#include <mimalloc.h>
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
