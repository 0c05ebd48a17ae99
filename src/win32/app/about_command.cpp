#include "win32/app/about_command.h"

namespace pelmora {

void AboutCommand::miAboutClick()
{
    if (frmAbout_ != nullptr) {
        return;
    }
    TfrmAbout box(mainWindow_);
    frmAbout_ = &box;
    // Cleared however the modal loop ends, a failure that escapes it too.
    struct Closed {
        TfrmAbout*& box;
        ~Closed() { box = nullptr; }
    } closed{frmAbout_};
    box.ShowModal();
}

} // namespace pelmora
