// SPDX-License-Identifier: MIT
// Cancelling a run from its progress box, and closing the window while a run goes on.
#include "AppTestSupport.h"

#include "app/DirectoryListBox.h"
#include "app/MainWindow.h"
#include "app/RunProgress.h"
#include "app/SpinEdit.h"
#include "common/Error.h"
#include "common/RunLock.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <thread>

using namespace lumigal;
using namespace lumigal::app;
using lumigal::app::test::control;

namespace {

// Cancels a gallery run, or closes the window on it, at a moment the test controls. HeldRun wraps
// createGallery and is given to the window as its gallery maker; after the first page it posts
// whenHeld to the window's thread and waits there until the run is cancelled or letGo is set.
// RunWindow joins that run to a window and a folder. The test's action thus happens while create()
// is still busy, and the results are checked as soon as create() returns.
const QString AppTitle = QStringLiteral("Lumigal -> HTML-File 1.5 free");
// Listed in name order, so that the list can be compared directly with the sorted result of
// files().
const QStringList Images { "a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg", "f.jpg" };

/// A run that holds still after its first page until it is cancelled or let go, so that
/// whatever the test does meanwhile happens while the run is going, every time. Once it holds,
/// whenHeld runs on the window's thread.
class HeldRun {
public:
    // Must be set before a run starts, because it is called without a check and an empty
    // std::function throws.
    std::function<void()> whenHeld;
    // Atomic because the window's thread sets it while the run's thread polls it. It stays set, so
    // later runs do not hold.
    std::atomic<bool> letGo = false;

    // The returned function keeps a pointer to this object, so the HeldRun has to outlive every
    // run made with it.
    GalleryMaker maker()
    {
        return [this](const GalleryOptions& options, const GalleryCallbacks& callbacks, FileSearch& search) {
            // A copy, so that PageWritten can be replaced while the other callbacks stay as the
            // window gave them.
            GalleryCallbacks held = callbacks;
            bool first = true;
            held.PageWritten = [&](const std::string& page) {
                // The window hears of the page before the hold begins, so a cancel at that point
                // already counts one complete page.
                callbacks.PageWritten(page);
                // std::exchange returns the old value and stores false: page 1 gets true and goes
                // on to hold, later pages get false and return.
                if (!std::exchange(first, false))
                    return;
                // Queued, so the test's action runs in the event loop of the window's thread;
                // called directly, it would touch widgets from the run's thread.
                QMetaObject::invokeMethod(
                    qApp, [this] { whenHeld(); }, Qt::QueuedConnection);
                while (!letGo && !callbacks.Cancelled())
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            };
            // The hold lambda refers to locals of this function, which stay alive because
            // createGallery returns before they go.
            return createGallery(options, held, search);
        };
    }
};

/// A window on a folder of six images, one page each, whose progress box shows at once.
struct RunWindow {
    test::FakeDesktop desktop;
    test::WindowScratch scratch;
    QString dir = scratch.makeDir(QStringLiteral("pics"), Images);
    HeldRun run;
    // Declared last, so it is destroyed first, while the maker's HeldRun and the scratch folder
    // still exist.
    MainWindow form { scratch.settings() };

    RunWindow()
    {
        control<DirectoryListBox>(form, "DirectoryListBox1")->setDirectory(dir);
        control<QCheckBox>(form, "check_ImagesPerFile")->setChecked(true);
        control<SpinEdit>(form, "RxSpin_ImagesPerFile")->setValue(1);
        form.setProgressDelay(0);
        form.setGalleryMaker(run.maker());
        form.show();
    }

    RunProgress* progress() const { return form.findChild<RunProgress*>(); }
    void create() { QTest::mouseClick(control<QPushButton>(form, "b_datei_erstellen"), Qt::LeftButton); }
    // Reads the tool tip, which carries the whole message with its path.
    QString status() const { return control<QLabel>(form, "label_status")->toolTip(); }
    /// Everything in the image folder, hidden files too.
    QStringList files() const
    {
        // Hidden files are listed too, so anything a cancelled run left behind would make the
        // comparison fail.
        return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    /// True when no run holds the folder's lock.
    bool unlocked() const
    {
        try {
            // Tries to take the lock with a wait of 0 ms, so a lock that is held shows at once as
            // an Error.
            const RunLock lock(dir.toStdString(), "pics", std::chrono::milliseconds(0));
            return true;
        } catch (const Error&) {
            return false;
        }
    }
};

} // namespace

class MainWindowCancelTest : public QObject {
    Q_OBJECT
private slots:
    void cancellingKeepsTheCompletePages_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("the Cancel button cancels") << QStringLiteral("button");
        QTest::newRow("Escape cancels") << QStringLiteral("escape");
        QTest::newRow("the box's close button cancels") << QStringLiteral("close");
    }

