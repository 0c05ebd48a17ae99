// The language files we ship: complete, in UTF-8, and without a key that
// reaches nothing.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QStringDecoder>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/app_paths.h"
#include "core/config/ini_document.h"
#include "core/config/ini_file.h"
#include "core/i18n/languages.h"
#include "core/monitor/hosts/host_list.h"
#include "core/shell/host_status_board.h"
#include "gui/app/about_box.h"
#include "gui/config/add_host_dialog.h"
#include "gui/config/settings_dialog.h"
#include "gui/i18n/form_translation.h"
#include "gui/shell/log_window.h"
#include "gui/shell/main_form.h"
#include "gui/shell/status_window.h"
#include "support/gui/popup_font_stub.h"
#include "support/scripted_prober.h"
#include "support/source_dir.h"
#include "support/temp_dir.h"

namespace pelmora {
namespace {

namespace fs = std::filesystem;
using namespace Qt::StringLiterals;

// Folder of the shipped language files in the source tree; every test except the German one reads
// them in place.
fs::path ShippedLanguages()
{
    return test::kSourceDir / "Languages";
}

// Collects only the .lng entries of that one folder, without descending into subfolders.
std::vector<fs::path> ShippedFiles()
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(ShippedLanguages())) {
        if (entry.path().extension() == ".lng") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives no order, so sorting by path keeps the order of files, and of
    // failures, the same on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Lower-cases ASCII letters byte by byte and leaves every other byte unchanged, including the
// bytes of multi-byte UTF-8 characters, so "frmMain" becomes "frmmain" whatever the locale.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return text;
}

// Section names in file order, from the header lines.
std::vector<std::string> SectionNames(const std::string& text)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    // find returns npos when no newline is left, and min clamps that to the size, so a last line
    // without a newline is still read; start then passes the size and the loop ends.
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // A header needs '[' as its very first character and some ']'; the name is what lies
        // between them, up to the first ']', so "[Messages]" gives "Messages" and an indented
        // header is not counted.
        if (line.starts_with('[') && line.find(']') != std::string::npos) {
            names.push_back(line.substr(1, line.find(']') - 1));
        }
        start = end + 1;
    }
    return names;
}

// Lower-cased section name -> lower-cased key names.
using KeyMap = std::map<std::string, std::set<std::string>>;

// Takes section names from the raw text and asks the parsed document for the keys of each one,
// folding both to lower case so names differing only in case compare equal. A section that appears
// twice is visited twice, but the set keeps each key once, and a section with no keys gets no
// entry in the map.
KeyMap Keys(const fs::path& file)
{
    const IniDocument document = ReadIniFile(file);
    KeyMap keys;
    for (const std::string& section : SectionNames(test::ReadFile(file))) {
        for (const std::string& key : document.KeyNames(section)) {
            keys[Lower(section)].insert(Lower(key));
        }
    }
    return keys;
}

// English.lng is the reference for every other file, so its Messages keys must be exactly this
// set, and every section it has must belong to one of the program's seven windows.
TEST(ShippedLanguages, EnglishNamesEveryMessageKeyAndOnlyTheProgramsWindows)
{
    const KeyMap english = Keys(ShippedLanguages() / "English.lng");
    const std::set<std::string> messages{"start",
                                         "stop",
                                         "appearhost",
                                         "losehost",
                                         "losehosts",
                                         "appearhosts",
                                         "slowhost",
                                         "normalhost",
                                         "losspercent",
                                         "stateup",
                                         "stateslow",
                                         "statedown",
                                         "morehosts",
                                         "exporttitle",
                                         "newip",
                                         "newhttp",
                                         "newlan",
                                         "editip",
                                         "edithttp",
                                         "editlan",
                                         "inputip",
                                         "inputhost",
                                         "inputlan",
                                         "logdropped",
                                         "logcopy",
                                         "logsave",
                                         "reportcopy",
                                         "hostsdown",
                                         "autostartelsewhere",
                                         "icmpnotpermitted",
                                         "causenoanswer",
                                         "causeunreachable",
                                         "causettl",
                                         "causerefused",
                                         "causeconnecttimeout",
                                         "causenamenotfound",
                                         "causenotpermitted",
                                         "causeproxy",
                                         "downfor",
                                         "unitdays",
                                         "unithours",
                                         "unitminutes",
                                         "unitseconds"};
    // at throws if English has no Messages key at all; GoogleTest catches the exception and fails
    // the test.
    EXPECT_EQ(english.at("messages"), messages);
    const std::set<std::string> sections{"messages",   "frmmain",  "frmlog",   "frmsettings",
                                         "frmaddhost", "frmabout", "frmstatus"};
    // Only checks that each section present is allowed; a window section missing from English is
    // not caught here.
    for (const auto& [section, keys] : english) {
        EXPECT_TRUE(sections.contains(section)) << section;
    }
    // One plain key and one dotted key are pinned by name, because the set comparison above covers
    // Messages only.
    EXPECT_TRUE(english.at("frmabout").contains("lblaws"));
    EXPECT_TRUE(english.at("frmmain").contains("sptrayicon1.hint"));
}

