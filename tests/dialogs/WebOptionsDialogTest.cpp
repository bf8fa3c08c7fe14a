// SPDX-License-Identifier: MIT
// The web options dialog: its rows, the values they hold, the rows that need the modern page.
#include "dialogs/WebOptionsDialog.h"
#include "ControlLookup.h"
#include "settings/OptionTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <algorithm>

using namespace lumigal;
using namespace lumigal::dialogs;
using lumigal::app::test::control;

namespace {

// The window's rows and two of other kinds, as later options will add them.
std::vector<WebOptionRow> rowsOfEveryKind()
{
    // The extra rows go at the end of a copy of the real ones, and the keyboard order test expects
    // them there, just before the buttons.
    std::vector<WebOptionRow> rows = webOptionRows();
    // The two member pointers lead to a field inside a nested struct. A number is expected to
    // appear as a spin box and a text as a line edit, each found under the object name given
    // first.
    rows.push_back({ "spin_size", QStringLiteral("Size"), QString(),
        &storedOption(&GalleryOptions::Thumbnails, &ThumbnailOptions::Size), true });
    rows.push_back({ "edit_folder", QStringLiteral("Folder"), QString(),
        &storedOption(&GalleryOptions::Thumbnails, &ThumbnailOptions::Folder), true });
    return rows;
}

} // namespace

