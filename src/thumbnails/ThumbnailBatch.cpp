// SPDX-License-Identifier: MIT
#include "thumbnails/ThumbnailBatch.h"

#include "common/CancelledError.h"
#include "common/FolderHandle.h"
#include "common/PathRules.h"
#include "common/RegularFile.h"
#include "common/SignalCleanup.h"
#include "common/WorkerThreads.h"
#include "thumbnails/ThumbnailIndex.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unordered_map>

namespace lumigal {

namespace {

// How often a batch looks for a cancel while its workers make pictures.
constexpr std::chrono::milliseconds CancelLook { 100 };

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

// What a batch knows of one target: its index and, parallel to the jobs, what became of each.
struct TargetState {
    TargetState(const ThumbnailTarget& target, std::size_t jobs)
        : Folder(*target.Folder)
        , Spec(target.Spec)
        , SpecKey(target.Spec.key())
        , Index(ThumbnailIndex::load(Folder))
        , Sizes(jobs)
        , Plans(jobs, Plan::Make)
        , Present(jobs, false)
        , Made(jobs, false)
        , Noted(jobs, false)
    {
    }

    const FolderHandle& Folder;
    const ThumbnailSpec Spec;
    const std::string SpecKey;
    ThumbnailIndex Index; ///< only read while the threads run
    /// While pictures are made: lists each in the index file as it is written.
    std::unique_ptr<ThumbnailJournal> Journal;
    // Each slot written by one thread.
    std::vector<std::optional<ThumbnailSize>> Sizes;
    std::vector<Plan> Plans;
    std::vector<char> Present; ///< a picture made here lay at its place before the run
    std::vector<char> Made;
    std::vector<char> Noted; ///< the journal listed the picture before writing it
};

class Batch {
public:
    Batch(const std::vector<ThumbnailTarget>& targets, const std::vector<ThumbnailJob>& jobs,
        const ThumbnailBatchHooks& hooks)
        : m_jobs(jobs)
        , m_hooks(hooks)
        , m_decode(jobs.size(), false)
        , m_oversized(jobs.size())
    {
        m_targets.reserve(targets.size());
        for (const ThumbnailTarget& target : targets)
            m_targets.emplace_back(target, jobs.size());
    }