TEST(ShippedLanguages, EveryFileIsUtf8AndNamesTheSameKeysAsEnglish)
{
    const KeyMap english = Keys(ShippedLanguages() / "English.lng");
    const std::vector<fs::path> files = ShippedFiles();
    // At least three files, so a folder found empty cannot make the loop below pass with nothing
    // checked.
    EXPECT_GE(files.size(), 3U);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = test::ReadFile(file);
        // The decoder records invalid sequences as it decodes, and hasError reports whether it met
        // any.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString decoded =
            utf8.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        EXPECT_FALSE(utf8.hasError());
        EXPECT_FALSE(decoded.isEmpty());
        // Compares whole maps, so a missing or extra key in any section fails, whatever its case.
        EXPECT_EQ(Keys(file), english);

        const IniDocument document = ReadIniFile(file);
        for (const std::string& section : SectionNames(text)) {
            // Walks the raw entries so a repeated key, which the set-based map above folds into
            // one, still shows up here.
            const auto entries = document.Entries(section);
            // seen is cleared for each section, so the same key may appear in two sections.
            std::set<std::string> seen;
            for (const auto& [key, value] : entries) {
                // A second key of a name is never read, and an empty text
                // would blank the control.
                EXPECT_TRUE(seen.insert(Lower(key)).second) << section << ": " << key;
                EXPECT_FALSE(value.empty()) << section << ": " << key;
            }
        }
    }
}

// The windows the program has, by section: every key of their sections must
// reach something. Sections of other windows are compared with English.lng
// only.
using WindowFactory = std::function<std::unique_ptr<QWidget>()>;

// Maps each window's section name, in the file's mixed case, to a factory that builds that window
// alone. The function-local statics are created on the first call and live until the process ends,
// so they outlive every window built from them, whatever the window keeps of them.
std::map<std::string, WindowFactory> BuiltWindows()
{
    return {
        {"frmMain",
         [] {
             // NobodyAnswers keeps every host silent for this form.
             static test::ScriptedProber prober(test::NobodyAnswers);
             return std::unique_ptr<QWidget>(std::make_unique<TfrmMain>(prober));
         }},
        {"frmLog", [] { return std::unique_ptr<QWidget>(std::make_unique<TfrmLog>()); }},
        {"frmSettings",
         [] {
             static test::PopUpFontStub popUp;
             return std::unique_ptr<QWidget>(std::make_unique<TfrmSettings>(nullptr, popUp));
         }},
        {"frmAddHost",
         [] { return std::unique_ptr<QWidget>(std::make_unique<TfrmAddHost>(nullptr)); }},
        {"frmAbout", [] { return std::unique_ptr<QWidget>(std::make_unique<TfrmAbout>(nullptr)); }},
        {"frmStatus",
         [] {
             static const HostList hosts;
             static HostStatusBoard board;
             return std::unique_ptr<QWidget>(
                 std::make_unique<TfrmStatus>(board, hosts, [](std::size_t /*index*/) {}));
         }},
    };
}

