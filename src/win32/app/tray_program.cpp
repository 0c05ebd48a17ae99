#include "win32/app/tray_program.h"

#include <windows.h>

#include <string>

#include "core/app/application_title.h"
#include "core/base/app_paths.h"
#include "core/base/path_text.h"
#include "core/i18n/languages.h"
#include "win32/app/about_command.h"
#include "win32/app/instance_guard.h"
#include "win32/help/help_desk.h"
#include "win32/i18n/form_translation.h"
#include "win32/shell/log_window.h"
#include "win32/shell/main_form.h"
#include "win32/widgets/message_loop.h"

namespace pelmora {

int RunTrayProgram(CycleProber& prober)
{
    // The title rule cuts folders at "/" only: it gets the file name alone.
    const std::string title = ApplicationTitle(Utf8OfPath(ExecutablePath().filename()));
    const InstanceGuard guard(title);
    if (!guard.IsFirstInstance()) {
        guard.ActivatePreviousInstance();
        return 0;
    }
    // The windows are not translated yet, so the language is read first:
    // the texts they take from it at once (the tray tip's count of hosts
    // down) are then the language's.
    LoadLanguageName();
    HelpDesk help;
    TfrmMain frmMain(prober, title);
    TfrmLog frmLog;
    AboutCommand about(frmMain.Handle());
    frmMain.OnAbout([&about] { about.miAboutClick(); });
    // The tray icon's hint is in place before the icon is.
    TranslateAllForms();
    // The worker's first steps wait for the message loop below, so the
    // first change finds the log window in place.
    frmMain.FormCreate(&frmLog);

    return RunMessageLoop();
}

} // namespace pelmora
