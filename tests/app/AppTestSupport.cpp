// SPDX-License-Identifier: MIT
#include "AppTestSupport.h"

#include "ScratchDir.h"

#include "common/PathRules.h"
#include "dialogs/QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace lumigal::app::test {

void writeFile(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too, and qFatal ends the whole test program, not just the
    // current test. A failed mkpath also surfaces here, as a file that cannot be opened.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(path));
}

// A file that cannot be opened gives an empty list, the same as an empty file.
QStringList fileLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll())
                            .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            .split(QLatin1Char('\n'));
    // Splitting "a\nb\n" gives "a", "b" and "", so the empty piece after the final line end is
    // dropped. Only one goes: "a\n\n" still yields "a" and "".
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString currentDir()
{
    return dialogs::fromNative(paths::currentDirectory());
}

struct WindowScratch::Folder {
    lumigal::test::ScratchDir Dir;
};

WindowScratch::WindowScratch()
    : m_folder(std::make_unique<Folder>())
{
}

// Defaulted here because unique_ptr can delete Folder only where the type is complete.
WindowScratch::~WindowScratch() = default;

QString WindowScratch::root() const
{
    return dialogs::fromNative(m_folder->Dir.root());
}

QString WindowScratch::path(const QString& relative) const
{
    return QDir(root()).filePath(relative);
}

QString WindowScratch::makeDir(const QString& relative, const QStringList& files) const
{
    const QString dir = path(relative);
    QDir().mkpath(dir);
    for (const QString& file : files)
        writeFile(QDir(dir).filePath(file), "image bytes");
    return QDir::cleanPath(dir);
}

QString WindowScratch::enter(const QString& relative) const
{
    const QString dir = relative.isEmpty() ? root() : makeDir(relative);
    QDir::setCurrent(dir);
    // Read back from the process, so the result compares equal to a later currentDir().
    return currentDir();
}

int runAppTest(QObject& test, int argc, char** argv)
{
    // Declared before app, so the directory outlives the application object.
    QTemporaryDir configHome;
    if (!configHome.isValid())
        qFatal("no temporary directory");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(configHome.path() + QStringLiteral("/state")));
    // A platform already chosen in the environment wins. This must precede the construction of
    // app, which loads the platform plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    return QTest::qExec(&test, argc, argv);
}

} // namespace lumigal::app::test