    ThumbnailSetResult run()
    {
        // Every target is checked before the first one is written: a file in the way stops
        // the batch with nothing changed.
        runPass([this](Folders& folders, std::size_t i) { check(folders, i); }, false, 0);
        if (m_cancelled)
            throw CancelledError();
        const auto settled = static_cast<std::size_t>(std::count(m_decode.begin(), m_decode.end(), char { false }));
        if (settled > 0 && m_hooks.Progress)
            m_hooks.Progress(settled, m_jobs.size());
        // What a batch killed while writing left is not the next one's to trip over.
        for (TargetState& target : m_targets)
            target.Index.removeLeftovers(target.Folder);
        std::exception_ptr failure;
        if (settled < m_jobs.size()) {
            for (TargetState& target : m_targets)
                if (std::find(target.Plans.begin(), target.Plans.end(), Plan::Make) != target.Plans.end())
                    target.Journal = std::make_unique<ThumbnailJournal>(target.Folder, target.Index);
            try {
                runPass([this](Folders& folders, std::size_t i) { make(folders, i); }, true, settled);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        // A cancelled or failed batch still lists what it made, so that the next run keeps
        // those rather than finding files in the way that no index lists.
        ThumbnailSetResult result;
        try {
            result = finish();
        } catch (...) {
            if (!failure)
                throw;
        }
        if (failure)
            std::rethrow_exception(failure);
        if (m_cancelled)
            throw CancelledError();
        return result;
    }

private:
    // The subfolders a thread works in, one cache for each target.
    using Folders = std::vector<SubfolderCache>;

    // Runs work for every job on all cores (with create, for every job to decode, creating the
    // folders on the way); its progress is reported here, on the caller's thread, which a window
    // needs, counting from done. The first failure stops the pass and is thrown once every
    // thread has ended.
    template <typename Work> void runPass(const Work& work, bool create, std::size_t done)
    {
        m_next = 0;
        m_done = done;
        m_finished = 0;
        // libvips works single-threaded in each of them (the imaging module), but a pipeline
        // hands its pixels between its decoding and its encoding thread and waits in between:
        // one more than the cores fills those gaps.
        const std::size_t wanted = m_hooks.Workers > 0 ? m_hooks.Workers : std::size_t { usableCores() } + 1;
        const std::size_t threads = std::min(wanted, m_jobs.size());
        std::vector<std::thread> workers;
        workers.reserve(threads);
        {
            // A signal's cleanup runs on this thread, which only waits, never on a worker while
            // this thread goes on.
            const CleanupSignalsBlocked blocked;
            for (std::size_t t = 0; t < threads; ++t) {
                std::thread thread = startThread([&] { worker(work, create, [] {}); });
                if (!thread.joinable())
                    break; // the system has no more threads to give: those started do every job
                workers.push_back(std::move(thread));
            }
        }

        std::size_t reported = done;
        // Reports what was done since the last report and asks whether to stop, on this thread.
        const auto follow = [&](std::size_t now, bool finished) {
            if (create && now != reported && m_hooks.Progress)
                m_hooks.Progress(now, m_jobs.size());
            reported = now;
            if (!finished && !m_cancelled && m_hooks.Cancelled && m_hooks.Cancelled()) {
                m_cancelled = true;
                m_stop = true;
            }
        };
        if (workers.empty()) {
            // Not even one: this thread does every job itself, following each as it ends.
            worker(work, create, [&] { follow(m_done, m_next >= m_jobs.size()); });
        } else {
            while (true) {
                std::unique_lock lock(m_mutex);
                // While pictures are made, a cancel is looked for now and then too: it ends the
                // decodes under way (m_stop), one of which may take seconds.
                const auto changed = [&] { return m_done != reported || m_finished == workers.size(); };
                if (create && m_hooks.Cancelled)
                    m_changed.wait_for(lock, CancelLook, changed);
                else
                    m_changed.wait(lock, changed);
                const std::size_t now = m_done;
                const bool finished = m_finished == workers.size();
                lock.unlock();
                follow(now, finished);
                if (finished)
                    break;
            }
            for (std::thread& thread : workers)
                thread.join();
        }
        if (m_failure)
            std::rethrow_exception(m_failure);
    }

    // Does jobs until none is left or the pass stops, calling jobEnded after each one.
    template <typename Work, typename JobEnded> void worker(const Work& work, bool create, const JobEnded& jobEnded)
    {
        Folders folders;
        folders.reserve(m_targets.size());
        for (const TargetState& target : m_targets)
            folders.emplace_back(target.Folder, create);
        // A failure stops only the taking of jobs: the decodes under way end, so that every
        // job before the failed one is made and an earlier failure still shows.
        while (!m_stop && !m_failed) {
            const std::size_t i = m_next++;
            if (i >= m_jobs.size())
                break;
            // The second pass has only the jobs to decode; the first one all.
            if (create && !m_decode[i])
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
                m_failed = true;
            }
            {
                const std::lock_guard lock(m_mutex);
                ++m_done;
                m_changed.notify_one();
            }
            jobEnded();
        }
        endThumbnailThread();
        const std::lock_guard lock(m_mutex);
        ++m_finished;
        m_changed.notify_one();
    }

    // The image of job i below the image folder.
    std::string_view imagePath(const ThumbnailJob& job) const
    {
        return std::string_view(job.Source).substr(std::min(job.BelowImages, job.Source.size()));
    }

    // Job i's image is never read: none of its pictures is made or shown.
    void leaveLinkedOutside(std::size_t i)
    {
        for (TargetState& target : m_targets) {
            target.Plans[i] = Plan::LinkedOutside;
            target.Sizes[i].reset();
        }
    }

    // Decides whether job i is kept or made in each target, and refuses what it may not replace.
    void check(Folders& folders, std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        struct stat source { };
        bool sourceKnown = false;
        if (m_hooks.Images) {
            const FoundStatus found = lookUpFound(*m_hooks.Images, imagePath(job));
            if (found.Linked) {
                leaveLinkedOutside(i);
                return;
            }
            sourceKnown = found.Known && S_ISREG(found.Status.st_mode);
            source = found.Status;
        } else {
            sourceKnown = ::stat(job.Source.c_str(), &source) == 0;
        }
        const std::string_view subfolder = paths::parentDir(job.RelativePath);
        const std::string name = namePart(job.RelativePath);
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            checkTarget(m_targets[t], folders[t].get(subfolder), name, sourceKnown ? &source : nullptr, i);
            if (m_targets[t].Plans[i] == Plan::Make)
                m_decode[i] = true;
        }
    }

