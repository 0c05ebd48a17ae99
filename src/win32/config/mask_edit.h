#pragma once

#include <string>

#include "core/config/ip_field_editor.h"
#include "win32/widgets/text_field.h"

namespace pelmora {

// The host entry dialog's masked field MaskEdit1. With the IP rules it is
// the IP field of fifteen positions, "000.000.000.000" with "_" for a blank
// digit: the keys go to the core's IpFieldEditor, which decides what they
// do, and a refused key beeps. Without them, or while it holds text the
// program placed that does not fit the positions, it is a plain text field.
class MaskEdit final : public TextField {
public:
    MaskEdit(HWND parent, std::string name, int id);
    ~MaskEdit() override;

    void SetIpRules(bool on);
    // Text the program places into the field is kept exactly.
    void SetProgramText(const std::wstring& text);

private:
    bool Masked() const { return ipRules_ && !editor_.IsFreeText(); }
    // Shows the editor's text and caret.
    void Show();
    // The selection, or nothing when the caret stands alone.
    bool EraseSelection();
    LRESULT Key(WPARAM key);
    LRESULT Character(wchar_t character);
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);

    IpFieldEditor editor_;
    bool ipRules_ = false;
};

} // namespace pelmora
