#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "core/help/help_context.h"
#include "core/shell/pixel_geometry.h"

namespace pelmora {

// The About box as every front-end builds it. Its name is also its section
// in the language files, which may replace any of the texts below.
inline constexpr char kAboutFormName[] = "frmAbout";
inline constexpr char kAboutCaption[] = "About...";
// The client area at 96 dots per inch; a screen with more scales it all.
inline constexpr int kAboutClientWidth = 269;
inline constexpr int kAboutClientHeight = 344;

// One control of the box.
struct AboutControl {
    std::string name; // as the language files address it
    PixelRect place;  // in the client area; Image1's inside plLogo's border
    std::string text; // built in; empty for the logo, its panel and the divider
    std::string link; // what a click opens; empty when the control is no link
    HelpContext help;
};

// Every control, in the order the box makes them.
std::span<const AboutControl> AboutControls();

// The control of that name, which must be one of them.
const AboutControl& AboutControlNamed(std::string_view name);

// The settings file the box names: the one this copy saves into.
std::filesystem::path AboutSettingsFile();

// The line that names it: the caption of lbSettingsFile, as the language
// file leaves it, then the path, which a front-end may shorten to fit.
std::string AboutSettingsLine(std::string_view caption, std::string_view path);

} // namespace pelmora