    void checkTarget(TargetState& target, const FolderHandle& folder, const std::string& name,
        const struct stat* source, std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        struct stat existing { };
        if (!folder || ::fstatat(folder.fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) != 0)
            return; // nothing there yet (a failure to look shows when the picture is written)
        const std::string path = target.Folder.pathOf(job.RelativePath);
        if (m_hooks.IsProtected
            && m_hooks.IsProtected(
                static_cast<std::uint64_t>(existing.st_dev), static_cast<std::uint64_t>(existing.st_ino)))
            throw Error("The thumbnail \"" + path + "\" would overwrite the image \"" + job.Source
                + "\". Choose another thumbnail folder.");
        if (!S_ISREG(existing.st_mode) || !target.Index.lists(job.RelativePath))
            throw Error("The file \"" + path
                + "\" is in the way of a thumbnail: it is not one that the thumbnail folder's index lists as made "
                  "there. Nothing was written; move it away or choose another thumbnail folder.");
        target.Present[i] = true;
        const ThumbnailIndex::Entry* entry = target.Index.find(job.RelativePath);
        if (source && entry && entry->SpecKey == target.SpecKey && fitsSpec(entry->Size, target.Spec)
            && notOlder(existing, *source)) {
            target.Sizes[i] = entry->Size;
            target.Plans[i] = Plan::Keep;
        }
    }

    // Decodes the image of job i once and writes its pictures in every target where it is stale.
    void make(Folders& folders, std::size_t i)
    {
        const ThumbnailJob& job = m_jobs[i];
        // Opened once, before any folder is made for its pictures, and decoded through that
        // descriptor alone: a name that has come to lead outside since the check is refused here.
        std::optional<RegularFile> image;
        if (m_hooks.Images) {
            image.emplace(*m_hooks.Images, imagePath(job), LinkRule::Inside);
            if (image->linked()) {
                leaveLinkedOutside(i);
                return;
            }
        }
        const std::string_view subfolder = paths::parentDir(job.RelativePath);
        const std::string name = namePart(job.RelativePath);
        std::vector<ThumbnailOutput> outputs;
        std::vector<std::size_t> targetOf;
        for (std::size_t t = 0; t < m_targets.size(); ++t) {
            if (m_targets[t].Plans[i] != Plan::Make)
                continue;
            outputs.push_back(ThumbnailOutput { &folders[t].get(subfolder), name, m_targets[t].Spec });
            targetOf.push_back(t);
        }
        ++m_decoded;
        const auto written = [&](std::size_t k, const ThumbnailSize& size) {
            TargetState& target = m_targets[targetOf[k]];
            target.Sizes[i] = size;
            target.Made[i] = true;
            target.Journal->noteMade(job.RelativePath, ThumbnailIndex::Entry { target.SpecKey, size });
        };
        const auto placing = [&](std::size_t k) {
            // Listed before it can appear, so that whenever the batch ends it is the next one's.
            TargetState& target = m_targets[targetOf[k]];
            target.Journal->noteMaking(job.RelativePath);
            target.Noted[i] = true;
        };
        try {
            if (image)
                makeThumbnails(job.Source, *image, outputs, written, &m_stop, placing);
            else
                makeThumbnails(job.Source, outputs, written, &m_stop, placing);
        } catch (const ImageTooLargeError& error) {
            m_oversized[i]
                = OversizedImage { job.Source, ThumbnailSize { error.width(), error.height() }, error.limit() };
        } catch (const ThumbnailError&) {
            // Its cell shows the image itself; the caller names it at the end.
        } catch (const CancelledError&) {
            // Stopped midway by the cancel.
        }
    }

