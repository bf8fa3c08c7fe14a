// SPDX-License-Identifier: MIT
// What desktop users expect of any program: Enter presses the focused button, titles read as
// given, --help and --version answer without a window.
#include "AppTestSupport.h"

#include "BuildConfig.h"

#include "app/InfoOptions.h"
#include "app/MainWindow.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>

#include <sstream>
#include <vector>

using namespace lumigal;
using namespace lumigal::app;

class DesktopConventionsTest : public QObject {
    Q_OBJECT
private slots:
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Return presses it") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Enter on the keypad presses it")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Space still presses it") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        QTest::newRow("Ctrl+Return does not") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
    }

    void enterPressesTheFocusedButton()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, clicks);
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.enter();
        MainWindow form(scratch.path(QStringLiteral("Lumigal.Ini")));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* view = test::control<QPushButton>(form, "b_datei_anzeigen");
        view->setFocus();
        QSignalSpy clicked(view, &QPushButton::clicked);
        QTest::keyClick(view, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), clicks);
    }

    void theApplicationSetsNoDisplayName()
    {
        // A display name would be appended by the platform to every window, dialog and message
        // box title ("Info — Lumigal ...").
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }

    void helpAndVersionAnswerWithoutAWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("output");
        QTest::newRow("the version") << QStringList { QStringLiteral("--version") } << 0
                                     << QStringLiteral("lumigal %1\n").arg(QLatin1String(config::Version));
        QTest::newRow("the help") << QStringList { QStringLiteral("-style"), QStringLiteral("fusion"),
            QStringLiteral("--help") }
                                  << 0 << QString::fromUtf8(windowHelpText());
        QTest::newRow("Qt's own options open the window")
            << QStringList { QStringLiteral("-style"), QStringLiteral("fusion") } << -1 << QString();
        QTest::newRow("a help after the end of the options is no option")
            << QStringList { QStringLiteral("--"), QStringLiteral("--help") } << -1 << QString();
    }

    void helpAndVersionAnswerWithoutAWindow()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, output);
        std::vector<std::string> storage { "lumigal" };
        for (const QString& arg : args)
            storage.push_back(arg.toStdString());
        std::vector<const char*> argv;
        for (const std::string& arg : storage)
            argv.push_back(arg.c_str());
        std::ostringstream out;
        const std::optional<int> answered = answerInfoOption(int(argv.size()), argv.data(), out);
        QCOMPARE(answered.value_or(-1), code);
        QCOMPARE(QString::fromStdString(out.str()), output);
    }
};

LUMIGAL_APP_TEST_MAIN(DesktopConventionsTest)
#include "DesktopConventionsTest.moc"
