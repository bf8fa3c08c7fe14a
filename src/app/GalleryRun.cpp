// SPDX-License-Identifier: MIT
#include "app/GalleryRun.h"

#include "common/PathRules.h"
#include "common/WorkerThreads.h"
#include "dialogs/QtText.h"

#include <chrono>
#include <optional>
#include <utility>

namespace lumigal::app {
namespace {

// Counting every image would flood the window's queue on a large folder; the eye needs far
// fewer updates.
class Throttle {
public:
    bool due(std::int64_t done, std::int64_t total)
    {
        const auto now = std::chrono::steady_clock::now();
        if (done < total && m_last && now - *m_last < Interval)
            return false;
        m_last = now;
        return true;
    }

private:
    static constexpr std::chrono::milliseconds Interval { 40 };
    std::optional<std::chrono::steady_clock::time_point> m_last;
};

} // namespace

GalleryRun::GalleryRun(GalleryOptions options, FileSearch& search, GalleryMaker maker, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_search(search)
    , m_maker(maker ? std::move(maker)
                    : GalleryMaker([](const GalleryOptions& o, const GalleryCallbacks& c, FileSearch& s) {
                          return createGallery(o, c, s);
                      }))
{
}

GalleryRun::~GalleryRun()
{
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void GalleryRun::start()
{
    m_thread = startThread([this] { work(); });
    // Without a thread to be had, the run goes on here: the window waits for it as for a run
    // that ends at once, and it cannot be cancelled meanwhile.
    if (!m_thread.joinable())
        work();
}

void GalleryRun::cancel()
{
    m_cancelRequested = true;
}

GalleryResult GalleryRun::result()
{
    if (m_thread.joinable())
        m_thread.join();
    if (m_failure)
        std::rethrow_exception(m_failure);
    return std::move(m_result);
}

void GalleryRun::work()
{
    Throttle thumbnails;
    Throttle images;
    GalleryCallbacks callbacks;
    callbacks.CountKnown = [this](std::int64_t total) { emit countKnown(total); };
    callbacks.ThumbnailMade = [this, &thumbnails](std::int64_t done, std::int64_t total) {
        if (thumbnails.due(done, total))
            emit thumbnailMade(done, total);
    };
    callbacks.ImageWritten = [this, &images](std::int64_t written, std::int64_t total) {
        if (images.due(written, total))
            emit imageWritten(written, total);
    };
    // A relative page name is relative to the image directory; the window keeps page names
    // absolute so that "View file" opens that page wherever the list has gone since.
    callbacks.PageWritten = [this](const std::string& page) {
        emit pageWritten(dialogs::fromNative(paths::makeAbsoluteNormal(page, m_options.LastDir)));
    };
    callbacks.Cancelled = [this] { return m_cancelRequested.load(); };
    try {
        m_result = m_maker(m_options, callbacks, m_search);
    } catch (...) {
        m_failure = std::current_exception();
    }
    emit finished();
}

} // namespace lumigal::app
