// SPDX-License-Identifier: MIT
#include "app/DriveComboBox.h"

#include "app/Application.h"
#include "app/DirectoryListBox.h"
#include "common/PathRules.h"
#include "dialogs/QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStorageInfo>

#include <algorithm>

namespace lumigal::app {
namespace {

// Fills a combo box with places and mounted roots and keeps it in step with the directory list.
// updateRoots collects the mounted volumes, browsableRoots filters and sorts them, and
// driveBoxEntries puts the home and pictures folders in front. Control runs both ways: a choice by
// the user calls setDirectory on the list, and the list's directoryChanged signal makes the box
// select the longest entry that holds the new directory. The filtering functions take canBrowse as
// a parameter, so they need no real mounts.
bool isPseudoFileSystem(const QByteArray& type)
{
    static const QList<QByteArray> pseudo
        = { "proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2", "mqueue", "debugfs", "tracefs", "securityfs",
              "pstore", "bpf", "configfs", "fusectl", "hugetlbfs", "autofs", "binfmt_misc", "efivarfs", "nsfs", "ramfs",
              "rpc_pipefs", "selinuxfs", "squashfs", "fuse.gvfsd-fuse", "fuse.portal" };
    return pseudo.contains(type);
}

bool isSystemTree(const QString& root)
{
    for (const char* tree : { "/proc", "/sys", "/dev", "/run", "/snap", "/boot" }) {
        const QString prefix = QLatin1String(tree);
        // The added slash keeps a name that merely begins alike, such as /devices, from counting
        // as part of /dev.
        if (root == prefix || root.startsWith(prefix + QLatin1Char('/')))
            return !root.startsWith(QLatin1String("/run/media/"));
    }
    return false;
}

bool userCanBrowse(const QString& root)
{
    const QFileInfo info(root);
    // For a directory, the execute permission is the right to enter it, which chdir needs besides
    // the right to read its names.
    return info.isDir() && info.isReadable() && info.isExecutable();
}

} // namespace

QStringList browsableRoots(const QList<MountedVolume>& volumes, const std::function<bool(const QString&)>& canBrowse)
{
    QStringList others;
    for (const MountedVolume& volume : volumes) {
        const QString root = volume.Root;
        // The root "/" is skipped here because it is added below in any case. The tests on plain
        // strings come before canBrowse, which may have to ask the disk, and the last test drops a
        // second mount on the same root.
        if (root.isEmpty() || root == QLatin1String("/") || isPseudoFileSystem(volume.FileSystemType)
            || isSystemTree(root) || !canBrowse(root) || others.contains(root))
            continue;
        others << root;
    }
    std::sort(others.begin(), others.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // Added after sorting, so "/" is first whatever the others are called.
    others.prepend(QStringLiteral("/"));
    return others;
}

QStringList driveBoxEntries(
    const QStringList& places, const QStringList& roots, const std::function<bool(const QString&)>& canBrowse)
{
    QStringList entries;
    for (const QString& place : places) {
        const QString clean = QDir::cleanPath(place);
        // An empty place is how picturesFolder reports that it has none. Comparing the cleaned
        // path makes "/home/user/" and "/home/user" one entry.
        if (!place.isEmpty() && QDir::isAbsolutePath(clean) && !entries.contains(clean) && canBrowse(clean))
            entries << clean;
    }
    for (const QString& root : roots)
        if (!entries.contains(root))
            entries << root;
    return entries;
}

QString picturesFolder()
{
    // The file the desktop's folder tool writes; Qt reads the same file, but only from the
    // config folder it knew at start-up, and a test sets it later.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset variable reads as an empty string, which is not absolute, so unset and relative
    // values both lead to the default.
    if (!QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The anchor at the start keeps commented-out lines from matching. The first line that
        // matches decides, even if its value turns out unusable.
        static const QRegularExpression line(QStringLiteral("^\\s*XDG_PICTURES_DIR\\s*=\\s*\"(.*)\"\\s*$"));
        while (!file.atEnd()) {
            const QRegularExpressionMatch match = line.match(QString::fromUtf8(file.readLine()).trimmed());
            if (!match.hasMatch())
                continue;
            QString value = match.captured(1);
            if (value.startsWith(QLatin1String("$HOME")))
                value.replace(0, 5, QDir::homePath());
            // "$HOME/" alone (the folder switched off) names the home folder, listed already.
            return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : QString();
        }
    }
    // Reached when the file cannot be opened or has no such line.
    return QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
}

QString rootOf(const QString& dir, const QStringList& roots)
{
    QString best = QStringLiteral("/");
    for (const QString& root : roots) {
        const bool holds = dir == root || paths::isInsideDir(dialogs::toNative(dir), dialogs::toNative(root));
        // With "/", "/home" and "/home/user" listed, /home/user/pics gives "/home/user", whatever
        // the order of the roots.
        if (holds && root.size() > best.size())
            best = root;
    }
    return best;
}

DriveComboBox::DriveComboBox(DirectoryListBox* directoryList, QWidget* parent)
    : QComboBox(parent)
    , m_directoryList(directoryList)
{
    updateRoots();
    // The activated signal comes from a user's choice alone, so setCurrentIndex in showRootOf
    // cannot switch the directory in turn.
    connect(this, &QComboBox::activated, this, &DriveComboBox::onRootChosen);
    connect(m_directoryList, &DirectoryListBox::directoryChanged, this, &DriveComboBox::showRootOf);
}

void DriveComboBox::updateRoots()
{
    QList<MountedVolume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        if (storage.isValid() && storage.isReady())
            volumes.append({ storage.rootPath(), storage.fileSystemType() });
    // Clearing and refilling move the current index several times; listeners are spared these
    // passing values until the function ends.
    const QSignalBlocker blocker(this);
    clear();
    addItems(
        driveBoxEntries({ QDir::homePath(), picturesFolder() }, browsableRoots(volumes, userCanBrowse), userCanBrowse));
    showRootOf(m_directoryList->directory());
}

void DriveComboBox::showPopup()
{
    // A medium may have been mounted since the last look.
    updateRoots();
    QComboBox::showPopup();
}

void DriveComboBox::showRootOf(const QString& dir)
{
    QStringList roots;
    for (int i = 0; i < count(); ++i)
        roots << itemText(i);
    const QSignalBlocker blocker(this);
    // findText gives -1 if the root is not an entry; the first entry is then selected instead of
    // none.
    setCurrentIndex(std::max(0, findText(rootOf(dir, roots))));
}

void DriveComboBox::onRootChosen(int index)
{
    const QString root = itemText(index);
    runGuarded([&] { m_directoryList->setDirectory(root); });
    // After a failure the box returns to the root of the directory the list still shows.
    showRootOf(m_directoryList->directory());
}

} // namespace lumigal::app
