// SPDX-License-Identifier: MIT
// Closing the window when its settings cannot be saved, and at the end of a desktop session.
#include "AppTestSupport.h"

#include "app/MainWindow.h"

#include <QFile>

using namespace lumigal;
using namespace lumigal::app;
using dialogs::SaveFailureChoice;

// Closes the window while its settings file cannot be written, and checks which questions come up,
// whether the window goes and what is left on disk. BlockedSettings makes each save fail until its
// blocker is gone, and the fake desktop answers the failure question from a function the test
// supplies. The session tests call commitSettingsForSession instead, after which no box may
// appear.
Q_DECLARE_METATYPE(SaveFailureChoice)
Q_DECLARE_METATYPE(QList<SaveFailureChoice>)

namespace {

/// A settings file whose folder is blocked by a plain file, so that every save fails until the
/// blocker is removed.
struct BlockedSettings {
    test::WindowScratch Scratch;
    QString Blocker = Scratch.path(QStringLiteral("blocked"));
    // A path below Blocker, which is a plain file, so the folder it needs cannot be made. The
    // members build on one another and must keep this order.
    QString Settings = Blocker + QStringLiteral("/Lumigal.Ini");
    BlockedSettings()
    {
        Scratch.enter();
        test::writeFile(Blocker, "a file where the settings folder should be");
    }
};

} // namespace

class MainWindowCloseTest : public QObject {
    Q_OBJECT
private slots:
    // The answers are given in turn, one for each failed save; fixBeforeRetry removes the cause
    // before a retry, and the last two columns say how it must end.
    void aFailedSaveAsksWhatToDo_data()
    {
        QTest::addColumn<QList<SaveFailureChoice>>("answers");
        QTest::addColumn<bool>("fixBeforeRetry");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("saved");
        QTest::newRow("cancel keeps the window open") << QList { SaveFailureChoice::Cancel } << false << false << false;
        QTest::newRow("close without saving closes and writes nothing")
            << QList { SaveFailureChoice::CloseWithoutSaving } << false << true << false;
        QTest::newRow("retry after the cause is gone saves and closes")
            << QList { SaveFailureChoice::Retry } << true << true << true;
        QTest::newRow("retry while the cause stays asks again")
            << QList { SaveFailureChoice::Retry, SaveFailureChoice::Retry, SaveFailureChoice::CloseWithoutSaving }
            << false << true << false;
    }

    void aFailedSaveAsksWhatToDo()
    {
        QFETCH(QList<SaveFailureChoice>, answers);
        QFETCH(bool, fixBeforeRetry);
        QFETCH(bool, closes);
        QFETCH(bool, saved);
        test::FakeDesktop desktop;
        BlockedSettings place;
        qsizetype asked = 0;
        desktop.setAnswerAfterFailedSave([&] {
            // Counts the questions as it answers them, so the test can check below that each
            // answer was used and no further question came.
            const SaveFailureChoice answer = answers.at(asked++);
            // The blocker goes before the answer is returned, so the retry that follows already
            // finds the way free.
            if (answer == SaveFailureChoice::Retry && fixBeforeRetry)
                QFile::remove(place.Blocker);
            return answer;
        });
        MainWindow form(place.Settings);
        form.show();

        // Retry, retry, close gives three failed saves and three boxes, and this single call to
        // close() covers them all.
        QCOMPARE(form.close(), closes);
        QCOMPARE(form.isVisible(), !closes);
        QCOMPARE(asked, answers.size());
        QCOMPARE(desktop.boxes().size(), answers.size());
        QCOMPARE(desktop.boxes()[0].Title, QStringLiteral("Lumigal -> HTML-File 1.5 free"));
        QVERIFY2(desktop.boxes()[0].Text.contains(QStringLiteral("Lumigal.Ini")), qPrintable(desktop.boxes()[0].Text));
        QCOMPARE(QFile::exists(place.Settings), saved);
    }

    void aReadOnlySettingsFileIsNeverReplaced_data()
    {
        QTest::addColumn<SaveFailureChoice>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("close without saving leaves the file as it was")
            << SaveFailureChoice::CloseWithoutSaving << true;
        QTest::newRow("cancel keeps the window open and the file as it was") << SaveFailureChoice::Cancel << false;
    }

    void aReadOnlySettingsFileIsNeverReplaced()
    {
        QFETCH(SaveFailureChoice, answer);
        QFETCH(bool, closes);
        test::FakeDesktop desktop;
        desktop.setAnswerAfterFailedSave([&] { return answer; });
        test::WindowScratch scratch;
        scratch.enter();
        const QString settings = scratch.settings();
        // The content is compared byte for byte after closing, so a rewritten file would show even
        // if its values were the same.
        test::writeFile(settings, "[Misc]\nColumn=7\n");
        // No write bit at all: read-only for the superuser too.
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        MainWindow form(settings);
        form.show();

        QCOMPARE(form.close(), closes);
        QCOMPARE(desktop.boxes().size(), 1);
        QCOMPARE(desktop.boxes()[0].Text,
            QStringLiteral("Cannot save the settings file \"%1\": it is read-only").arg(settings));
        QFile file(settings);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Misc]\nColumn=7\n"));
        // Makes the file writable again, so it can be deleted with the scratch folder on systems
        // that refuse to delete read-only files.
        QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    }

    void theEndOfASessionSavesOnceAndNeverAsks()
    {
        test::FakeDesktop desktop;
        // The save is bound to fail here, which makes the missing question meaningful.
        BlockedSettings place;
        MainWindow form(place.Settings);
        form.show();
        // The failure must pass silently, and the close() that follows must succeed without
        // asking, although this test supplies no answer.
        form.commitSettingsForSession();
        QVERIFY(form.close());
        QVERIFY(desktop.boxes().isEmpty());
    }

    void theEndOfASessionStoresTheSettings()
    {
        test::FakeDesktop desktop;
        test::WindowScratch scratch;
        scratch.enter();
        const QString settings = scratch.settings();
        MainWindow form(settings);
        form.commitSettingsForSession();
        // Reads the file back from disk, so the check covers writing and loading together against
        // what the window reports now.
        QCOMPARE(loadSettings(settings.toStdString(), "/"), form.collectSettings());
        QVERIFY(desktop.boxes().isEmpty());
    }
};

LUMIGAL_APP_TEST_MAIN(MainWindowCloseTest)
#include "MainWindowCloseTest.moc"
