#pragma once

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/shell/log_bound.h"
#include "win32/i18n/form_translation.h"
#include "win32/widgets/edit_control.h"
#include "win32/widgets/gdi_object.h"
#include "win32/widgets/window.h"

namespace pelmora {

// The event log frmLog: one line per change of a host's state, kept in
// memory for the newest lines the bound allows, under a first line that
// says how many older ones went (LogBound decides both). The user may type
// into it; closing the window only hides it. Its context menu copies the
// whole log or saves it to a file; nothing is written unless the user asks.
class TfrmLog final : public Window, public NamedForm {
public:
    enum Command : UINT { miLogCopy = 200, miLogSave };

    explicit TfrmLog(int lineLimit = LogBound::kDefaultLineLimit);
    ~TfrmLog() override;

    // As a language file sees it: the window publishes Caption.
    std::string FormName() const override { return "frmLog"; }
    Component FindComponent(std::string_view /*name*/) override { return nullptr; }
    std::vector<NamedProperty> Properties(Component component) override;
    std::string_view ImpliedProperty(Component /*component*/) override { return {}; }
    std::string DecimalSeparator() override;

    // Adds the UTF-8 lines as the new last lines, in one edit of the memo,
    // and scrolls them into view; while the window is hidden, once it shows.
    void AppendLines(const std::vector<std::string>& lines);
    void ShowLog();
    int DroppedLines() const { return bound_.DroppedLines() + waitingDropped_; }
    // Writes the whole log (UTF-8, CR LF) to the file, replacing it at once
    // or not at all; false when that failed.
    bool SaveTo(const std::filesystem::path& file);
    void CopyAll();

    // With every line added so far.
    EditControl& Memo();

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void AddLines(const std::vector<std::string>& lines, int droppedMeanwhile);
    void AddWaitingLines();
    void DropOldestLines(int droppedMeanwhile);
    void Layout();
    void ShowContextMenu(POINT at);
    void AskAndSave();

    // The memo's font outlives the memo.
    GdiObject<HFONT> font_;
    std::unique_ptr<EditControl> memLog_;
    LogBound bound_;
    // The lines that came while the window was hidden, the bound kept: a
    // hidden memo still lays out every line it takes (under Wine each one
    // through the text shaper), which nobody sees until it shows. Those the
    // bound dropped before they got in count apart.
    std::deque<std::string> waiting_;
    int waitingDropped_ = 0;
};

} // namespace pelmora
