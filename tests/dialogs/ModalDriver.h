// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QtTest>

#include <functional>

/// Runs `action` on the modal dialog as soon as its exec() has shown it, so a test that opens
/// a modal dialog never waits for a user. A dialog the action leaves open is cancelled (and
/// the test fails), so a broken test cannot hang.
template <class Dialog = QDialog> void WhenModalShows(std::function<void(Dialog&)> action, int attemptsLeft = 100)
{
    QTimer::singleShot(0, [action = std::move(action), attemptsLeft]() mutable {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            if (attemptsLeft > 0)
                WhenModalShows<Dialog>(std::move(action), attemptsLeft - 1);
            else
                QTest::qFail("no modal dialog of the expected kind appeared", __FILE__, __LINE__);
            return;
        }
        action(*dialog);
        if (dialog->isVisible()) {
            QTest::qFail("the test left the modal dialog open", __FILE__, __LINE__);
            dialog->reject();
        }
    });
}
