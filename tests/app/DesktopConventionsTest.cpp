// SPDX-License-Identifier: MIT
// What desktop users expect of any program: Enter presses the focused button, titles read as
// given, --help and --version answer without a window.
#include "AppTestSupport.h"

#include "BuildConfig.h"

#include "app/InfoOptions.h"
#include "app/MainWindow.h"
#include "app/WindowPlacement.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QUrl>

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
        // The keypad's Enter arrives with the keypad modifier set. A handler that insisted on no
        // modifiers at all would miss it.
        QTest::newRow("Enter on the keypad presses it")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << 1;
        QTest::newRow("Space still presses it") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << 1;
        // With Ctrl the key has to be left alone, so that the combination remains free for other
        // uses.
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
        // The spy is attached before the key is sent. keyClick sends a press and a release, and an
        // expected count of exactly 1 also shows that the two do not each click the button.
        QSignalSpy clicked(view, &QPushButton::clicked);
        QTest::keyClick(view, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), clicks);
    }

    void shiftF10OpensTheDirectoryListsHistoryMenu()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.enter();
        MainWindow form(scratch.path(QStringLiteral("Lumigal.Ini")));
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* list = test::control<QListWidget>(form, "DirectoryListBox1");
        auto* menu = test::control<QMenu>(form, "PopupMenu_DirectoryListBox");
        list->setFocus();
        // F10 alone is tried first and must not open the menu. Otherwise the second check would
        // not prove that Shift matters.
        QTest::keyClick(list, Qt::Key_F10);
        QVERIFY(!menu->isVisible());
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        QVERIFY(menu->isVisible());
        // A menu's position is in screen coordinates, so it is mapped into the list's viewport.
        // The menu has to open over the list, although no mouse position is given.
        QVERIFY(list->viewport()->rect().contains(list->viewport()->mapFromGlobal(menu->pos())));
        menu->hide();
    }

    void qtsFileDialogWritesNothingIntoTheConfigFolder()
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        {
            QFileDialog dialog;
            dialog.setDirectory(QDir::tempPath());
        } // what it remembers is written as it goes
        // Both places are checked, because a missing file in the config folder would also be the
        // result of a dialog that saved nothing at all.
        QVERIFY(!QFile::exists(config + QStringLiteral("/QtProject.conf")));
        QVERIFY(QFile::exists(qtStateFolder() + QStringLiteral("/QtProject.conf")));
        // The slash at the end keeps a neighbouring folder whose name only begins like the state
        // folder from passing.
        QVERIFY(qtStateFolder().startsWith(qEnvironmentVariable("XDG_STATE_HOME") + QLatin1Char('/')));
    }

    void theWindowIsCentredByItsFrame()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.enter();
        MainWindow form(scratch.path(QStringLiteral("Lumigal.Ini")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QScreen* screen = QGuiApplication::primaryScreen();
        QVERIFY(form.frameGeometry().size() != form.size()); // else this test proves nothing
        // The window system may move the window and report its frame some time after it is shown,
        // so the comparison is repeated until it holds or times out. The size includes the frame,
        // not just the client area.
        QTRY_COMPARE(form.frameGeometry().topLeft(),
            windowPlacement(screen->geometry(), screen->availableGeometry(), form.frameGeometry().size()));
    }

    void theCommandLineNamesTheImageDirectory_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("directory");
        QTest::addColumn<QString>("error");
        QTest::newRow("no argument keeps the stored directory") << QStringList {} << QString() << QString();
        QTest::newRow("one directory opens it")
            << QStringList { QStringLiteral("Photos") } << QStringLiteral("Photos") << QString();
        QTest::newRow("a name that begins with a dash after the end of the options")
            << QStringList { QStringLiteral("--"), QStringLiteral("-pics") } << QStringLiteral("-pics") << QString();
        QTest::newRow("a lone dash is a name")
            << QStringList { QStringLiteral("-") } << QStringLiteral("-") << QString();
        // The wrong option leaves the directory empty although a name follows it. With two
        // directories the first is kept beside the error, so a caller has to look at the error
        // before using the directory.
        QTest::newRow("an unknown option is a usage error") << QStringList { QStringLiteral("--bogus"),
            QStringLiteral("Photos") } << QString() << QStringLiteral("unrecognized option '--bogus'");
        QTest::newRow("two directories are a usage error") << QStringList { QStringLiteral("a"),
            QStringLiteral("b") } << QStringLiteral("a") << QStringLiteral("only one DIRECTORY can be given");
    }

    void theCommandLineNamesTheImageDirectory()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, directory);
        QFETCH(QString, error);
        // The first entry is the program's name, as in a real argument list, so parsing begins
        // with the second.
        std::vector<std::string> storage { "lumigal" };
        for (const QString& arg : args)
            storage.push_back(arg.toStdString());
        // The pointers are collected only once the storage is complete. Adding another string
        // could move the earlier ones and leave pointers to freed text.
        std::vector<const char*> argv;
        for (const std::string& arg : storage)
            argv.push_back(arg.c_str());
        const WindowArguments parsed = parseWindowArguments(int(argv.size()), argv.data());
        // A missing directory and an empty one look the same after value_or, so the rows with an
        // empty expectation do not tell them apart.
        QCOMPARE(QString::fromStdString(parsed.Directory.value_or(std::string())), directory);
        QCOMPARE(QString::fromStdString(parsed.Error), error);
    }

    // 64 is the usual Unix status for wrong usage. The message is the parser's error text with the
    // program's name in front and a second line that points to --help.
    void aUsageErrorEndsTheProgramWithStatus64()
    {
        QCOMPARE(WindowUsageExit, 64);
        QCOMPARE(QString::fromStdString(windowUsageError("unrecognized option '--bogus'")),
            QStringLiteral("lumigal: unrecognized option '--bogus'\nTry 'lumigal --help' for more information.\n"));
    }

    void droppingAFolderOrAnImageSelectsTheFolder_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<QString>("selected");
        QTest::newRow("a folder is selected") << QStringLiteral("Trip") << QStringLiteral("Trip");
        QTest::newRow("an image selects its folder") << QStringLiteral("Trip/beach.jpg") << QStringLiteral("Trip");
        // Here start, the directory entered before the window opens, stands for an unchanged
        // selection.
        QTest::newRow("a file that is gone selects nothing")
            << QStringLiteral("Trip/gone.jpg") << QStringLiteral("start");
    }

    void droppingAFolderOrAnImageSelectsTheFolder()
    {
        QFETCH(QString, dropped);
        QFETCH(QString, selected);
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.makeDir(QStringLiteral("Trip"), { QStringLiteral("beach.jpg") });
        scratch.enter(QStringLiteral("start"));
        MainWindow form(scratch.settings());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.acceptDrops());

        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(scratch.path(dropped)) });
        QDragEnterEvent enter(QPoint(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &enter);
        // Only a drag that would change the selection may be accepted. The comparison with start
        // separates the row of the missing file from the other two.
        QCOMPARE(enter.isAccepted(), selected != QLatin1String("start"));
        // The drop is sent even if the drag was refused, so the drop handler has to ignore a
        // missing file by itself. The selected directory then stays at start, and no message box
        // may appear.
        QDropEvent drop(QPointF(200, 200), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&form, &drop);
        QCOMPARE(form.collectOptions().LastDir, scratch.path(selected).toStdString());
        QVERIFY(desktop.boxes().isEmpty());
    }

    // While no display name is set, Qt returns the application name in its place. Equal names are
    // therefore the sign that none was given.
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
        // The option and its value come before --help, so the search has to go past Qt's own
        // arguments instead of looking only at the first.
        QTest::newRow("the help") << QStringList { QStringLiteral("-style"), QStringLiteral("fusion"),
            QStringLiteral("--help") }
                                  << 0 << QString::fromUtf8(windowHelpText());
        QTest::newRow("Qt's own options open the window")
            << QStringList { QStringLiteral("-style"), QStringLiteral("fusion") } << -1 << QString();
        // After the two dashes everything is a name, so --help here would be a directory and the
        // window has to open.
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
        // The answer goes into a stream handed over by the caller, so the test can compare the
        // text exactly, down to the last line break.
        std::ostringstream out;
        const std::optional<int> answered = answerInfoOption(int(argv.size()), argv.data(), out);
        // No answer means the window is to be opened. The rows write this as -1, which keeps it
        // apart from the status 0 of an answered option.
        QCOMPARE(answered.value_or(-1), code);
        QCOMPARE(QString::fromStdString(out.str()), output);
    }
};

LUMIGAL_APP_TEST_MAIN(DesktopConventionsTest)
#include "DesktopConventionsTest.moc"
