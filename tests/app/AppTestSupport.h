// SPDX-License-Identifier: MIT
#pragma once

#include "ControlLookup.h"
#include "app/Application.h"
#include "dialogs/Desktop.h"
#include "settings/Settings.h"

#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace lumigal::app::test {

/// A desktop that shows nothing and records every request; file dialogs answer what
/// setNextChosenFile set.
class FakeDesktop final : public dialogs::Desktop {
public:
    struct Box {
        QString Kind; ///< "error", "info" or "question"
        QString Title;
        QString Text;
    };
    struct FileRequest {
        dialogs::FileDialogKind Kind;
        QString Title;
        QString Filter;
    };

    FakeDesktop() { dialogs::setDesktop(this); }
    ~FakeDesktop() override { dialogs::setDesktop(nullptr); }

    void showError(QWidget*, const QString& title, const QString& text) override
    {
        m_boxes.append({ QStringLiteral("error"), title, text });
    }
    dialogs::SaveFailureChoice askAfterFailedSave(QWidget*, const QString& title, const QString& text) override
    {
        m_boxes.append({ QStringLiteral("error"), title, text });
        return m_answerAfterFailedSave ? m_answerAfterFailedSave() : dialogs::SaveFailureChoice::Cancel;
    }
    bool askYesNo(QWidget*, const QString& title, const QString& text) override
    {
        m_boxes.append({ QStringLiteral("question"), title, text });
        return m_answerToQuestion;
    }
    void showInfo(QWidget*, const QString& title, const QString& text) override
    {
        m_boxes.append({ QStringLiteral("info"), title, text });
    }
    bool openUrl(const QUrl& url) override
    {
        m_openedUrls.append(url);
        return false;
    }
    QString chooseFile(
        QWidget*, dialogs::FileDialogKind kind, const QString& title, const QString& filter, const QString&) override
    {
        m_fileRequests.append({ kind, title, filter });
        return m_nextChosenFile;
    }

    /// Every message box shown, in order.
    const QList<Box>& boxes() const { return m_boxes; }
    /// Every address the program asked to open, in order.
    const QList<QUrl>& openedUrls() const { return m_openedUrls; }
    /// Every file dialog the program asked for, in order.
    const QList<FileRequest>& fileRequests() const { return m_fileRequests; }
    /// What the next file dialogs hand back; empty (cancelled) at first.
    void setNextChosenFile(const QString& file) { m_nextChosenFile = file; }
    /// The answer to the box after a failed save on closing; Cancel when empty.
    void setAnswerAfterFailedSave(std::function<dialogs::SaveFailureChoice()> answer)
    {
        m_answerAfterFailedSave = std::move(answer);
    }

    /// The answer to every Yes/No question; No at first.
    void setAnswerToQuestion(bool yes) { m_answerToQuestion = yes; }

private:
    QList<Box> m_boxes;
    QList<QUrl> m_openedUrls;
    QList<FileRequest> m_fileRequests;
    QString m_nextChosenFile;
    std::function<dialogs::SaveFailureChoice()> m_answerAfterFailedSave;
    bool m_answerToQuestion = false;
};

/// A scratch folder for one window test, with the settings file's place config/Lumigal.Ini
/// below it. The process's current directory is restored when it goes.
class WindowScratch {
public:
    WindowScratch();
    ~WindowScratch();
    WindowScratch(const WindowScratch&) = delete;
    WindowScratch& operator=(const WindowScratch&) = delete;

    /// The folder's absolute path.
    QString root() const;
    /// root() + "/" + relative.
    QString path(const QString& relative) const;
    /// Where the window's settings file goes: config/Lumigal.Ini below the root.
    QString settings() const { return path(QStringLiteral("config/Lumigal.Ini")); }
    /// Creates a folder below the root holding the given files; returns its clean path.
    QString makeDir(const QString& relative, const QStringList& files = {}) const;
    /// Creates a folder below the root (the root itself for an empty relative) and makes it
    /// the current directory; returns it as the window's directory list shows it.
    QString enter(const QString& relative = {}) const;

private:
    // The core tests' scratch folder, kept out of this header: its namespace lumigal::test would
    // make test:: ambiguous in the window tests, which use namespace lumigal and lumigal::app.
    struct Folder;
    std::unique_ptr<Folder> m_folder;
};

/// Writes text into path (creating its directory); fails the test when it cannot.
void writeFile(const QString& path, const QByteArray& text);

/// Every line of the file at path, whatever its line ends.
QStringList fileLines(const QString& path);

/// The process's current directory, as the window's directory list would show it.
QString currentDir();

/// Runs the test object with the application object of the program. XDG_CONFIG_HOME points
/// at a fresh temporary directory first, so no test ever reads or writes the user's settings.
int runAppTest(QObject& test, int argc, char** argv);

} // namespace lumigal::app::test

namespace QTest {
/// The ten entries in a failure message, "|"-separated.
template <> inline char* toString(const lumigal::DirHistory& history)
{
    QStringList entries;
    for (const std::string& entry : history)
        entries << QString::fromStdString(entry);
    return qstrdup(entries.join(QLatin1Char('|')).toUtf8().constData());
}
} // namespace QTest

/// main() for a window test class.
#define LUMIGAL_APP_TEST_MAIN(TestClass)                                                                               \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        TestClass test;                                                                                                \
        return lumigal::app::test::runAppTest(test, argc, argv);                                                       \
    }
