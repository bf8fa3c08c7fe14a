// SPDX-License-Identifier: MIT
#pragma once

#include <QElapsedTimer>
#include <QProgressDialog>

class QPushButton;

namespace lumigal::app {

/// The progress box of a long "Create file" run (modal unless its owner says otherwise), made
/// for one run. It appears only once the run has lasted longer than the delay and counts the
/// images written. "Cancel", Escape and its title bar's close button all emit canceled() once;
/// the box then stays until the run has stopped (finish()), saying that it is stopping.
class RunProgress : public QProgressDialog {
    Q_OBJECT
public:
    static constexpr int DefaultDelayMs = 500;

    explicit RunProgress(QWidget* parent, int delayMs = DefaultDelayMs);

    /// At the start of a run.
    void start();
    /// After each image cell: shows the box once the delay has passed and then updates it at
    /// most every few hundredths of a second.
    /// step names what is counted: the images written, or the thumbnails made before them.
    void imageWritten(qint64 written, qint64 total, const QString& step = QStringLiteral("Images written"));
    /// The same for the thumbnails made before the pages.
    void thumbnailMade(qint64 done, qint64 total);
    /// At the end of a run, however it ended.
    void finish();

protected:
    void closeEvent(QCloseEvent* event) override;

public slots:
    /// Escape: asks to cancel; the box stays until the run has stopped.
    void reject() override;

private:
    void onCancelRequested();

    int m_delayMs;
    QPushButton* m_cancelButton = nullptr;
    bool m_cancelRequested = false;
    QElapsedTimer m_sinceStart;
    QElapsedTimer m_sinceUpdate;
};

} // namespace lumigal::app
