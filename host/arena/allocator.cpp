// The process's allocator, set once when the host is loaded.
#include <malloc.h>

namespace host {

namespace {

// The heap grows and is given back 32 MB beyond what is in use. A model's entities are made and
// freed by the hundred thousand; with the default pad the heap's top is trimmed and grown again
// between them, and every page it takes back is faulted in anew. A larger pad raises the peak.
// Setting it also holds the mmap threshold at its 128 KB default: a block above that is mapped
// and unmapped each time, where the library would have raised the threshold past it.
constexpr int kHeapPad = 32 << 20;

[[maybe_unused]] const bool heap_set = [] { return mallopt(M_TOP_PAD, kHeapPad) == 1; }();

}  // namespace

}  // namespace host
