#pragma once

#include <QListWidget>
#include <QString>

namespace lumigal::app {

/// The image directory chooser: the directory's path from "/" down, one component per line,
/// followed by its subdirectories, indented below it. Double-click or Enter on a line makes
/// that directory the list's directory and the process's current directory.
class TDirectoryListBox : public QListWidget {
    Q_OBJECT
public:
    static constexpr int LineHeight = 16;

    /// Starts at the process's current directory, which it does not change.
    explicit TDirectoryListBox(QWidget* parent = nullptr);

    /// An absolute, lexically normal path without a trailing "/" (except "/").
    QString Directory() const { return m_directory; }

    /// Makes dir (relative to the list's directory if relative) the current directory and
    /// shows it. Throws lumigal::IoError when it cannot be entered; then nothing changes.
    void SetDirectory(const QString& dir);

    /// Reads the directory tree from the disk again.
    void update();

    /// The path a line stands for.
    static QString PathOf(const QListWidgetItem* item);

signals:
    /// After the list moved to another directory (also when set to the one it shows).
    void DirectoryChanged(const QString& dir);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Enter(const QListWidgetItem* item);

    QString m_directory;
};

} // namespace lumigal::app
