// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailBatch.h"

#include "common/PathRules.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <sys/stat.h>
#include <thread>

namespace lumigal {

namespace {

bool notOlder(const struct stat& file, const struct stat& source)
{
    // Equal times count as up to date: file times have a coarse tick, and a thumbnail made
    // within the tick its image was written in is still made from that image.
    if (file.st_mtim.tv_sec != source.st_mtim.tv_sec)
        return file.st_mtim.tv_sec > source.st_mtim.tv_sec;
    return file.st_mtim.tv_nsec >= source.st_mtim.tv_nsec;
}

class Batch {
public:
    Batch(const std::string& folder, const std::vector<ThumbnailJob>& jobs, const ThumbnailSpec& spec,
        const ThumbnailBatchHooks& hooks)
        : m_folder(folder)
        , m_jobs(jobs)
        , m_spec(spec)
        , m_specKey(spec.key())
        , m_hooks(hooks)
        , m_index(ThumbnailIndex::load(folder))
        , m_sizes(jobs.size())
        , m_made(jobs.size(), false)
    {
    }

    ThumbnailBatchResult run()
    {
        const std::size_t threads
            = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), m_jobs.size());
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([this] { work(); });

        // Progress is reported here, on the caller's thread, which a window needs.
        std::size_t reported = 0;
        while (true) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_done != reported || m_finished == threads; });
            const std::size_t done = m_done;
            const bool finished = m_finished == threads;
            lock.unlock();
            if (done != reported && m_hooks.Progress)
                m_hooks.Progress(done, m_jobs.size());
            reported = done;
            if (finished)
                break;
        }
        for (std::thread& worker : workers)
            worker.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
        return finish();
    }

private:
    void work()
    {
        while (!m_stop) {
            const std::size_t i = m_next++;
            if (i >= m_jobs.size())
                break;
            try {
                makeOne(i);
            } catch (const ThumbnailError&) {
                // Its cell shows the image itself; the caller names it at the end.
            } catch (...) {
                const std::lock_guard lock(m_mutex);
                if (!m_failure)
                    m_failure = std::current_exception();
                m_stop = true;
            }
            const std::lock_guard lock(m_mutex);
            ++m_done;
            m_changed.notify_one();
        }
        endThumbnailThread();
        const std::lock_guard lock(m_mutex);
        ++m_finished;
        m_changed.notify_one();
    }

    void makeOne(std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        const std::string target = paths::joinPath(m_folder, job.RelativePath);
        struct stat source { };
        struct stat existing { };
        const bool sourceKnown = ::stat(job.Source.c_str(), &source) == 0;
        if (::stat(target.c_str(), &existing) == 0) {
            if (m_hooks.IsProtected
                && m_hooks.IsProtected(
                    static_cast<std::uint64_t>(existing.st_dev), static_cast<std::uint64_t>(existing.st_ino)))
                throw Error("The thumbnail \"" + target + "\" would overwrite the image \"" + job.Source
                    + "\". Choose another thumbnail folder.");
            const ThumbnailIndex::Entry* entry = m_index.find(job.RelativePath);
            if (sourceKnown && entry && entry->SpecKey == m_specKey && S_ISREG(existing.st_mode)
                && notOlder(existing, source)) {
                m_sizes[i] = entry->Size;
                return;
            }
        }
        m_sizes[i] = makeThumbnail(job.Source, target, m_spec);
        m_made[i] = true;
    }

    ThumbnailBatchResult finish()
    {
        ThumbnailBatchResult result;
        bool changed = false;
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            if (!m_sizes[i]) {
                result.Unreadable.push_back(m_jobs[i].Source);
                if (m_index.find(m_jobs[i].RelativePath)) {
                    m_index.erase(m_jobs[i].RelativePath);
                    changed = true;
                }
            } else if (m_made[i]) {
                m_index.set(m_jobs[i].RelativePath, ThumbnailIndex::Entry { m_specKey, *m_sizes[i] });
                ++result.Made;
                changed = true;
            }
        }
        if (changed)
            m_index.save(m_folder);
        result.Sizes = std::move(m_sizes);
        return result;
    }

    const std::string& m_folder;
    const std::vector<ThumbnailJob>& m_jobs;
    const ThumbnailSpec& m_spec;
    const std::string m_specKey;
    const ThumbnailBatchHooks& m_hooks;
    ThumbnailIndex m_index; ///< only read while the threads run
    std::vector<std::optional<ThumbnailSize>> m_sizes; ///< each slot written by one thread
    std::vector<char> m_made;

    std::atomic<std::size_t> m_next = 0;
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_done = 0;
    std::size_t m_finished = 0;
    std::exception_ptr m_failure;
};

} // namespace

ThumbnailBatchResult makeThumbnails(const std::string& folder, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailSpec& spec, const ThumbnailBatchHooks& hooks)
{
    if (jobs.empty())
        return {};
    return Batch(folder, jobs, spec, hooks).run();
}

} // namespace lumigal