    ThumbnailSetResult finish()
    {
        ThumbnailSetResult result;
        result.Decoded = m_decoded;
        result.Targets.reserve(m_targets.size());
        for (TargetState& target : m_targets)
            result.Targets.push_back(finish(target));
        return result;
    }

    ThumbnailBatchResult finish(TargetState& target)
    {
        // The index file is written whole below; what the journal added to it is folded in.
        target.Journal.reset();
        ThumbnailBatchResult result;
        // Which of this run's pictures are there now.
        std::unordered_map<std::string_view, bool> present;
        present.reserve(m_jobs.size());
        for (std::size_t i = 0; i < m_jobs.size(); ++i) {
            const std::string& path = m_jobs[i].RelativePath;
            // The picture of an image that links outside now is not shown: a batch that removes
            // others removes it; else it stays the program's while its file does, like that of an
            // image left out, so that the run after the image is back replaces it.
            if (target.Plans[i] != Plan::LinkedOutside)
                present[path] = target.Made[i] || target.Present[i];
            else if (m_hooks.RemoveOthers)
                present[path] = false;
            if (target.Plans[i] == Plan::LinkedOutside) {
                result.LinkedOutside.push_back(m_jobs[i].Source);
            } else if (!target.Sizes[i] && m_oversized[i]) {
                result.TooLarge.push_back(*m_oversized[i]);
            } else if (!target.Sizes[i]) {
                result.Unreadable.push_back(m_jobs[i].Source);
            } else if (target.Made[i]) {
                target.Index.set(path, ThumbnailIndex::Entry { target.SpecKey, *target.Sizes[i] });
                ++result.Made;
            }
        }
        // An entry lives exactly as long as its picture file: one whose file is gone goes, so
        // the index never outgrows the folder. One whose image is gone or left out of this run
        // (another choice of extensions or subfolders) stays while its file does, unless the
        // batch removes those: the file is still this program's to replace, should the image
        // come back or be chosen again.
        if (m_hooks.RemoveOthers)
            target.Index.removeOthers(target.Folder, [&](const std::string& path) {
                const auto job = present.find(path);
                return job != present.end() && job->second;
            });
        target.Index.keepOnly([&](const std::string& path) {
            if (const auto job = present.find(path); job != present.end())
                return job->second;
            // An existence test only: whatever a link on the way leads to is never written.
            struct stat file { };
            return ::fstatat(target.Folder.fd(), path.c_str(), &file, AT_SYMLINK_NOFOLLOW) == 0
                && S_ISREG(file.st_mode);
        });
        // A record the journal added is folded in, even one of a picture that was not written.
        if (target.Index.changed()
            || std::find(target.Noted.begin(), target.Noted.end(), char { true }) != target.Noted.end())
            target.Index.save(target.Folder);
        result.Sizes = std::move(target.Sizes);
        return result;
    }

    const std::vector<ThumbnailJob>& m_jobs;
    const ThumbnailBatchHooks& m_hooks;
    std::vector<TargetState> m_targets;
    std::vector<char> m_decode; ///< some picture of the job is stale; each slot written by one thread
    std::vector<std::optional<OversizedImage>> m_oversized; ///< each slot written by one thread

    std::atomic<std::size_t> m_next = 0;
    std::atomic<std::size_t> m_decoded = 0;
    std::atomic<bool> m_stop = false; ///< a cancel: ends the decodes under way too
    std::atomic<bool> m_failed = false; ///< a job failed: no further job is taken
    bool m_cancelled = false; ///< only used by the calling thread
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_done = 0;
    std::size_t m_finished = 0;
    std::exception_ptr m_failure;
    std::size_t m_failureJob = 0; ///< the job whose failure m_failure holds
};

} // namespace

ThumbnailSetResult makeThumbnailSets(const std::vector<ThumbnailTarget>& targets, const std::vector<ThumbnailJob>& jobs,
    const ThumbnailBatchHooks& hooks)
{
    if (jobs.empty() || targets.empty()) {
        ThumbnailSetResult none;
        none.Targets.resize(targets.size());
        return none;
    }
    return Batch(targets, jobs, hooks).run();
}

} // namespace lumigal
