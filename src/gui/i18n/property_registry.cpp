/*
 * Describes, for each kind of Qt object, which named properties a language file may set on it and
 * how each one is applied, and hands them to the core as FormProperty values. KindOf sorts an
 * object into one Kind, and each Kind is one bit, so every row of kRegistry names the set of kinds
 * it serves. PublishedProperties walks the registry in order and keeps the rows whose set holds
 * the object's bit. Binder then turns each kept row's plain function pointers into closures bound
 * to that object, converting between QString and UTF-8 std::string on the way. ImpliedProperty
 * names the property that a bare component key sets for some kinds.
 */
#include "gui/i18n/property_registry.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "core/shell/tray_tip.h"

namespace pelmora {
namespace {

// Dynamic property name; a push button that carries it as true counts as SkinnedButton instead of
// PushButton.
constexpr const char* kSkinnedButton = "pelmoraSkinnedButton";

// Each enumerator is a bit position in a KindSet; its 18 values fit the 32 bits of KindSet.
enum class Kind : std::uint8_t {
    Window,
    PushButton,
    SkinnedButton,
    SpeedButton,
    CheckBox,
    OtherButton,
    Label,
    GroupBox,
    Edit,
    SpinField,
    Memo,
    ListBox,
    ListView,
    ComboBox,
    OtherControl,
    MenuItem,
    TrayIcon,
    Other,
};

using KindSet = std::uint32_t;

// Folds the kinds into one bit mask: Kinds(Kind::Window, Kind::Label) is 1<<0 | 1<<6 = 65.
template <typename... K> constexpr KindSet Kinds(K... kinds)
{
    return ((KindSet{1} << static_cast<unsigned>(kinds)) | ...);
}

constexpr KindSet kButtons = Kinds(Kind::PushButton, Kind::SkinnedButton, Kind::SpeedButton,
                                   Kind::CheckBox, Kind::OtherButton);
constexpr KindSet kWidgets =
    kButtons | Kinds(Kind::Window, Kind::Label, Kind::GroupBox, Kind::Edit, Kind::SpinField,
                     Kind::Memo, Kind::ListBox, Kind::ListView, Kind::ComboBox, Kind::OtherControl);

// The checks run from the most specific class down: QCheckBox and QToolButton are QAbstractButtons
// and must be caught before the OtherButton test, and any widget that is a window counts as Window
// whatever its class.
Kind KindOf(const QObject& object)
{
    // Actions are tested before widgets because a QAction is no QWidget and would otherwise fall
    // into Other.
    if (qobject_cast<const QAction*>(&object) != nullptr) {
        return Kind::MenuItem;
    }
    if (qobject_cast<const QSystemTrayIcon*>(&object) != nullptr) {
        return Kind::TrayIcon;
    }
    const auto* widget = qobject_cast<const QWidget*>(&object);
    // A menu is no control: its items are the components.
    if (widget == nullptr || qobject_cast<const QMenu*>(widget) != nullptr) {
        return Kind::Other;
    }
    if (widget->isWindow()) {
        return Kind::Window;
    }
    if (qobject_cast<const QPushButton*>(widget) != nullptr) {
        return widget->property(kSkinnedButton).toBool() ? Kind::SkinnedButton : Kind::PushButton;
    }
    if (qobject_cast<const QToolButton*>(widget) != nullptr) {
        return Kind::SpeedButton;
    }
    if (qobject_cast<const QCheckBox*>(widget) != nullptr) {
        return Kind::CheckBox;
    }
    if (qobject_cast<const QAbstractButton*>(widget) != nullptr) {
        return Kind::OtherButton;
    }
    if (qobject_cast<const QLabel*>(widget) != nullptr) {
        return Kind::Label;
    }
    if (qobject_cast<const QGroupBox*>(widget) != nullptr) {
        return Kind::GroupBox;
    }
    if (qobject_cast<const QLineEdit*>(widget) != nullptr) {
        return Kind::Edit;
    }
    if (qobject_cast<const QAbstractSpinBox*>(widget) != nullptr) {
        return Kind::SpinField;
    }
    if (qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
        qobject_cast<const QTextEdit*>(widget) != nullptr) {
        return Kind::Memo;
    }
    if (qobject_cast<const QListWidget*>(widget) != nullptr) {
        return Kind::ListBox;
    }
    if (qobject_cast<const QTableView*>(widget) != nullptr) {
        return Kind::ListView;
    }
    if (qobject_cast<const QComboBox*>(widget) != nullptr) {
        return Kind::ComboBox;
    }
    return Kind::OtherControl;
}

// The registry only hands an object to the setters of its own kind.
template <typename T> T& As(QObject& object)
{
    return static_cast<T&>(object);
}

template <typename T> const T& As(const QObject& object)
{
    return static_cast<const T&>(object);
}

// Ordinal 0 is left, 1 right and 2 centre; the Alignment row declares a count of 3, matching the
// three entries here.
Qt::Alignment HorizontalAlignment(std::int32_t ordinal)
{
    static constexpr std::array<Qt::AlignmentFlag, 3> kAlignments{Qt::AlignLeft, Qt::AlignRight,
                                                                  Qt::AlignHCenter};
    return kAlignments.at(static_cast<std::size_t>(ordinal));
}

void SetLabelAlignment(QObject& object, std::int32_t ordinal)
{
    auto& label = As<QLabel>(object);
    // Keeps the label's vertical alignment bits and replaces only the horizontal ones.
    label.setAlignment((label.alignment() & Qt::AlignVertical_Mask) | HorizontalAlignment(ordinal));
}

// Qt draws the echo character from the style; the widget's own style sheet
// chooses it.
void SetPasswordCharacter(QObject& object, char32_t character)
{
    auto& edit = As<QLineEdit>(object);
    edit.setEchoMode(QLineEdit::Password);
    // The style sheet takes the character as its numeric code point, e.g. U+2022 is written as
    // 8226.
    edit.setStyleSheet(QStringLiteral("lineedit-password-character: %1")
                           .arg(static_cast<std::uint32_t>(character)));
}

void SetTrayHint(QObject& object, const QString& hint)
{
    // An empty hint gives the icon no tip at all.
    const QString tip = QString::fromStdString(TrayTip(hint.toStdString()));
    // The tip text is kept on the icon as a dynamic property as well as set as its tool tip.
    object.setProperty(kTrayHintProperty, tip);
    As<QSystemTrayIcon>(object).setToolTip(tip);
}

QStringList ListBoxItems(const QObject& object)
{
    const auto& list = As<QListWidget>(object);
    QStringList items;
    for (int row = 0; row < list.count(); ++row) {
        items.append(list.item(row)->text());
    }
    return items;
}

// Rows that stay keep their selection and data; only their texts change.
void SetListBoxItems(QObject& object, const QStringList& items)
{
    // Example: three rows and two items delete row 2 and retitle rows 0 and 1; one row and three
    // items retitle row 0 and append two. takeItem hands the row over to the caller, hence the
    // delete.
    auto& list = As<QListWidget>(object);
    while (list.count() > items.size()) {
        delete list.takeItem(list.count() - 1);
    }
    for (int row = 0; row < items.size(); ++row) {
        if (row < list.count()) {
            list.item(row)->setText(items[row]);
        } else {
            list.addItem(items[row]);
        }
    }
}

// A list view's items are its column headers.
QStringList ListViewItems(const QObject& object)
{
    // A view without a model gives an empty list.
    const QAbstractItemModel* model = As<QTableView>(object).model();
    QStringList items;
    for (int column = 0; model != nullptr && column < model->columnCount(); ++column) {
        items.append(model->headerData(column, Qt::Horizontal).toString());
    }
    return items;
}

void SetListViewItems(QObject& object, const QStringList& items)
{
    // Only the first items.size() columns are set; with no model nothing changes.
    QAbstractItemModel* model = As<QTableView>(object).model();
    for (int column = 0; model != nullptr && column < items.size(); ++column) {
        model->setHeaderData(column, Qt::Horizontal, items[column]);
    }
}

QStringList ComboBoxItems(const QObject& object)
{
    const auto& combo = As<QComboBox>(object);
    QStringList items;
    for (int index = 0; index < combo.count(); ++index) {
        items.append(combo.itemText(index));
    }
    return items;
}

// Same shape as the list box setter: surplus entries go from the end, remaining ones are retitled,
// missing ones are appended, so the current index survives when its entry stays.
void SetComboBoxItems(QObject& object, const QStringList& items)
{
    auto& combo = As<QComboBox>(object);
    while (combo.count() > items.size()) {
        combo.removeItem(combo.count() - 1);
    }
    for (int index = 0; index < items.size(); ++index) {
        if (index < combo.count()) {
            combo.setItemText(index, items[index]);
        } else {
            combo.addItem(items[index]);
        }
    }
}

// The rows' setters and getters over the object; PublishedProperties binds
// them to one object and turns Qt's texts into UTF-8 and back.
struct QtText {
    // Each row type holds only plain function pointers, which lets kRegistry be a constexpr array;
    // Binder adds the object later.
    void (*set)(QObject&, const QString&);
};
struct QtInteger {
    std::int32_t min;
    std::int32_t max;
    void (*set)(QObject&, std::int32_t);
};
struct QtEnum {
    std::int32_t count;
    void (*set)(QObject&, std::int32_t);
};
struct QtCharacter {
    void (*set)(QObject&, char32_t);
};
struct QtFloat {
    double min;
    double max;
    void (*set)(QObject&, double);
};
struct QtStringList {
    QStringList (*get)(const QObject&);
    void (*set)(QObject&, const QStringList&);
};
using QtProperty = std::variant<QtText, QtInteger, QtEnum, QtCharacter, QtFloat, QtStringList>;

// One publishable property: the kinds it applies to, the name a language file uses and how to set
// it.
struct Row {
    KindSet kinds;
    std::string_view name;
    QtProperty property;
};

// X11 keeps window positions and sizes in 16 bits.
constexpr std::int32_t kMaxExtent = 32767;

// Nothing is of use larger than all screens together, and a window that large
// would need a backing store of gigabytes the moment it is shown.
QSize LargestSize(const QWidget& widget)
{
    // With no screen the limit falls back to the X11 extent in both directions.
    const QScreen* screen = widget.screen();
    return screen != nullptr ? screen->virtualSize() : QSize(kMaxExtent, kMaxExtent);
}

// Clamped to the virtual desktop: with screens covering 3840 by 1080, a width of 5000 becomes
// 3840. The height is kept.
void SetWidth(QObject& object, std::int32_t width)
{
    auto& widget = As<QWidget>(object);
    widget.resize(std::min(width, LargestSize(widget).width()), widget.height());
}

void SetHeight(QObject& object, std::int32_t height)
{
    auto& widget = As<QWidget>(object);
    widget.resize(widget.width(), std::min(height, LargestSize(widget).height()));
}

// Rows for the same name serve disjoint kinds (Caption for windows, buttons, labels, group boxes
// and menu items), so an object gets each name at most once. Two-valued enums map 1 to true and 0
// to false.
constexpr std::array kRegistry{
    Row{kWidgets, "Hint",
        QtText{[](QObject& o, const QString& v) { As<QWidget>(o).setToolTip(v); }}},
    Row{kWidgets, "Visible",
        QtEnum{2, [](QObject& o, std::int32_t v) { As<QWidget>(o).setVisible(v == 1); }}},
    Row{kWidgets, "Enabled",
        QtEnum{2, [](QObject& o, std::int32_t v) { As<QWidget>(o).setEnabled(v == 1); }}},
    Row{kWidgets, "Left",
        QtInteger{-kMaxExtent, kMaxExtent,
                  [](QObject& o, std::int32_t v) { As<QWidget>(o).move(v, As<QWidget>(o).y()); }}},
    Row{kWidgets, "Top",
        QtInteger{-kMaxExtent, kMaxExtent,
                  [](QObject& o, std::int32_t v) { As<QWidget>(o).move(As<QWidget>(o).x(), v); }}},
    Row{kWidgets, "Width", QtInteger{0, kMaxExtent, SetWidth}},
    Row{kWidgets, "Height", QtInteger{0, kMaxExtent, SetHeight}},
    Row{Kinds(Kind::Window), "Caption",
        QtText{[](QObject& o, const QString& v) { As<QWidget>(o).setWindowTitle(v); }}},
    Row{Kinds(Kind::Window), "Opacity",
        QtFloat{0.0, 1.0, [](QObject& o, double v) { As<QWidget>(o).setWindowOpacity(v); }}},
    Row{kButtons, "Caption",
        QtText{[](QObject& o, const QString& v) { As<QAbstractButton>(o).setText(v); }}},
    Row{Kinds(Kind::Label), "Caption",
        QtText{[](QObject& o, const QString& v) { As<QLabel>(o).setText(v); }}},
    Row{Kinds(Kind::Label), "Alignment", QtEnum{3, SetLabelAlignment}},
    Row{Kinds(Kind::GroupBox), "Caption",
        QtText{[](QObject& o, const QString& v) { As<QGroupBox>(o).setTitle(v); }}},
    Row{Kinds(Kind::Edit), "Text",
        QtText{[](QObject& o, const QString& v) { As<QLineEdit>(o).setText(v); }}},
    Row{Kinds(Kind::Edit), "PasswordChar", QtCharacter{SetPasswordCharacter}},
    Row{Kinds(Kind::ListBox), "Items", QtStringList{ListBoxItems, SetListBoxItems}},
    Row{Kinds(Kind::ListView), "Items", QtStringList{ListViewItems, SetListViewItems}},
    Row{Kinds(Kind::ComboBox), "Items", QtStringList{ComboBoxItems, SetComboBoxItems}},
    Row{Kinds(Kind::MenuItem), "Caption",
        QtText{[](QObject& o, const QString& v) { As<QAction>(o).setText(v); }}},
    Row{Kinds(Kind::MenuItem), "Hint",
        QtText{[](QObject& o, const QString& v) { As<QAction>(o).setToolTip(v); }}},
    Row{Kinds(Kind::MenuItem), "Visible",
        QtEnum{2, [](QObject& o, std::int32_t v) { As<QAction>(o).setVisible(v == 1); }}},
    Row{Kinds(Kind::MenuItem), "Enabled",
        QtEnum{2, [](QObject& o, std::int32_t v) { As<QAction>(o).setEnabled(v == 1); }}},
    Row{Kinds(Kind::TrayIcon), "Hint", QtText{SetTrayHint}},
};

// Binds a row's setters and getters to one object.
class Binder {
public:
    explicit Binder(QObject& object) : object_(object) {}

