#pragma once

namespace pelmora {

struct Settings;
class TCheckHosts;

// Gives the worker the check settings it reads from the next cycle on: the
// parallel limit, the attempts, the echoes per check and the slow limits.
// Both programs start their worker with it, and the tray program applies
// every saved change with it.
void ApplyWorkerSettings(const Settings& settings, TCheckHosts& worker);

} // namespace pelmora
