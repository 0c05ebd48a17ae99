/*
 * Tests the settings dialog: Fill loads a Settings value and Edited reads it back, with numbers
 * beyond a field's bounds clamped to the nearest bound. Further tests check that the
 * check-parameter fields stack within their page in every language in the languages folder. They
 * also check that Add, Edit and Delete on the host list go through the host entry dialog, driven
 * by WhileModal actions queued before the button that opens it. Others check that help contexts
 * and a typed language reach the dialog and the open log window. The current language is global,
 * so tests that change it set it back to English.
 */
#include "win32/config/settings_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/windows/wide_text.h"
#include "core/config/language_list.h"
#include "core/config/setting_keys.h"
#include "core/i18n/languages.h"
#include "support/win32/while_modal.h"
#include "win32/help/help_context.h"
#include "win32/help/help_desk.h"
#include "win32/help/help_viewer.h"
#include "win32/shell/log_window.h"

namespace pelmora {
namespace {

// Stands in for the pop-up font the dialog edits; it only stores what it is given.
class FontTarget final : public PopUpFontTarget {
public:
    PopUpFont Font() const override { return font; }
    void SetFont(const PopUpFont& chosen) override { font = chosen; }
    PopUpFont font;
};

Settings Sample()
{
    Settings settings;
    settings.hosts = {{"192.0.2.1", ""}, {"http://192.0.2.2/", "10.0.0.1:3128"}, {"\\\\pc", ""}};
    // A popUpInterval of -5 must come back unchanged, because Edited() is compared with Sample()
    // as a whole.
    settings.popUpInterval = -5;
    settings.checkPeriod = 7000;
    settings.parallelChecks = 12;
    settings.attempts = 3;
    settings.echoCount = 4;
    settings.slowRoundTrip = 250;
    settings.slowLoss = 20;
    settings.reportStyle = ReportStyle::Both;
    settings.language = "English";
    return settings;
}

std::string Line(TfrmSettings& dialog, int row)
{
    return Utf8FromWide(dialog.HostList().Item(row));
}

TEST(SettingsDialog, ShowsTheValuesItWasFilledWithAndGivesThemBack)
{
    SetCurrentLanguage("English");
    FontTarget popUp;
    TfrmSettings dialog(nullptr, popUp);
    // The second argument is what StartAtLogin reports.
    dialog.Fill(Sample(), true);
    EXPECT_EQ(dialog.Page(), 0);
    EXPECT_EQ(dialog.HostList().Count(), 3);
    EXPECT_EQ(Line(dialog, 1), "http://192.0.2.2/");
    EXPECT_EQ(dialog.Edited(), Sample());
    EXPECT_TRUE(dialog.StartAtLogin());

    // Values beyond a field's bounds come back at the nearest bound.
    const struct {
        const char* field;
        const char* key;
        // A pointer to member lets one loop both set each field and read it back.
        std::int32_t Settings::*value;
        std::int32_t beyond;
    } counts[] = {
        {"seAttempts", "Attempts", &Settings::attempts, -4},
        {"seEchoCount", "EchoCount", &Settings::echoCount, 11},
        {"seSlowRoundTrip", "SlowRoundTrip", &Settings::slowRoundTrip, -1},
        {"seSlowLoss", "SlowLoss", &Settings::slowLoss, 101},
    };
    Settings beyond = Sample();
    // Far above the field's upper bound, so it must come back as that bound.
    beyond.parallelChecks = 1'000'000'000'000;
    for (const auto& count : counts) {
        beyond.*count.value = count.beyond;
    }
    dialog.Fill(beyond, true);
    const auto shown = [&dialog](std::string_view field) {
        return Utf8FromWide(dialog.FindComponent(field)->Text());
    };
    EXPECT_EQ(shown("seParallelChecks"),
              std::to_string(FindSettingKey("CheckParams", "ParallelChecks").bounds->max));
    EXPECT_EQ(
        dialog.Edited().parallelChecks,
        static_cast<std::size_t>(FindSettingKey("CheckParams", "ParallelChecks").bounds->max));
    for (const auto& count : counts) {
        SCOPED_TRACE(count.field);
        const SettingBounds bounds = FindSettingKey("CheckParams", count.key).bounds.value();
        // A value below the minimum comes back as the minimum, any other as the maximum: attempts
        // of -4 shows as the key's min, slowLoss of 101 as its max.
        const std::int32_t nearest = count.beyond < bounds.min ? bounds.min : bounds.max;
        EXPECT_EQ(shown(count.field), std::to_string(nearest));
        EXPECT_EQ(dialog.Edited().*count.value, nearest);
    }

    // The page selector by keyboard: Down moves to the next page.
    dialog.SettingsList().Focus();
    ::SendMessageW(dialog.SettingsList().Handle(), WM_KEYDOWN, VK_DOWN, 0);
    // Moves from page 0, where the dialog stands after Fill, to page 1.
    EXPECT_EQ(dialog.Page(), 1);
}

// The check parameters, in this order, each field under its label and all
// within the page, in every shipped language however its labels wrap.
TEST(SettingsDialog, TheCheckParametersFitTheirPageInEveryLanguage)
{
    // Labels and their fields alternate, each field right under its label.
    const char* const order[] = {"lbPopUpDelay",  "sePopUpInt",       "lbCheckInterval",
                                 "seCheckPeriod", "lbParallelChecks", "seParallelChecks",
                                 "lbAttempts",    "seAttempts",       "lbEchoCount",
                                 "seEchoCount",   "lbSlowRoundTrip",  "seSlowRoundTrip",
                                 "lbSlowLoss",    "seSlowLoss"};
    // Reads the languages present in the languages folder; at least three are expected.
    const std::vector<std::string> languages = ListLanguageNames(LanguagesFolder());
    EXPECT_GE(languages.size(), 3U);
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        SetCurrentLanguage(language);
        FontTarget popUp;
        TfrmSettings dialog(nullptr, popUp);
        // Every control is checked against the parent of the first one.
        const HWND page = ::GetParent(dialog.FindComponent(order[0])->Handle());
        RECT pageArea{};
        ::GetClientRect(page, &pageArea);
        LONG above = 0;
        for (const char* name : order) {
            SCOPED_TRACE(name);
            const HWND control = dialog.FindComponent(name)->Handle();
            EXPECT_EQ(::GetParent(control), page);
            RECT area{};
            ::GetWindowRect(control, &area);
            ::MapWindowPoints(HWND_DESKTOP, page, reinterpret_cast<POINT*>(&area), 2);
            // No control may start above the bottom of the one before it, so controls neither
            // overlap nor change order.
            EXPECT_GE(area.top, above);
            EXPECT_LE(area.bottom, pageArea.bottom);
            above = area.bottom;
        }
    }
    // Put back because the language is global and other tests assume English.
    SetCurrentLanguage("English");
}

TEST(SettingsDialog, AddEditAndDeleteGoThroughTheHostEntryDialog)
{
    SetCurrentLanguage("English");
    FontTarget popUp;
    TfrmSettings dialog(nullptr, popUp);
    dialog.Fill(Sample(), false);
    ::ShowWindow(dialog.Handle(), SW_SHOW);

    // Add IP: type into the IP field of the dialog it opens, then OK.
    test::WhileModal([] {
        const HWND entry = test::ActiveModal();
        const HWND field = ::FindWindowExW(entry, nullptr, L"EDIT", nullptr);
        ::SetFocus(field);
        for (const wchar_t key : std::wstring(L"10.1.2.3")) {
            ::SendMessageW(field, WM_CHAR, key, 0);
        }
        ::SendMessageW(::FindWindowExW(entry, nullptr, L"BUTTON", L"OK"), BM_CLICK, 0, 0);
    });
    // The message that follows is the notification a user's click would raise, so the dialog
    // learns of the selection.
    dialog.HostList().Select(1);
    ::SendMessageW(dialog.Handle(), WM_COMMAND, MAKEWPARAM(dialog.HostList().Id(), LBN_SELCHANGE),
                   reinterpret_cast<LPARAM>(dialog.HostList().Handle()));
    dialog.ButtonNamed("btnAddIP").Click();
    ASSERT_EQ(dialog.HostList().Count(), 4);
    EXPECT_EQ(Line(dialog, 3), "10.1.2.3");
    // The new entry is appended at the end, as row 3.
    EXPECT_EQ(dialog.HostList().Selected(), 1); // adding leaves the selection

    // Edit on the web address opens it with its proxy; Cancel changes nothing.
    test::WhileModal([] {
        const HWND entry = test::ActiveModal();
        ::SendMessageW(::FindWindowExW(entry, nullptr, L"BUTTON", L"Cancel"), BM_CLICK, 0, 0);
    });
    // Edits row 1, the web address with a proxy; Cancel leaves that proxy as it was.
    dialog.ButtonNamed("btnEdit").Click();
    EXPECT_EQ(dialog.Edited().hosts[1].proxy, "10.0.0.1:3128");

    // Deletes row 1, so the LAN entry moves up into that row and the selection goes to row 0.
    dialog.ButtonNamed("btnDelete").Click();
    EXPECT_EQ(dialog.HostList().Count(), 3);
    EXPECT_EQ(Line(dialog, 1), "\\\\pc");
    EXPECT_EQ(dialog.HostList().Selected(), 0);
}

TEST(SettingsDialog, HelpAndF1OnTheHostListOpenTheSettingsTopic)
{
    SetCurrentLanguage("English");
    // Must exist before btnHelp is clicked, so the viewer has a desk to open in.
    const HelpDesk help;
    FontTarget popUp;
    TfrmSettings dialog(nullptr, popUp);
    dialog.Fill(Sample(), false);
    dialog.ButtonNamed("btnHelp").Click();
    ASSERT_NE(help.Viewer(), nullptr);
    EXPECT_EQ(help.Viewer()->CurrentTopic(), 3);
    // The host list reports the Settings context.
    EXPECT_EQ(HelpContextFor(dialog.HostList().Handle()), HelpContext::Settings);
    // The language page carries no context of its own.
    EXPECT_EQ(HelpContextFor(dialog.LanguageBox().Handle()), HelpContext::None);
}

TEST(SettingsDialog, ALanguageTypedRetranslatesTheOpenWindows)
{
    SetCurrentLanguage("English");
    TfrmLog log;
    FontTarget popUp;
    TfrmSettings dialog(nullptr, popUp);
    dialog.Fill(Sample(), false);
    EXPECT_EQ(dialog.ButtonNamed("btnCancel").Text(), L"Cancel");

    // Sets the text, then sends the edit notification that typing would raise.
    dialog.LanguageBox().SetText(L"Deutsch");
    ::SendMessageW(dialog.Handle(), WM_COMMAND,
                   MAKEWPARAM(dialog.LanguageBox().Id(), CBN_EDITCHANGE),
                   reinterpret_cast<LPARAM>(dialog.LanguageBox().Handle()));
    EXPECT_EQ(CurrentLanguage(), "Deutsch");
    EXPECT_EQ(dialog.ButtonNamed("btnCancel").Text(), L"Abbrechen");
    EXPECT_EQ(dialog.Caption(), L"Einstellungen");
    EXPECT_EQ(Utf8FromWide(dialog.SettingsList().Item(1)), "Pr\xC3\xBC"
                                                           "fung");
    // The log window was created before the change, so its caption shows that windows already open
    // are retranslated too.
    wchar_t caption[64] = {};
    ::GetWindowTextW(log.Handle(), caption, 64);
    EXPECT_STREQ(caption, L"Ereignisprotokoll");
    // Restored so later tests run in English.
    SetCurrentLanguage("English");
}

} // namespace
} // namespace pelmora