// Each test builds its own dialog on the stack, so no values or enabled states pass between them.
// Some use the real rows, the others rowsOfEveryKind to reach the number and text fields of the
// thumbnails too.
class WebOptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void holdsTheLaterImageFormatsAndTheSiteOptions()
    {
        WebOptionsDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Web options"));
        QCOMPARE(control<QCheckBox>(&dialog, "cb_webp")->text(), QStringLiteral("*.WEBP"));
        QCOMPARE(control<QCheckBox>(&dialog, "cb_heic")->text(), QStringLiteral("*.HEIC"));
        QCOMPARE(control<QCheckBox>(&dialog, "cb_avif")->text(), QStringLiteral("*.AVIF"));
        QCOMPARE(control<QCheckBox>(&dialog, "cb_webp")->toolTip(), QStringLiteral("Include the *.webp files too"));
        // The label is searched for by its text, and its buddy must be the edit field, which is
        // what lets a label's shortcut key move the focus there.
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
            return label->text() == QStringLiteral("Site folder")
                && label->buddy() == control<QLineEdit>(&dialog, "edit_site");
        }));
        const auto* sort = control<QComboBox>(&dialog, "list_sort");
        QCOMPARE(sort->count(), 3);
        QCOMPARE(sort->itemText(2), QStringLiteral("Newest first"));
        QCOMPARE(control<QCheckBox>(&dialog, "cb_captions")->text(), QStringLiteral("Captions from the photos"));
        // One control for each real row. The keyboard order test lists the same 14, then the two
        // extra rows and two buttons, so a new row changes both tests.
        QCOMPARE(dialog.controls().size(), std::size_t(14));
        // Being the default button lets Enter in a field accept the dialog.
        QVERIFY(control<QPushButton>(&dialog, "OKBtn")->isDefault());

        dialog.show();
        // Saving an image does not create directories, so the path is made first. mkpath also
        // creates missing parents and succeeds when the directory is already there.
        QDir().mkpath(QStringLiteral(LUMIGAL_SCREENSHOT_DIR));
        const QString path = QStringLiteral(LUMIGAL_SCREENSHOT_DIR "/web_options_dialog.png");
        QVERIFY2(dialog.grab().save(path), qPrintable(path));
    }

    // Sends values through the controls and back: showOptions fills them, some are changed as a
    // user would, and takeOptions writes them to a second struct.
    void showsAndTakesBackEveryKindOfRow()
    {
        WebOptionsDialog dialog(nullptr, rowsOfEveryKind());
        GalleryOptions options;
        // HEIC is set and WEBP left alone, so a ticked and an unticked box are both checked.
        options.HEIC = true;
        options.Thumbnails.Size = 320;
        options.Thumbnails.Folder = "klein";
        options.Web.Sort = SortByDate;
        options.Web.SiteFolder = "../site";
        dialog.showOptions(options);
        QCOMPARE(control<QComboBox>(&dialog, "list_sort")->currentText(), QStringLiteral("By date taken"));
        QCOMPARE(control<QLineEdit>(&dialog, "edit_site")->text(), QStringLiteral("../site"));
        QVERIFY(control<QCheckBox>(&dialog, "cb_heic")->isChecked());
        QVERIFY(!control<QCheckBox>(&dialog, "cb_webp")->isChecked());
        QCOMPARE(control<QSpinBox>(&dialog, "spin_size")->value(), 320);
        QCOMPARE(control<QLineEdit>(&dialog, "edit_folder")->text(), QStringLiteral("klein"));

        control<QCheckBox>(&dialog, "cb_avif")->setChecked(true);
        // A spin box does not refuse a value beyond its range but stops at the nearest limit, so
        // 5000 is read back as 2048.
        control<QSpinBox>(&dialog, "spin_size")->setValue(5000); // clamped to the option's range
        control<QLineEdit>(&dialog, "edit_folder")->setText(QStringLiteral("mini"));
        control<QComboBox>(&dialog, "list_sort")->setCurrentIndex(2);
        control<QCheckBox>(&dialog, "cb_exif")->setChecked(true);
        // A fresh struct, so whatever differs from the defaults was written by takeOptions. HEIC
        // and the site folder were not touched after showOptions, which shows that unchanged rows
        // are carried over as well.
        GalleryOptions taken;
        dialog.takeOptions(taken);
        QVERIFY(taken.AVIF && taken.HEIC && !taken.WEBP);
        QCOMPARE(taken.Thumbnails.Size, 2048);
        QCOMPARE(taken.Thumbnails.Folder, std::string("mini"));
        QCOMPARE(taken.Web.Sort, SortNewestFirst);
        QCOMPARE(taken.Web.SiteFolder, std::string("../site"));
        QVERIFY(taken.Web.ShowExif && !taken.Web.Captions);
    }

    void rowsThatNeedTheModernPage_data()
    {
        QTest::addColumn<bool>("modern");
        QTest::newRow("the classic page disables them and keeps the formats") << false;
        QTest::newRow("the modern page enables them") << true;
    }

    void rowsThatNeedTheModernPage()
    {
        QFETCH(bool, modern);
        WebOptionsDialog dialog(nullptr, rowsOfEveryKind());
        // The dialog is never shown here. That does not matter for isEnabled, whereas isVisible
        // would be false throughout.
        dialog.setModernStyle(modern);
        // Comparing with modern checks both directions: these controls must be off for the classic
        // page and on for the modern one.
        QCOMPARE(control<QSpinBox>(&dialog, "spin_size")->isEnabled(), modern);
        QCOMPARE(control<QLineEdit>(&dialog, "edit_folder")->isEnabled(), modern);
        QCOMPARE(control<QComboBox>(&dialog, "list_sort")->isEnabled(), modern);
        QCOMPARE(control<QCheckBox>(&dialog, "cb_captions")->isEnabled(), modern);
        QCOMPARE(control<QCheckBox>(&dialog, "cb_exif")->isEnabled(), modern);
        // A site is always modern; the formats are read by both styles.
        QVERIFY(control<QLineEdit>(&dialog, "edit_site")->isEnabled());
        QVERIFY(control<QCheckBox>(&dialog, "cb_viewer")->isEnabled());
        QVERIFY(control<QCheckBox>(&dialog, "cb_webp")->isEnabled());
    }

    void keyboardOrderFollowsTheRowsThenTheButtons()
    {
        WebOptionsDialog dialog(nullptr, rowsOfEveryKind());
        QStringList order;
        // The focus chain is a ring, so the walk starts at the first row to get a list that begins
        // there.
        QWidget* widget = control<QCheckBox>(&dialog, "cb_webp");
        // 14 real rows, 2 extra rows and 2 buttons make 18 stops. The dialog is itself part of the
        // ring and is skipped too, because its parent is not the dialog.
        for (int i = 0; i < 18; ++i) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            // Skips the parts of a control (the edit inside a number box) and the labels.
            while (widget->parentWidget() != &dialog || widget->focusPolicy() == Qt::NoFocus)
                widget = widget->nextInFocusChain();
        }
        // The order is the one in which the rows are listed, so moving a row in the table moves
        // its place in the Tab order and has to be repeated here.
        QCOMPARE(order,
            QStringList({ "cb_webp", "cb_heic", "cb_avif", "edit_site", "cb_viewer", "cb_albums", "spin_large",
                "cb_hidpi", "cb_originals", "edit_language", "edit_baseurl", "list_sort", "cb_captions", "cb_exif",
                "spin_size", "edit_folder", "OKBtn", "CancelBtn" }));
    }
};

// Creates the application object before the tests run, which widgets cannot do without.
QTEST_MAIN(WebOptionsDialogTest)
#include "WebOptionsDialogTest.moc"
