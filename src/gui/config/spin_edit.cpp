#include "gui/config/spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

#include <algorithm>
#include <limits>

#include "core/config/spin_field.h"
#include "core/monitor/hosts/host_rules.h"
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
    return SpinFieldValue(ToLocal8Bit(lineEdit()->text()), minimum(), maximum());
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
    return ParseDecimalInt32(ToLocal8Bit(text)).value_or(0);
}

// Plain decimal, whatever the locale: the text must read back as the same
// number.
QString SpinEdit::textFromValue(int value) const
{
    return QString::number(value);
}

} // namespace pelmora
