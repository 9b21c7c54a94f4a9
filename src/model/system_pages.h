#pragma once
// Memory taken straight from the system, in huge pages where it offers them.

#include <cstddef>

namespace lexarion {

// Memory taken straight from the system and given back to it on release, whatever allocator
// the process uses (the programs' one keeps freed memory for reuse).
void* MapPages(std::size_t bytes);
void UnmapPages(void* pages, std::size_t bytes);

template <class T>
struct SystemPagesAllocator {
  using value_type = T;
  SystemPagesAllocator() = default;
  template <class U>
  explicit SystemPagesAllocator(const SystemPagesAllocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(MapPages(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) { UnmapPages(p, n * sizeof(T)); }
  friend bool operator==(const SystemPagesAllocator&, const SystemPagesAllocator&) { return true; }
};

} // namespace lexarion
