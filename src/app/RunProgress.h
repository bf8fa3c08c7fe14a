// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

namespace lumigal::app {

/// The modal progress box of a long "Create file" run, made for one run. It appears only once
/// the run has lasted longer than the delay, counts the images written, and cannot be closed
/// or cancelled: the run has no safe point to stop at, and the window takes no input until it
/// ends.
class RunProgress : public QProgressDialog {
    Q_OBJECT
public:
    static constexpr int DefaultDelayMs = 500;

    explicit RunProgress(QWidget* parent, int delayMs = DefaultDelayMs);

    /// At the start of a run.
    void start();
    /// After each image cell: shows the box once the delay has passed and then updates it at
    /// most every few hundredths of a second (each update lets the windows repaint).
    /// step names what is counted: the images written, or the thumbnails made before them.
    void imageWritten(qint64 written, qint64 total, const QString& step = QStringLiteral("Images written"));
    /// At the end of a run, however it ended.
    void finish();

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override { }

private:
    int m_delayMs;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceUpdate;
};

} // namespace lumigal::app
