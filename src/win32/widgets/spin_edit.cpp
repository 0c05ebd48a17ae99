#include "win32/widgets/spin_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "core/base/windows/wide_text.h"
#include "core/config/settings_field_values.h"
#include "core/config/spin_field.h"
#include "win32/widgets/locale_text.h"

namespace pelmora {
namespace {

constexpr int kArrowsWidth = 16;

char32_t DecimalSeparator()
{
    const std::wstring separator = LocaleDecimalSeparator();
    return separator.size() == 1 ? static_cast<char32_t>(separator.front()) : U'\0';
}

} // namespace

SpinEdit::SpinEdit(HWND parent, std::string name, int id)
    : Control(parent, std::move(name), id, L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
              L"0"),
      arrows_(::CreateWindowExW(0, UPDOWN_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                parent, nullptr, ::GetModuleHandleW(nullptr), nullptr))
{
    // The arrows step whatever the text holds; they keep no number of their
    // own, so they never stop at their own ends.
    ::SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(-1), 1);
    ::SendMessageW(arrows_, UDM_SETPOS32, 0, 0);
    ::SetWindowSubclass(Handle(), &SpinEdit::FieldProcedure, 1, reinterpret_cast<DWORD_PTR>(this));
}

SpinEdit::SpinEdit(HWND parent, std::string name, int id, std::int32_t minimum,
                   std::int32_t maximum)
    : SpinEdit(parent, std::move(name), id)
{
    minimum_ = minimum;
    maximum_ = maximum;
    digitsOnly_ = true;
    // No more digits than the maximum has: a typed number never overflows.
    ::SendMessageW(Handle(), EM_SETLIMITTEXT, std::to_wstring(maximum).size(), 0);
}

SpinEdit::~SpinEdit()
{
    ::RemoveWindowSubclass(Handle(), &SpinEdit::FieldProcedure, 1);
    ::DestroyWindow(arrows_);
}

std::int32_t SpinEdit::Value() const
{
    return SpinFieldValue(Utf8FromWide(Text()), {minimum_, maximum_});
}

void SpinEdit::SetValue(std::int64_t value)
{
    SetText(std::to_wstring(std::clamp<std::int64_t>(value, minimum_, maximum_)));
}

void SpinEdit::PlaceWithArrows(int x, int y, int width, int height)
{
    Place(x, y, width - kArrowsWidth, height);
    ::MoveWindow(arrows_, x + width - kArrowsWidth, y, kArrowsWidth, height, TRUE);
}

bool SpinEdit::Owns(HWND window) const
{
    return window == Handle() || window == arrows_;
}

LRESULT SpinEdit::Notified(const NMHDR& header)
{
    if (header.hwndFrom == arrows_ && header.code == UDN_DELTAPOS) {
        // The upper arrow gives a negative delta when the range runs from
        // high to low; ours runs from -1 to 1, so up is positive.
        Step(reinterpret_cast<const NMUPDOWN&>(header).iDelta > 0 ? 1 : -1);
        return 1; // the arrows' own position stays
    }
    return 0;
}

void SpinEdit::Step(int step)
{
    SetValue(SpinFieldStep(Value(), step, minimum_, maximum_));
    ::SendMessageW(Handle(), EM_SETSEL, 0, -1);
}

LRESULT CALLBACK SpinEdit::FieldProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR /*id*/, DWORD_PTR data)
{
    auto* self = reinterpret_cast<SpinEdit*>(data);
    switch (message) {
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            self->Step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (!IsTypedCharacterAccepted(static_cast<char32_t>(wParam), self->digitsOnly_,
                                      DecimalSeparator())) {
            ::MessageBeep(MB_OK);
            return 0;
        }
        break;
    case WM_KILLFOCUS:
        // A bounded field shows the number it stands for once it is left.
        if (self->digitsOnly_) {
            self->SetValue(self->Value());
        }
        break;
    default: break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

} // namespace pelmora
