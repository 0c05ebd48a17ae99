/*
 * Builds the properties a language file may set on one control, each a setter closure that holds
 * references to the control (and to the form for Hint). Visible, Enabled, Hint and the four bounds
 * apply to every control; further entries are added by dynamic type tests. The list must not
 * outlive the control or form it was built for. ImpliedControlProperty reuses the same kind tests
 * to name Caption or Text.
 */
#include "win32/i18n/control_properties.h"

#include <cstdint>

#include "core/base/windows/wide_text.h"
#include "win32/widgets/button.h"
#include "win32/widgets/combo_box.h"
#include "win32/widgets/dialog.h"
#include "win32/widgets/label.h"
#include "win32/widgets/list_box.h"
#include "win32/widgets/list_view.h"
#include "win32/widgets/text_field.h"

namespace pelmora {
namespace {

// Converts element by element, keeping the order and count.
std::vector<std::wstring> WideList(const std::vector<std::string>& items)
{
    std::vector<std::wstring> wide;
    wide.reserve(items.size());
    for (const std::string& item : items) {
        wide.push_back(WideFromUtf8(item));
    }
    return wide;
}

// The reverse of WideList, used by the Items getters.
std::vector<std::string> Utf8List(const std::vector<std::wstring>& items)
{
    std::vector<std::string> utf8;
    utf8.reserve(items.size());
    for (const std::wstring& item : items) {
        utf8.push_back(Utf8FromWide(item));
    }
    return utf8;
}

// One side of the control's bounds, the others kept.
IntegerProperty BoundsSide(Control& control, int side)
{
    // Accepts any 32-bit value. The setter reads the current bounds as left, top, width and height
    // and replaces one of them; with bounds 10,20,110,70, setting side 2 to 80 calls
    // Place(10,20,80,50).
    return {INT32_MIN, INT32_MAX, [&control, side](std::int32_t value) {
                const RECT bounds = control.Bounds();
                int edges[4] = {bounds.left, bounds.top, bounds.right - bounds.left,
                                bounds.bottom - bounds.top};
                edges[side] = value;
                control.Place(edges[0], edges[1], edges[2], edges[3]);
            }};
}

// Any Button or Label counts as captioned.
bool HasCaption(const Control& control)
{
    return dynamic_cast<const Button*>(&control) != nullptr ||
           dynamic_cast<const Label*>(&control) != nullptr;
}

} // namespace

std::vector<NamedProperty> ControlProperties(Control& control, Dialog& form)
{
    std::vector<NamedProperty> properties{
        {"Hint", TextProperty{[&control, &form](const std::string& text) {
             form.SetHint(control, WideFromUtf8(text));
         }}},
        {"Visible", EnumProperty{2, [&control](std::int32_t on) { control.SetVisible(on != 0); }}},
        {"Enabled", EnumProperty{2, [&control](std::int32_t on) { control.SetEnabled(on != 0); }}},
        {"Left", BoundsSide(control, 0)},
        {"Top", BoundsSide(control, 1)},
        {"Width", BoundsSide(control, 2)},
        {"Height", BoundsSide(control, 3)},
    };
    // One setter through SetText serves both Caption and Text.
    const TextProperty text{
        [&control](const std::string& value) { control.SetText(WideFromUtf8(value)); }};
    if (HasCaption(control)) {
        properties.push_back({"Caption", text});
    }
    if (auto* label = dynamic_cast<Label*>(&control)) {
        // Values 0 to 2 are cast directly to Label::Alignment.
        properties.push_back(
            {"Alignment", EnumProperty{3, [label](std::int32_t alignment) {
                                           label->SetAlignment(
                                               static_cast<Label::Alignment>(alignment));
                                       }}});
    }
    if (dynamic_cast<TextField*>(&control) != nullptr) {
        properties.push_back({"Text", text});
    }
    if (auto* list = dynamic_cast<ListBox*>(&control)) {
        properties.push_back(
            {"Items", StringListProperty{[list] { return Utf8List(list->Items()); },
                                         [list](const std::vector<std::string>& items) {
                                             // The selection is kept only while its index still
                                             // exists: item 4 selected with 3 new items gives -1,
                                             // and -1 stays -1.
                                             const int selected = list->Selected();
                                             list->SetItems(WideList(items));
                                             list->Select(selected < list->Count() ? selected : -1);
                                         }}});
    }
    // A list view's Items are its column captions.
    if (auto* view = dynamic_cast<ListView*>(&control)) {
        properties.push_back(
            {"Items", StringListProperty{[view] { return Utf8List(view->Captions()); },
                                         [view](const std::vector<std::string>& items) {
                                             view->SetCaptions(WideList(items));
                                         }}});
    }
    if (auto* combo = dynamic_cast<ComboBox*>(&control)) {
        properties.push_back(
            {"Items", StringListProperty{[combo] { return Utf8List(combo->Items()); },
                                         [combo](const std::vector<std::string>& items) {
                                             combo->SetItems(WideList(items));
                                         }}});
    }
    return properties;
}

std::string_view ImpliedControlProperty(const Control& control)
{
    if (HasCaption(control)) {
        return "Caption";
    }
    // An empty view for the kinds that are neither captioned nor text fields.
    return dynamic_cast<const TextField*>(&control) != nullptr ? "Text" : "";
}

} // namespace pelmora
