#pragma once
// The programs' heap: a dictionary load makes millions of small allocations, which the
// system allocator serves from 4 KiB pages, one page fault each. Linked into the programs
// (never into the core), mimalloc takes over malloc and new for the whole process; this asks
// it to back its segments with 2 MiB pages where the system offers them.

namespace lexarion {

// Call first thing in main(). Does nothing in builds without mimalloc. With it, running out of
// memory in operator new throws std::bad_alloc, as the standard says, instead of aborting.
void UseHugePageHeap();

} // namespace lexarion
