/*
 * Holds the About box's fixed content in one list that every front-end reads: each control's name,
 * place, built-in text, link and help context. MakeControls builds the list once, on the first
 * call to AboutControls, which keeps it in a function-local static so the spans it hands out stay
 * valid for the rest of the program. AboutControlNamed searches that same list by name. The
 * settings line pairs a caption with the path of the file this copy saves into.
 */
#include "core/app/about_box_content.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/base/app_paths.h"

namespace pelmora {
namespace {

// Who makes the program. The domain is a reserved example one until the
// project has a real address of its own.
constexpr char kAuthor[] = "Tamsel Software";
constexpr char kCopyright[] = "Copyright (c) 2026 Tamsel Software";
constexpr char kSupportMail[] = "support@tamsel.example";
constexpr char kWebSite[] = "https://www.tamsel.example/";

// The list's order is the order the box makes its controls; if a name appeared twice,
// AboutControlNamed would only ever find its first entry.
std::vector<AboutControl> MakeControls()
{
    // Most controls open the About help page; only the logo panel and the first support line carry
    // no help context.
    constexpr HelpContext kHelp = HelpContext::About;
    constexpr HelpContext kNone = HelpContext::None;
    return {
        {"plLogo", {11, 10, 36, 195}, "", "", kNone},
        {"Image1", {0, 0, 34, 193}, "", "", kHelp},
        {"lbProgName", {64, 12, 120, 23}, "Tamsel Vexmon", "", kHelp},
        {"lbVer", {64, 36, 118, 13}, PELMORA_VERSION, "", kHelp},
        {"lbCopyright", {64, 56, 166, 13}, kCopyright, "", kHelp},
        {"lbInfo1", {63, 77, 194, 13}, "This programm is designed and writed by:", "", kHelp},
        {"lbInfo2", {64, 90, 80, 13}, kAuthor, "", kHelp},
        {"lbFeedback", {64, 117, 99, 13}, "For feedback mail to:", "", kHelp},
        {"Label6", {64, 132, 133, 13}, kSupportMail, std::string("mailto:") + kSupportMail, kHelp},
        {"lbSupport1", {64, 157, 187, 13}, "You can download a newest version of ", "", kNone},
        {"lbSupport2", {64, 169, 164, 13}, "programm and other products from:", "", kHelp},
        {"Label9", {64, 185, 114, 13}, kWebSite, kWebSite, kHelp},
        {"Bevel1", {10, 214, 252, 3}, "", "", kHelp},
        // The legal notice comes only from the language file.
        {"lbLaws", {6, 223, 257, 73}, "lbLaws", "", kHelp},
        // Beside the button: which settings file this copy uses.
        {"lbSettingsFile", {6, 300, 170, 22}, "Settings file:", "", kHelp},
        {"btnOK", {181, 300, 75, 22}, "OK", "", kHelp},
    };
}

} // namespace

std::span<const AboutControl> AboutControls()
{
    // A function-local static is initialised once, even when several threads call at the same
    // time, so every span returned points into this one vector.
    static const std::vector<AboutControl> controls = MakeControls();
    return controls;
}

const AboutControl& AboutControlNamed(std::string_view name)
{
    const std::span<const AboutControl> controls = AboutControls();
    // A linear search over the sixteen controls, comparing each control's name member.
    const auto found = std::ranges::find(controls, name, &AboutControl::name);
    if (found == controls.end()) {
        // An unknown name is the caller's error, so it throws rather than returning an empty
        // control.
        throw std::out_of_range("The About box has no control " + std::string(name));
    }
    return *found;
}

std::filesystem::path AboutSettingsFile()
{
    // Only the write member of SettingsFiles is used: the box names the file a save goes to.
    return SettingsFiles().write;
}

std::string AboutSettingsLine(std::string_view caption, std::string_view path)
{
    // The caption and the path are joined by one space, so "Settings file:" and "/x/s.ini" give
    // "Settings file: /x/s.ini"; nothing is shortened here.
    return std::string(caption) + ' ' + std::string(path);
}

} // namespace pelmora
