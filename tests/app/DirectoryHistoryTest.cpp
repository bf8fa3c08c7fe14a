// SPDX-License-Identifier: MIT
// The history's own rules, without a window.
#include "app/DirectoryHistory.h"
#include "AppTestSupport.h"

#include <QTest>

#include <string>
#include <vector>

using lumigal::DirHistory;
using lumigal::app::DirectoryHistory;

namespace {

// Checks the rules of DirectoryHistory directly, with neither a window nor a settings file. The
// data-driven tests load a starting history through setEntries, apply recordDirectory or menuView,
// and compare the result with a whole expected DirHistory, so entries that must stay put are
// checked along with those that move. The two helpers here build the inputs from short lists;
// place 1 in the row names is index 0 in the history.
DirHistory historyOf(std::vector<std::string> entries)
{
    DirHistory history;
    // Fills from index 0 and leaves the places after the list as a fresh DirHistory has them, so {
    // "/b", "/a" } sets indexes 0 and 1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        history[i] = entries[i];
    return history;
}

std::vector<std::string> numberedDirs(int count, const char* stem)
{
    std::vector<std::string> dirs;
    // Numbering starts at 1, so a count of 11 with the stem "/d" gives "/d1" to "/d11", in the
    // order they will be recorded.
    for (int i = 1; i <= count; ++i)
        dirs.push_back(std::string(stem) + std::to_string(i));
    return dirs;
}

} // namespace

// addColumn and QFETCH pass row values through Qt's meta-type system, which these declarations
// make the types known to.
Q_DECLARE_METATYPE(DirHistory)
Q_DECLARE_METATYPE(std::vector<std::string>)

class DirectoryHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void recordDirectory_data()
    {
        QTest::addColumn<DirHistory>("before");
        QTest::addColumn<std::vector<std::string>>("recorded");
        QTest::addColumn<DirHistory>("after");

        QTest::newRow("a first directory goes to place 1")
            << DirHistory {} << std::vector<std::string> { "/pics" } << historyOf({ "/pics" });
        QTest::newRow("a new directory goes on top and shifts the others down")
            << historyOf({ "/b", "/a" }) << std::vector<std::string> { "/c" } << historyOf({ "/c", "/b", "/a" });
        // The eleventh call pushes "/d1" off the end, which leaves "/d11" at index 0 and "/d2" at
        // index 9.
        QTest::newRow("eleven directories leave the last ten, the first one dropped")
            << DirHistory {} << numberedDirs(11, "/d")
            << historyOf({ "/d11", "/d10", "/d9", "/d8", "/d7", "/d6", "/d5", "/d4", "/d3", "/d2" });
        QTest::newRow("a directory at place 5 stays at place 5")
            << historyOf({ "/1", "/2", "/3", "/4", "/5", "/6" }) << std::vector<std::string> { "/5" }
            << historyOf({ "/1", "/2", "/3", "/4", "/5", "/6" });
        // The second "/b" is already known, so it must not push "/a" further down to place 3.
        QTest::newRow("the same new directory twice is added once")
            << historyOf({ "/a" }) << std::vector<std::string> { "/b", "/b" } << historyOf({ "/b", "/a" });
        QTest::newRow("letter case counts")
            << historyOf({ "/Pics" }) << std::vector<std::string> { "/pics" } << historyOf({ "/pics", "/Pics" });
        // An empty place is not filled by the new entry: it moves from index 0 to 1, and "/two"
        // from 1 to 2.
        QTest::newRow("empty entries move down with the shift")
            << historyOf({ "", "/two" }) << std::vector<std::string> { "/new" } << historyOf({ "/new", "", "/two" });
    }

    void recordDirectory()
    {
        QFETCH(DirHistory, before);
        QFETCH(std::vector<std::string>, recorded);
        QFETCH(DirHistory, after);
        DirectoryHistory history;
        history.setEntries(before);
        for (const std::string& dir : recorded)
            history.recordDirectory(dir);
        QCOMPARE(history.entries(), after);
    }

    void menuView_data()
    {
        QTest::addColumn<DirHistory>("entries");
        QTest::addColumn<QString>("lastItem");

        QTest::newRow("an empty history offers no entry") << DirHistory {} << QStringLiteral("No history entry");
        QTest::newRow("a history with entries can be cleared")
            << historyOf({ "/a", "/b" }) << QStringLiteral("Clear history");
        // The first entry alone decides the caption, although "/b" at index 1 still appears among
        // the entry captions.
        QTest::newRow("an empty first entry reads as no history even with a second one")
            << historyOf({ "", "/b" }) << QStringLiteral("No history entry");
    }

    void menuView()
    {
        QFETCH(DirHistory, entries);
        QFETCH(QString, lastItem);
        DirectoryHistory history;
        history.setEntries(entries);
        const auto view = history.menuView();
        QCOMPARE(view.EntryCaptions, entries);
        QCOMPARE(QString::fromStdString(view.LastItemCaption), lastItem);
    }

    void clearEmptiesEveryEntry()
    {
        DirectoryHistory history;
        // The empty first place makes sure that clearing does not take the history for empty and
        // leave "/b" and "/c" behind.
        history.setEntries(historyOf({ "", "/b", "/c" }));
        history.clear();
        QCOMPARE(history.entries(), DirHistory {});
    }
};

// No QApplication is created, which is enough because no test here makes a widget.
QTEST_APPLESS_MAIN(DirectoryHistoryTest)
#include "DirectoryHistoryTest.moc"
