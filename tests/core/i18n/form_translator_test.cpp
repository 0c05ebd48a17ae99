#include "core/i18n/form_translator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "core/config/ini_document.h"

namespace pelmora {
namespace {

// A window "frmTest" of a few components. Every setter notes what it set as
// "component.Property=value", so a case reads as a key and value and what
// the window was told.
class FakeForm final : public TranslatableForm {
public:
    std::vector<std::string> set;

    Component FindComponent(std::string_view name) override
    {
        for (Part& part : parts_) {
            if (EqualsIgnoringCase(part.name, name)) {
                return &part;
            }
        }
        return nullptr;
    }

    std::vector<NamedProperty> Properties(Component component) override
    {
        Part& part = component != nullptr ? *static_cast<Part*>(component) : window_;
        std::vector<NamedProperty> properties;
        properties.reserve(part.published.size());
        for (const std::string_view name : part.published) {
            properties.push_back({name, Make(part, name)});
        }
        return properties;
    }

    std::string_view ImpliedProperty(Component component) override
    {
        return static_cast<Part*>(component)->implied;
    }

    std::string DecimalSeparator() override { return ","; }

private:
    struct Part {
        std::string name;
        std::string_view implied;
        std::vector<std::string_view> published;
        std::vector<std::string> items;
    };

    void Note(const Part& part, std::string_view property, const std::string& value)
    {
        set.push_back(part.name + "." + std::string(property) + "=" + value);
    }

    FormProperty Make(Part& part, std::string_view name)
    {
        const auto text = [this, &part, name](const std::string& value) {
            Note(part, name, value);
        };
        const auto number = [this, &part, name](std::int32_t value) {
            Note(part, name, std::to_string(value));
        };
        if (name == "Visible") {
            return EnumProperty{2, number};
        }
        if (name == "Width") {
            return IntegerProperty{0, 1000, number};
        }
        if (name == "PasswordChar") {
            return CharacterProperty{[this, &part, name](char32_t value) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(value));
                Note(part, name, code);
            }};
        }
        if (name == "Opacity") {
            return FloatProperty{0.0, 1.0, [this, &part, name](double value) {
                                     std::ostringstream shown;
                                     shown << value;
                                     Note(part, name, shown.str());
                                 }};
        }
        if (name == "Items") {
            return StringListProperty{[&part] { return part.items; },
                                      [this, &part, name](const std::vector<std::string>& items) {
                                          std::string joined;
                                          for (const std::string& item : items) {
                                              joined += (joined.empty() ? "" : "|") + item;
                                          }
                                          Note(part, name, joined);
                                      }};
        }
        return TextProperty{text};
    }

    Part window_{"frmTest", {}, {"Caption", "Opacity"}, {}};
    std::vector<Part> parts_{
        {"btnGo", "Caption", {"Caption", "Hint", "Visible", "Width"}, {}},
        {"edName", "Text", {"Text", "PasswordChar"}, {}},
        // A memo names Text as its implied property but publishes none.
        {"memLog", "Text", {"Hint"}, {}},
        {"lbPages", {}, {"Items", "Hint"}, {"Hosts", "Checks", "View"}},
        {"Panel1", {}, {"Hint"}, {}},
    };
};

