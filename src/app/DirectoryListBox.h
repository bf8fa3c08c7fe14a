// SPDX-License-Identifier: MIT
#pragma once

#include <QListWidget>
#include <QString>

namespace lumigal::app {

/// The image directory chooser: the directory's path from "/" down, one component per line,
/// followed by its subdirectories, indented below it. Double-click or Enter on a line makes
/// that directory the list's directory and the process's current directory.
class DirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int LineHeight = 16;

    /// Starts at the process's current directory, which it does not change.
    explicit DirectoryListBox(QWidget* parent = nullptr);

    /// An absolute, lexically normal path without a trailing "/" (except "/").
    QString directory() const { return m_directory; }

    /// Makes dir (relative to the list's directory if relative) the current directory and
    /// shows it. Throws lumigal::IoError when it cannot be entered; then nothing changes.
    void setDirectory(const QString& dir);

    /// Reads the directory tree from the disk again.
    void refresh();

    /// The path a line stands for.
    static QString pathOf(const QListWidgetItem* item);

signals:
    /// After the list moved to another directory (also when set to the one it shows).
    void directoryChanged(const QString& dir);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enterItem(const QListWidgetItem* item);

    QString m_directory;
};

} // namespace lumigal::app
