#include "gui/i18n/form_translation.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <string>
#include <vector>

#include "core/config/ini_document.h"
#include "core/i18n/form_translator.h"
#include "core/i18n/languages.h"
#include "core/i18n/translatable_form.h"
#include "gui/i18n/property_registry.h"

namespace pelmora {
namespace {

bool IsWindowOfItsOwn(const QObject& object)
{
    const auto* widget = qobject_cast<const QWidget*>(&object);
    return widget != nullptr && widget->isWindow() && qobject_cast<const QMenu*>(widget) == nullptr;
}

// The children of a control (a spin field's edit line, a memo's scroll bars)
// are parts Qt builds, not components of the window.
bool HasInnerPartsOnly(const QObject& object)
{
    return qobject_cast<const QAbstractButton*>(&object) != nullptr ||
           qobject_cast<const QLabel*>(&object) != nullptr ||
           qobject_cast<const QLineEdit*>(&object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&object) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&object) != nullptr ||
           qobject_cast<const QTextEdit*>(&object) != nullptr ||
           qobject_cast<const QComboBox*>(&object) != nullptr;
}

bool HasName(const QObject& object, std::string_view name)
{
    const QByteArray objectName = object.objectName().toUtf8();
    return EqualsIgnoringCase(
        std::string_view(objectName.constData(), static_cast<std::size_t>(objectName.size())),
        name);
}

// The first named descendant in creation order, depth first.
QObject* FindDescendant(const QObject& parent, std::string_view name)
{
    for (QObject* child : parent.children()) {
        if (IsWindowOfItsOwn(*child)) {
            continue;
        }
        if (HasName(*child, name)) {
            return child;
        }
        if (!HasInnerPartsOnly(*child)) {
            if (QObject* found = FindDescendant(*child, name)) {
                return found;
            }
        }
    }
    return nullptr;
}

// A window's components are its named descendants; they stop at windows of
// their own, and items added to a menu at run time carry no name.
class QtForm final : public TranslatableForm {
public:
    explicit QtForm(QWidget& window) : window_(window) {}

    Component FindComponent(std::string_view name) override
    {
        QObject* found = FindDescendant(window_, name);
        // A submenu is reached through the menu item that opens it, which
        // carries its caption.
        if (auto* menu = qobject_cast<QMenu*>(found);
            menu != nullptr && !menu->menuAction()->associatedObjects().isEmpty()) {
            return menu->menuAction();
        }
        return found;
    }

    std::vector<NamedProperty> Properties(Component component) override
    {
        return PublishedProperties(component != nullptr ? *static_cast<QObject*>(component)
                                                        : static_cast<QObject&>(window_));
    }

    std::string_view ImpliedProperty(Component component) override
    {
        return pelmora::ImpliedProperty(*static_cast<QObject*>(component));
    }

    std::string DecimalSeparator() override { return QLocale().decimalPoint().toStdString(); }

private:
    QWidget& window_;
};

} // namespace

bool ApplyTranslation(QWidget& window, std::string_view key, std::string_view value)
{
    QtForm form(window);
    return ApplyTranslation(form, key, value);
}

void TranslateForm(QWidget* window)
{
    if (window == nullptr) {
        return;
    }
    QtForm form(*window);
    ApplyFormSection(form, window->objectName().toStdString(), *CurrentLanguageDocument());
    // What a window takes from the messages rather than from its section it
    // looks up again on this.
    QEvent changed(QEvent::LanguageChange);
    QCoreApplication::sendEvent(window, &changed);
}

void TranslateAllForms()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->parentWidget() == nullptr && !widget->objectName().isEmpty()) {
            TranslateForm(widget);
        }
    }
}

void LoadLanguageNameAndRetranslate()
{
    LoadLanguageName();
    TranslateAllForms();
}

} // namespace pelmora
