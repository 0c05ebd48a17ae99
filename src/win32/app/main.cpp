// Pelmora.exe: the Windows tray program.
#include <windows.h>

#include "core/monitor/engine/probe_engine.h"
#include "win32/app/tray_program.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/)
{
    // The real probes; the windows know them only as the worker's prober.
    pelmora::ProbeEngine prober;
    return pelmora::RunTrayProgram(prober);
}
