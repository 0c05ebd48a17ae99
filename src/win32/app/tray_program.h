#pragma once

#include "core/monitor/probing/cycle_prober.h"

namespace pelmora {

// The tray program from its start to its end, probing through `prober`:
// the single-copy guard decides first; a later copy only asks the running
// one to come to the front and returns 0 at once. The first copy makes its
// windows, starts the worker and serves messages until Quit. Returns the
// exit code.
int RunTrayProgram(CycleProber& prober);

} // namespace pelmora
