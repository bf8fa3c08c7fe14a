// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailBatch.h"

#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>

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

// An entry's size can only be one its thumbnail settings allow: within the box, never more.
bool fitsSpec(const ThumbnailSize& size, const ThumbnailSpec& spec)
{
    const auto fits = [](std::int32_t edge, std::int32_t box) { return box <= 0 || edge <= box; };
    return fits(size.Width, spec.MaxWidth) && fits(size.Height, spec.MaxHeight);
}

std::string_view folderPart(const std::string& relativePath)
{
    const std::size_t slash = relativePath.rfind('/');
    return slash == std::string::npos ? std::string_view() : std::string_view(relativePath).substr(0, slash);
}

std::string namePart(const std::string& relativePath)
{
    return std::string(paths::fileName(relativePath));
}

// The subfolder the last job of a thread lay in, kept open for the next one: jobs come folder
// by folder, so most need no new open.
class SubfolderCache {
public:
    SubfolderCache(const FolderHandle& root, bool create)
        : m_root(root)
        , m_create(create)
    {
    }

    // The subfolder, never through a link; a closed handle when it is missing (without create).
    const FolderHandle& get(std::string_view relative)
    {
        if (!m_known || relative != m_relative) {
            m_known = false;
            m_handle = m_create ? m_root.subfolder(relative, true) : m_root.findSubfolder(relative);
            m_relative = relative;
            m_known = true;
        }
        return m_handle;
    }

private:
    const FolderHandle& m_root;
    bool m_create;
    bool m_known = false;
    std::string m_relative;
    FolderHandle m_handle;
};

enum class Plan : char {
    Make, ///< made (or tried) in the second pass
    Keep, ///< up to date
    LinkedOutside, ///< never decoded
};

class Batch {
public:
    Batch(const FolderHandle& folder, const std::vector<ThumbnailJob>& jobs, const ThumbnailSpec& spec,
        const ThumbnailBatchHooks& hooks)
        : m_folder(folder)
        , m_jobs(jobs)
        , m_spec(spec)
        , m_specKey(spec.key())
        , m_hooks(hooks)
        , m_index(ThumbnailIndex::load(folder))
        , m_sizes(jobs.size())
        , m_plans(jobs.size(), Plan::Make)
        , m_present(jobs.size(), false)
        , m_made(jobs.size(), false)
    {
    }

