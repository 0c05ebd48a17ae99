#include "core/base/free_heap.h"

#include <malloc.h>

namespace pelmora {

void ReturnFreeHeap()
{
    _heapmin();
}

} // namespace pelmora