    void cancellingKeepsTheCompletePages()
    {
        QFETCH(QString, how);
        RunWindow window;
        bool boxShown = false;
        window.run.whenHeld = [&] {
            RunProgress* box = window.progress();
            // Noted here and checked after the run, because a QVERIFY inside the lambda would
            // leave the lambda and not the test.
            boxShown = box && box->isVisible();
            if (!box)
                return;
            if (how == QLatin1String("button"))
                QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
            else if (how == QLatin1String("escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QVERIFY(!box->close());
        };

        window.create();

        QVERIFY(boxShown);
        QVERIFY2(window.desktop.boxes().isEmpty(), "a cancel is no error");
        // Page 1 was complete when the run was held, so it stays; nothing of pages 2 to 6 may be
        // there.
        QCOMPARE(window.files(), Images + QStringList { QStringLiteral("images.html") });
        QVERIFY(window.unlocked());
        QCOMPARE(window.status(),
            QStringLiteral("The run was cancelled after 1 complete page, the first %1/images.html").arg(window.dir));
        QCOMPARE(QString::fromStdString(window.form.lastPage()), window.dir + QStringLiteral("/images.html"));
        QVERIFY(window.form.isVisible());
        QVERIFY2(!window.progress(), "the box goes with the run");

        // The next run writes every page.
        window.run.whenHeld = [] {};
        // Set before the press, so the hold ends at its first check. whenHeld is an empty lambda
        // by now, as the earlier one would cancel this run too.
        window.run.letGo = true;
        window.create();
        QCOMPARE(window.status(),
            QStringLiteral("Wrote 6 pages with 6 images in %1, the first images.html").arg(window.dir));
    }

    void closingDuringARunAsks_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes cancels the run and closes the window") << true;
        QTest::newRow("No lets the run finish and keeps the window") << false;
    }

    void closingDuringARunAsks()
    {
        QFETCH(bool, yes);
        RunWindow window;
        window.desktop.setAnswerToQuestion(yes);
        bool closed = true;
        window.run.whenHeld = [&] {
            closed = window.form.close();
            // On No the run is let go and finishes. On Yes letGo stays false, so nothing but a
            // real cancel can end the hold.
            window.run.letGo = !yes;
        };

        window.create();

        QVERIFY2(!closed, "the window waits for the run to stop");
        QCOMPARE(window.desktop.boxes().size(), 1);
        QCOMPARE(window.desktop.boxes()[0].Kind, QStringLiteral("question"));
        QCOMPARE(window.desktop.boxes()[0].Title, AppTitle);
        QCOMPARE(window.desktop.boxes()[0].Text, QStringLiteral("A gallery is being made. Cancel it and close?"));
        QVERIFY(window.unlocked());
        if (yes) {
            QCOMPARE(window.files(), Images + QStringList { QStringLiteral("images.html") });
            // The window closes some time after the run has stopped, so this keeps handling events
            // until it does.
            QTRY_VERIFY(!window.form.isVisible());
            QVERIFY(QFile::exists(window.scratch.settings()));
        } else {
            // Six images and six pages make 12 files.
            QCOMPARE(window.files().size(), Images.size() + 6);
            QCOMPARE(window.status(),
                QStringLiteral("Wrote 6 pages with 6 images in %1, the first images.html").arg(window.dir));
            // Gives a close that was put off by mistake the chance to happen before the window is
            // checked.
            QTest::qWait(0);
            QVERIFY(window.form.isVisible());
        }
    }

    void theWindowTakesNoInputWhileTheBoxShows()
    {
        RunWindow window;
        auto* paging = control<QCheckBox>(window.form, "check_ImagesPerFile");
        window.run.whenHeld = [&] {
            // RunWindow has ticked this box. If the click got through during the run, the box
            // would be cleared.
            QTest::mouseClick(paging, Qt::LeftButton);
            window.run.letGo = true;
        };
        window.create();
        QVERIFY(paging->isChecked());
        // The same click must work after the run, which proves that the first one was blocked and
        // did not simply miss.
        QTest::mouseClick(paging, Qt::LeftButton);
        QVERIFY(!paging->isChecked());
    }
};

LUMIGAL_APP_TEST_MAIN(MainWindowCancelTest)
#include "MainWindowCancelTest.moc"
