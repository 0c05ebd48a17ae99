#pragma once

namespace pelmora {

// Has every thread allocate from one heap. Each thread that allocates would
// otherwise get a heap of its own, which keeps its high mark apart from the
// others' free room (the check worker's, some 0.7 MB at 1,000 entries). Call
// before the first thread starts.
void UseOneHeap();

// Hands the heap's free pages back to the system. The allocator keeps what
// a cycle or a closed window freed for later use, and the program's size
// would stay at its highest mark; a tray program that runs for days should
// hold only what it uses.
void ReturnFreeHeap();

} // namespace pelmora
