// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/run/CreateGallery.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace lumigal::app {

/// What makes a gallery: createGallery, or a stand-in that a test slows down.
using GalleryMaker = std::function<GalleryResult(const GalleryOptions&, const GalleryCallbacks&, FileSearch&)>;

/// One "Create file" run on a thread of its own, so that the window stays responsive and can
/// cancel it. The core's callbacks run on that thread and only emit signals, which reach the
/// window's thread queued; nothing here touches a widget. The search object belongs to the
/// run until it ends.
class GalleryRun : public QObject {
    Q_OBJECT
public:
    GalleryRun(GalleryOptions options, FileSearch& search, GalleryMaker maker, QObject* parent = nullptr);
    /// Cancels a run still going and waits for its thread to end.
    ~GalleryRun() override;
    GalleryRun(const GalleryRun&) = delete;
    GalleryRun& operator=(const GalleryRun&) = delete;

    /// Starts the thread; once only. When none can be started, runs on the caller's thread
    /// and returns once finished() was emitted.
    void start();
    /// Asks the run to stop at its next safe point (see GalleryCallbacks::Cancelled); from any
    /// thread, at any time, also after the end.
    void cancel();
    /// True once cancel() was called.
    bool cancelRequested() const { return m_cancelRequested.load(); }
    /// After finished(): what the run made. Rethrows its failure, CancelledError after a cancel.
    GalleryResult result();

signals:
    /// The number of images found.
    void countKnown(qint64 total);
    /// Thumbnails made or kept so far; at most every few hundredths of a second, and the last.
    void thumbnailMade(qint64 done, qint64 total);
    /// Image cells written so far; at most every few hundredths of a second, and the last.
    void imageWritten(qint64 written, qint64 total);
    /// A page is complete and in place, named by its absolute path.
    void pageWritten(const QString& page);
    /// The run has ended, however; every signal above was emitted before it.
    void finished();

private:
    void work();

    const GalleryOptions m_options;
    FileSearch& m_search;
    GalleryMaker m_maker;
    std::atomic<bool> m_cancelRequested = false;
    std::thread m_thread;
    // Written by the run's thread before finished(), read after it.
    GalleryResult m_result;
    std::exception_ptr m_failure;
};

} // namespace lumigal::app
