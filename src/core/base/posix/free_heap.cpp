#include "core/base/free_heap.h"

#include <malloc.h>

namespace pelmora {

void UseOneHeap()
{
    // Before any other thread runs, as the header asks.
    ::mallopt(M_ARENA_MAX, 1); // NOLINT(concurrency-mt-unsafe)
}

void ReturnFreeHeap()
{
    // Every arena, not only the top of the main one: what a closed window
    // freed lies between blocks still in use.
    ::malloc_trim(0);
}

} // namespace pelmora
