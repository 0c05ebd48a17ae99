#pragma once

#include "core/help/help_file.h"
#include "core/help/help_navigator.h"
#include "win32/widgets/button.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/rich_text.h"

namespace pelmora {

// The help viewer frmHelp: one topic of the help file at a time, with its
// title, its text and links to other topics, and Contents and Back. Not
// modal, so it is read beside whatever it explains; closing only hides it.
class TfrmHelp final : public Dialog {
public:
    TfrmHelp();

    // Shows topic `number` of `file`, which must hold it, and brings the
    // window up. The topic shown before stays reachable with Back.
    void Open(HelpFile file, int number);

    int CurrentTopic() const { return navigator_.CurrentNumber(); }
    const RichText& Topic() const { return brwTopic_; }
    Button& ContentsButton() { return btnContents_; }
    Button& BackButton() { return btnBack_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void GoTo(int number);
    void Back();
    void Render();
    void Layout();
    void PlaceOnScreen();

    HelpNavigator navigator_;
    Button btnContents_;
    Button btnBack_;
    RichText brwTopic_;
};

} // namespace pelmora
