// SPDX-License-Identifier: MIT
#pragma once

#include <QGroupBox>

namespace lumigal::dialogs {

/// A group box whose caption sits in the frame's top line, as the dialogs' pixel layout
/// expects: controls placed right under the caption then stand inside the frame, where a
/// style that puts the caption above the frame would draw its line through them.
class InlineTitleGroupBox : public QGroupBox {
    Q_OBJECT
public:
    InlineTitleGroupBox(const QString& title, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumigal::dialogs