    // Each closure holds a reference to the object, not a copy, so a returned property may only be
    // used while that object lives.
    FormProperty operator()(const QtText& text) const
    {
        return TextProperty{[&object = object_, set = text.set](const std::string& value) {
            set(object, QString::fromStdString(value));
        }};
    }

    FormProperty operator()(const QtInteger& integer) const
    {
        return IntegerProperty{
            integer.min, integer.max,
            [&object = object_, set = integer.set](std::int32_t value) { set(object, value); }};
    }

    FormProperty operator()(const QtEnum& enumeration) const
    {
        return EnumProperty{enumeration.count, [&object = object_, set = enumeration.set](
                                                   std::int32_t ordinal) { set(object, ordinal); }};
    }

    FormProperty operator()(const QtCharacter& character) const
    {
        return CharacterProperty{
            [&object = object_, set = character.set](char32_t value) { set(object, value); }};
    }

    FormProperty operator()(const QtFloat& number) const
    {
        return FloatProperty{
            number.min, number.max,
            [&object = object_, set = number.set](double value) { set(object, value); }};
    }

    FormProperty operator()(const QtStringList& list) const
    {
        return StringListProperty{
            [&object = object_, get = list.get] {
                std::vector<std::string> items;
                for (const QString& item : get(object)) {
                    items.push_back(item.toStdString());
                }
                return items;
            },
            [&object = object_, set = list.set](const std::vector<std::string>& items) {
                QStringList texts;
                for (const std::string& item : items) {
                    texts.append(QString::fromStdString(item));
                }
                set(object, texts);
            }};
    }

private:
    QObject& object_;
};

} // namespace

// Order follows kRegistry: a QLabel gets Hint, Visible, Enabled, Left, Top, Width, Height, Caption
// and Alignment, nine in all; a menu or a plain QObject matches no row and gets none.
std::vector<NamedProperty> PublishedProperties(QObject& object)
{
    const KindSet kind = Kinds(KindOf(object));
    std::vector<NamedProperty> properties;
    for (const Row& row : kRegistry) {
        if ((row.kinds & kind) != 0) {
            properties.push_back({row.name, std::visit(Binder(object), row.property)});
        }
    }
    return properties;
}

// The property a key naming just the component sets. SkinnedButton, OtherButton, windows, lists,
// combo boxes and tray icons give an empty name.
std::string_view ImpliedProperty(const QObject& component)
{
    switch (KindOf(component)) {
    case Kind::PushButton:
    case Kind::SpeedButton:
    case Kind::CheckBox:
    case Kind::Label:
    case Kind::GroupBox:
    case Kind::MenuItem: return "Caption";
    case Kind::Edit:
    case Kind::SpinField:
    case Kind::Memo: return "Text";
    default: return {};
    }
}

// Sets the property that KindOf reads; it applies only to QPushButtons, since other buttons are
// classified before the property is looked at.
void MarkAsSkinnedButton(QAbstractButton& button)
{
    button.setProperty(kSkinnedButton, true);
}

} // namespace pelmora
