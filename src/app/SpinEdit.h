// SPDX-License-Identifier: MIT
#pragma once

#include <QSpinBox>

namespace lumigal::app {

/// The whole number a typed text stands for in a spin box with the range min to max: a text
/// that is no number counts as min, a number outside the range is moved to the nearer bound.
int spinValueFromText(const QString& text, int min, int max);

/// A spin box for a number option: right-aligned, with range and step. Any text of digits,
/// signs and blanks may be typed; when the box loses the focus (or commit() is called) the text
/// becomes spinValueFromText() of it.
class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    SpinEdit(int min, int max, int step, int value, QWidget* parent = nullptr);

    /// Turns the typed text into the value now, as leaving the box does.
    void commit();

protected:
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& text) const override;
    int valueFromText(const QString& text) const override;
};

} // namespace lumigal::app
