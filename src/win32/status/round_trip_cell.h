#pragma once

#include <windows.h>

#include <chrono>

#include "core/status/sample_ring.h"

namespace pelmora {

// Paints an entry's last hour up to `now` into a cell of the status window,
// over what the cell shows already: the round trips as a line, yellow where
// the entry was slow, a red mark for each check that got no answer, and at
// the cell's right the round trip the cell's top stands for ("50 ms").
void PaintRoundTripCell(HDC dc, const RECT& cell, const SampleRing& samples,
                        std::chrono::system_clock::time_point now);

} // namespace pelmora
