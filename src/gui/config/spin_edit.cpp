#include "gui/config/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <limits>

#include "core/config/settings_field_values.h"
#include "core/config/spin_field.h"
#include "gui/config/local_text.h"

namespace pelmora {
namespace {

bool IsTypedKeyAccepted(const QString& typed, bool digitsOnly)
{
    if (typed.size() != 1) {
        // Keys without a character (arrows, function keys) pass; several
        // characters at once do not.
        return typed.isEmpty();
    }
    const QString separator = QLocale().decimalPoint();
    return IsTypedCharacterAccepted(typed.front().unicode(), digitsOnly,
                                    separator.size() == 1 ? separator.front().unicode() : U'\0');
}

} // namespace

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    setSingleStep(1);
}

SpinEdit::SpinEdit(QWidget* parent, std::int32_t minimum, std::int32_t maximum)
    : QSpinBox(parent), digitsOnly_(true)
{
    setRange(minimum, maximum);
    setSingleStep(1);
    // No more digits than the maximum has: a typed number never overflows, so
    // one that is too large becomes the maximum rather than 0.
    lineEdit()->setMaxLength(static_cast<int>(QString::number(maximum).size()));
}

std::int32_t SpinEdit::Value() const
{
    return valueFromText(lineEdit()->text());
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    if (!IsTypedKeyAccepted(event->text(), digitsOnly_)) {
        QApplication::beep();
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

// Whatever the keys let through stands; reading decides what it is worth.
QValidator::State SpinEdit::validate(QString& /*input*/, int& /*position*/) const
{
    return QValidator::Acceptable;
}

int SpinEdit::valueFromText(const QString& text) const
{
    return SpinFieldValue(ToLocal8Bit(text), {minimum(), maximum()});
}

// Plain decimal, whatever the locale: the text must read back as the same
// number.
QString SpinEdit::textFromValue(int value) const
{
    return QString::number(value);
}

} // namespace pelmora