    ThumbnailBatchResult run()
    {
        // Every target is checked before the first one is written: a file in the way stops
        // the batch with nothing changed.
        runPass([this](SubfolderCache& folders, std::size_t i) { check(folders, i); }, false, 0);
        if (m_cancelled)
            throw CancelledError();
        const auto settled = static_cast<std::size_t>(
            std::count_if(m_plans.begin(), m_plans.end(), [](Plan plan) { return plan != Plan::Make; }));
        if (settled > 0 && m_hooks.Progress)
            m_hooks.Progress(settled, m_jobs.size());
        if (settled < m_jobs.size())
            runPass([this](SubfolderCache& folders, std::size_t i) { make(folders, i); }, true, settled);
        // A cancelled batch still lists what it made, so that the next run keeps those.
        ThumbnailBatchResult result = finish();
        if (m_cancelled)
            throw CancelledError();
        return result;
    }

private:
    // Runs work for every job on all cores (with create, for every job to make, creating the
    // folders on the way); its progress is reported here, on the caller's thread, which a window
    // needs, counting from done. The first failure stops the pass and is thrown once every
    // thread has ended.
    template <typename Work> void runPass(const Work& work, bool create, std::size_t done)
    {
        m_next = 0;
        m_done = done;
        m_finished = 0;
        const std::size_t threads
            = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), m_jobs.size());
        std::vector<std::thread> workers;
        workers.reserve(threads);
        for (std::size_t t = 0; t < threads; ++t)
            workers.emplace_back([&] { worker(work, create); });

        std::size_t reported = done;
        while (true) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] { return m_done != reported || m_finished == threads; });
            const std::size_t now = m_done;
            const bool finished = m_finished == threads;
            lock.unlock();
            if (create && now != reported && m_hooks.Progress)
                m_hooks.Progress(now, m_jobs.size());
            reported = now;
            if (finished)
                break;
            if (!m_cancelled && m_hooks.Cancelled && m_hooks.Cancelled()) {
                m_cancelled = true;
                m_stop = true;
            }
        }
        for (std::thread& thread : workers)
            thread.join();
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    template <typename Work> void worker(const Work& work, bool create)
    {
        SubfolderCache folders(m_folder, create);
        while (!m_stop) {
            const std::size_t i = m_next++;
            if (i >= m_jobs.size())
                break;
            // The second pass has only the jobs to make; the first one all.
            if (create && m_plans[i] != Plan::Make)
                continue;
            try {
                work(folders, i);
            } catch (...) {
                // Jobs are taken in order, so every earlier job has been taken and ends before
                // the pass does: keeping the earliest failure reports what a serial pass would.
                const std::lock_guard lock(m_mutex);
                if (!m_failure || i < m_failureJob) {
                    m_failure = std::current_exception();
                    m_failureJob = i;
                }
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

    // True when the file behind the link source lies outside the image folder.
    bool linksOutside(const std::string& source) const
    {
        char resolved[PATH_MAX];
        return !::realpath(source.c_str(), resolved) || !paths::isInsideDir(resolved, m_hooks.ImageFolder);
    }

    // Decides whether job i is kept or made, and refuses what it may not replace.
    void check(SubfolderCache& folders, std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        struct stat source { };
        bool sourceKnown = ::lstat(job.Source.c_str(), &source) == 0;
        if (sourceKnown && S_ISLNK(source.st_mode)) {
            if (!m_hooks.ImageFolder.empty() && linksOutside(job.Source)) {
                m_plans[i] = Plan::LinkedOutside;
                return;
            }
            sourceKnown = ::stat(job.Source.c_str(), &source) == 0;
        }

        const FolderHandle& folder = folders.get(folderPart(job.RelativePath));
        const std::string name = namePart(job.RelativePath);
        struct stat existing { };
        if (!folder || ::fstatat(folder.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
            return; // nothing there yet (a failure to look shows when the thumbnail is written)
        const std::string target = m_folder.pathOf(job.RelativePath);
        if (m_hooks.IsProtected
            && m_hooks.IsProtected(
                static_cast<std::uint64_t>(existing.st_dev), static_cast<std::uint64_t>(existing.st_ino)))
            throw Error("The thumbnail \"" + target + "\" would overwrite the image \"" + job.Source
                + "\". Choose another thumbnail folder.");
        if (!S_ISREG(existing.st_mode) || !m_index.lists(job.RelativePath))
            throw Error("The file \"" + target
                + "\" is in the way of a thumbnail: it is not one that the thumbnail folder's index lists as made "
                  "there. Nothing was written; move it away or choose another thumbnail folder.");
        m_present[i] = true;
        const ThumbnailIndex::Entry* entry = m_index.find(job.RelativePath);
        if (sourceKnown && entry && entry->SpecKey == m_specKey && fitsSpec(entry->Size, m_spec)
            && notOlder(existing, source)) {
            m_sizes[i] = entry->Size;
            m_plans[i] = Plan::Keep;
        }
    }

    void make(SubfolderCache& folders, std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        const FolderHandle& folder = folders.get(folderPart(job.RelativePath));
        try {
            m_sizes[i] = makeThumbnail(job.Source, folder, namePart(job.RelativePath), m_spec);
            m_made[i] = true;
        } catch (const ThumbnailError&) {
            // Its cell shows the image itself; the caller names it at the end.
        }
    }

    ThumbnailBatchResult finish()
    {
        ThumbnailBatchResult result;
        // Which of this run's thumbnails are there now.
        std::unordered_map<std::string_view, bool> present;
        present.reserve(m_jobs.size());
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            const std::string& path = m_jobs[i].RelativePath;
            present[path] = m_made[i] || m_present[i];
            if (m_plans[i] == Plan::LinkedOutside) {
                result.LinkedOutside.push_back(m_jobs[i].Source);
            } else if (!m_sizes[i]) {
                result.Unreadable.push_back(m_jobs[i].Source);
            } else if (m_made[i]) {
                m_index.set(path, ThumbnailIndex::Entry { m_specKey, *m_sizes[i] });
                ++result.Made;
            }
        }
        // An entry lives exactly as long as its thumbnail file: one whose file is gone goes, so
        // the index never outgrows the folder. One whose image is gone or left out of this run
        // (another choice of extensions or subfolders) stays while its file does: the file is
        // still this program's to replace, should the image come back or be chosen again.
        m_index.keepOnly([&](const std::string& path) {
            if (const auto job = present.find(path); job != present.end())
                return job->second;
            // An existence test only: whatever a link on the way leads to is never written.
            struct stat file { };
            return ::fstatat(m_folder.fd(), path.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode);
        });
        if (m_index.changed())
            m_index.save(m_folder);
        result.Sizes = std::move(m_sizes);
        return result;
    }

    const FolderHandle& m_folder;
    const std::vector<ThumbnailJob>& m_jobs;
    const ThumbnailSpec& m_spec;
    const std::string m_specKey;
    const ThumbnailBatchHooks& m_hooks;
    ThumbnailIndex m_index; ///< only read while the threads run
    // Each slot written by one thread.
    std::vector<std::optional<ThumbnailSize>> m_sizes;
    std::vector<Plan> m_plans;
    std::vector<char> m_present; ///< a thumbnail made here lay at its place before the run
    std::vector<char> m_made;

    std::atomic<std::size_t> m_next = 0;
    std::atomic<bool> m_stop = false;
    bool m_cancelled = false; ///< only used by the calling thread
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_done = 0;
    std::size_t m_finished = 0;
    std::exception_ptr m_failure;
    std::size_t m_failureJob = 0; ///< the job whose failure m_failure holds
};

} // namespace

ThumbnailBatchResult makeThumbnails(const FolderHandle& folder, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailSpec& spec, const ThumbnailBatchHooks& hooks)
{
    if (jobs.empty())
        return {};
    return Batch(folder, jobs, spec, hooks).run();
}

ThumbnailBatchResult makeThumbnails(const std::string& folder, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailSpec& spec, const ThumbnailBatchHooks& hooks)
{
    if (jobs.empty())
        return {};
    return makeThumbnails(FolderHandle::open(folder, true), jobs, spec, hooks);
}

} // namespace lumigal
