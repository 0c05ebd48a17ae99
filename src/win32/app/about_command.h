#pragma once

#include <windows.h>

#include "win32/app/about_box.h"

namespace pelmora {

// The tray menu's About command. It shows the About box modally, owned by
// the main window, and frees it when it closes; while a box is open a
// further About command does nothing.
class AboutCommand {
public:
    explicit AboutCommand(HWND mainWindow) : mainWindow_(mainWindow) {}

    void miAboutClick();

    // The box while it is open, none otherwise.
    TfrmAbout* OpenBox() const { return frmAbout_; }

private:
    HWND mainWindow_;
    TfrmAbout* frmAbout_ = nullptr;
};

} // namespace pelmora
