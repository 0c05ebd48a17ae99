#include "core/base/free_heap.h"

#include <malloc.h>

namespace pelmora {

// The C runtime's heap is one for the whole process already.
void UseOneHeap() {}

void ReturnFreeHeap()
{
    _heapmin();
}

} // namespace pelmora
