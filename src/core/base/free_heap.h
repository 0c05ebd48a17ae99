#pragma once

namespace pelmora {

// Hands the heap's free pages back to the system. The allocator keeps what
// a cycle or a closed window freed for later use, and the program's size
// would stay at its highest mark; a tray program that runs for days should
// hold only what it uses.
void ReturnFreeHeap();

} // namespace pelmora
