// SPDX-License-Identifier: MIT
#include "app/SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

namespace lumigal::app {

// Turns typed text into a number within the range and keeps the spin box's text and value in step.
// commit(), fixup() and valueFromText() all go through spinValueFromText(), so each way of ending
// an edit gives the same number.
int spinValueFromText(const QString& text, int min, int max)
{
    bool ok = false;
    // Read wider than int, so that 3000000000 can still be clamped to max.
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (!ok)
        return min;
    return static_cast<int>(std::clamp<qlonglong>(number, min, max));
}

SpinEdit::SpinEdit(int min, int max, int step, int value, QWidget* parent)
    : QSpinBox(parent)
{
    // The range comes before the value: setValue() would cut 500 to 99, the default maximum.
    setRange(min, max);
    setSingleStep(step);
    setValue(value);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    setAccelerated(true);
}

void SpinEdit::commit()
{
    const int value = spinValueFromText(lineEdit()->text(), minimum(), maximum());
    setValue(value);
    // setValue leaves a text alone when the value did not change ("0012" for 12).
    lineEdit()->setText(textFromValue(value));
}

QValidator::State SpinEdit::validate(QString& text, int&) const
{
    for (const QChar c : text)
        if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('+') && c != QLatin1Char(' '))
            return QValidator::Invalid;
    bool ok = false;
    const qlonglong number = text.trimmed().toLongLong(&ok);
    if (ok && number >= minimum() && number <= maximum())
        return QValidator::Acceptable;
    // Not Invalid, which would block typing: from 10 to 99, a "5" must pass on the way to "50".
    return QValidator::Intermediate;
}

void SpinEdit::fixup(QString& text) const
{
    text = textFromValue(spinValueFromText(text, minimum(), maximum()));
}

int SpinEdit::valueFromText(const QString& text) const
{
    return spinValueFromText(text, minimum(), maximum());
}

} // namespace lumigal::app