TEST(FormTranslator, KeysSetWhatTheyNameOrNothing)
{
    const struct {
        std::string_view key;
        std::string_view value;
        std::string_view set; // empty: refused, nothing set
    } cases[] = {
        // A bare name: the component's implied property...
        {"btnGo", "Go", "btnGo.Caption=Go"},
        {"edName", "Alice", "edName.Text=Alice"},
        {"btnGo", "", "btnGo.Caption="},
        // ...else the window's own property of that name, in any case.
        {"Caption", "Settings", "frmTest.Caption=Settings"},
        {"caption", "Settings", "frmTest.Caption=Settings"},
        {"Opacity", "0,25", "frmTest.Opacity=0.25"},
        // A component without an implied property, or with one it does not
        // publish, takes no bare name; nor does the window then.
        {"lbPages", "a,b", ""},
        {"Panel1", "x", ""},
        {"memLog", "x", ""},
        {"Nonesuch", "x", ""},
        // component.property, the property in any case.
        {"btnGo.Hint", "Tip", "btnGo.Hint=Tip"},
        {"BTNGO.HINT", "Tip", "btnGo.Hint=Tip"},
        {"btnGo.Font", "Arial", ""},
        {"btnGo.Font.Name", "Arial", ""},
        // An unknown component ends the key even where the window has the
        // property.
        {"Nonesuch.Caption", "x", ""},
        // Whole numbers in profile notation, within the property's range.
        {"btnGo.Width", "$40", "btnGo.Width=64"},
        {"btnGo.Width", "1000", "btnGo.Width=1000"},
        {"btnGo.Width", "1001", ""},
        {"btnGo.Width", "-5", ""},
        {"btnGo.Width", "abc", ""},
        // Enumerations by ordinal only.
        {"btnGo.Visible", "0", "btnGo.Visible=0"},
        {"btnGo.Visible", "1", "btnGo.Visible=1"},
        {"btnGo.Visible", "2", ""},
        {"btnGo.Visible", "-1", ""},
        {"btnGo.Visible", "False", ""},
        // A character: the first of the value, whatever its length in bytes.
        {"edName.PasswordChar", "*x", "edName.PasswordChar=U+002A"},
        {"edName.PasswordChar", "\xE2\x82\xAC", "edName.PasswordChar=U+20AC"},
        {"edName.PasswordChar", "", ""},
        // Floating point with the window's decimal separator or ".", within
        // range.
        {"Opacity", "0.5", "frmTest.Opacity=0.5"},
        {"Opacity", "1,5", ""},
        {"Opacity", "half", ""},
        // A whole list from comma text.
        {"lbPages.Items", "Host list,View", "lbPages.Items=Host|list|View"},
        // One string of a list: the short form drops one leading ".", the
        // long form stores the value as read.
        {"lbPages(1)", ". View", "lbPages.Items=Hosts| View|View"},
        {"lbPages(2)", "..", "lbPages.Items=Hosts|Checks|."},
        {"lbPages.Items(1)", ". View", "lbPages.Items=Hosts|. View|View"},
        {"LBPAGES.ITEMS($2)", "x", "lbPages.Items=Hosts|Checks|x"},
        {"lbPages(3)", "x", ""},
        {"lbPages(-1)", "x", ""},
        {"lbPages(x)", "x", ""},
        {"Nonesuch(0)", "x", ""},
        // Only string lists take an index.
        {"lbPages.Hint(0)", "x", ""},
        {"btnGo(0)", "x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + std::string(c.value));
        FakeForm form;
        EXPECT_EQ(ApplyTranslation(form, c.key, c.value), !c.set.empty());
        EXPECT_EQ(form.set, c.set.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{std::string(c.set)});
    }
}

TEST(FormTranslator, ASectionAppliesInFileOrderSkippingWhatCannotBeApplied)
{
    const IniDocument language = IniDocument::Parse("[Other]\n"
                                                    "btnGo=wrong section\n"
                                                    "[FRMTEST]\n"
                                                    "lbPages(7)=x\n"
                                                    "btnGo.Font.Name=Arial\n"
                                                    "lbPages(1)=. View\n"
                                                    "btnGo=First\n"
                                                    "btnGo.Caption=Second\n"
                                                    "btnGo.Hint=One\n"
                                                    "btnGo.hint=Two\n"
                                                    "edName=  \"quoted\"  \n"
                                                    "[frmTest]\n"
                                                    "btnGo=second section of the name\n");
    FakeForm form;
    // A further copy of the window reads the first copy's section.
    ApplyFormSection(form, "frmTest_2", language);
    const std::vector<std::string> expected{
        "lbPages.Items=Hosts| View|View",
        "btnGo.Caption=First",
        "btnGo.Caption=Second",
        // The first value of a name counts, for each key of the name.
        "btnGo.Hint=One",
        "btnGo.Hint=One",
        "edName.Text=quoted",
    };
    EXPECT_EQ(form.set, expected);

    FakeForm untouched;
    ApplyFormSection(untouched, "frmTest", IniDocument::Parse("[frmOther]\nbtnGo=x\n"));
    EXPECT_TRUE(untouched.set.empty());
}

} // namespace
} // namespace pelmora
