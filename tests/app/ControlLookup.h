// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QTest>
#include <QWidget>

namespace lumigal::app::test {

/// The child of `parent` (at any depth) with the given objectName and kind. A missing control
/// fails the test with its name and stops the test program, since every use of the pointer
/// that follows would crash less clearly.
template <class T> T* control(const QWidget* parent, const char* objectName)
{
    T* const found = parent->findChild<T*>(QLatin1String(objectName));
    if (!found) {
        const QByteArray message = QByteArray("no control named \"") + objectName + "\" of the expected kind in "
            + parent->metaObject()->className();
        QTest::qFail(message.constData(), __FILE__, __LINE__);
        qFatal("%s", message.constData());
    }
    return found;
}

/// The same for a parent held by reference.
template <class T> T* control(const QWidget& parent, const char* objectName)
{
    return control<T>(&parent, objectName);
}

} // namespace lumigal::app::test