// For every file and every built window, each entry of the window's section is applied to a fresh
// window; a false return from ApplyTranslation fails the test, naming the file, section and key.
TEST(ShippedLanguages, EveryKeyOfABuiltWindowReachesAComponentOrProperty)
{
    for (const fs::path& file : ShippedFiles()) {
        const IniDocument document = ReadIniFile(file);
        for (const auto& [section, makeWindow] : BuiltWindows()) {
            const std::unique_ptr<QWidget> window = makeWindow();
            // The section name doubles as the window's object name; stopping on a mismatch keeps
            // keys from being checked against the wrong window.
            ASSERT_EQ(window->objectName().toStdString(), section);
            // A section the file lacks yields no entries, and nothing is checked for that window.
            for (const auto& [key, value] : document.Entries(section)) {
                EXPECT_TRUE(ApplyTranslation(*window, key, value))
                    << file.filename().string() << " [" << section << "] " << key;
            }
        }
    }
}

// A control added to the settings dialog without a text in a shipped
// language would stay English there.
TEST(ShippedLanguages, EveryCaptionOfTheSettingsDialogIsTranslated)
{
    // Builds the dialog once and collects the lower-cased object names of every label, group box
    // and button in it that has a name.
    test::PopUpFontStub popUp;
    const TfrmSettings dialog(nullptr, popUp);
    std::vector<std::string> captioned;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        const bool hasCaption = qobject_cast<const QLabel*>(control) != nullptr ||
                                qobject_cast<const QGroupBox*>(control) != nullptr ||
                                qobject_cast<const QAbstractButton*>(control) != nullptr;
        // The font chooser is a window of its own, with the platform's texts.
        if (hasCaption && control->window() == &dialog && !control->objectName().isEmpty()) {
            captioned.push_back(Lower(control->objectName().toStdString()));
        }
    }
    // A known control must be among them, so a scan that found nothing cannot pass.
    EXPECT_TRUE(std::find(captioned.begin(), captioned.end(), "lbparallelchecks") !=
                captioned.end());
    for (const fs::path& file : ShippedFiles()) {
        // operator[] inserts an empty set for a file without a frmSettings section, so every name
        // then fails instead of the lookup throwing.
        const std::set<std::string> keys = Keys(file)["frmsettings"];
        for (const std::string& name : captioned) {
            EXPECT_TRUE(keys.contains(name)) << file.filename().string() << ": " << name;
        }
    }
}

TEST(ShippedLanguages, GermanChosenInTheSettingsTranslatesTheTrayMenuAtStart)
{
    const test::TempDir dir;
    // The whole Languages folder is copied, so the program finds its language files beside the
    // temporary settings file.
    fs::copy(ShippedLanguages(), dir / "Languages", fs::copy_options::recursive);
    test::WriteFile(dir / "Pelmora.ini", "[General]\nLanguage=Deutsch\n");
    SetExecutableDirForTesting(dir.Path());

    test::ScriptedProber prober(test::NobodyAnswers);
    TfrmMain frmMain(prober);
    TfrmLog frmLog;
    // Both windows already exist when this runs, so the retranslation has to reach windows built
    // earlier.
    LoadLanguageNameAndRetranslate();

    EXPECT_EQ(frmMain.StartStopAction()->text(), u"Überwachung anhalten"_s);
    EXPECT_EQ(frmMain.HostStateMenu()->title(), u"Status der Hosts"_s);
    EXPECT_EQ(frmMain.findChild<QAction*>(u"miQuit"_s)->text(), u"Beenden"_s);
    EXPECT_EQ(frmMain.findChild<QSystemTrayIcon*>()->toolTip(),
              u"Tamsel Vexmon - Überwachung von Netzwerk-Hosts"_s);
    EXPECT_EQ(frmLog.windowTitle(), u"Ereignisprotokoll"_s);
    // Clears the process-wide folder and language again, so later tests do not see German.
    SetExecutableDirForTesting({});
    SetCurrentLanguage({});
}

} // namespace
} // namespace pelmora
