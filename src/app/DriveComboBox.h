// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QComboBox>
#include <QList>
#include <QStringList>

#include <functional>

namespace lumigal::app {

class DirectoryListBox;

/// A mounted file system as the drive box sees it.
struct MountedVolume {
    QString Root;
    QByteArray FileSystemType;
};

/// The roots a user can browse: "/" first, then the others sorted, each once. Kernel and
/// other pseudo file systems, the system's own trees (/proc, /sys, /dev, /run except
/// /run/media) and roots that canBrowse rejects are left out.
QStringList browsableRoots(const QList<MountedVolume>& volumes, const std::function<bool(const QString&)>& canBrowse);

/// The drive box's entries: the places first (the home folder, then the pictures folder), each
/// when canBrowse accepts it and not yet listed, then the roots as browsableRoots gives them; a
/// place that is also a root is listed once, among the places.
QStringList driveBoxEntries(
    const QStringList& places, const QStringList& roots, const std::function<bool(const QString&)>& canBrowse);

/// The user's pictures folder: XDG_PICTURES_DIR of the user-dirs.dirs file in the config folder
/// ($HOME expanded), else what Qt knows of it.
QString picturesFolder();

/// The root among roots that dir lies in: the longest one that is dir or a parent of it.
QString rootOf(const QString& dir, const QStringList& roots);

/// The drive box: the home and pictures folders, then the roots of the mounted file systems a
/// user can browse. Choosing one
/// switches the directory list to it; it always shows the root of the list's directory.
class DriveComboBox : public QComboBox {
    Q_OBJECT
public:
    DriveComboBox(DirectoryListBox* directoryList, QWidget* parent = nullptr);

    /// Reads the mounted file systems again.
    void updateRoots();

    void showPopup() override;

private:
    void showRootOf(const QString& dir);
    void onRootChosen(int index);

    DirectoryListBox* m_directoryList;
};

} // namespace lumigal::app
