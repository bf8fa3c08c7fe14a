// SPDX-License-Identifier: MIT
#include "gallery/run/PageLoop.h"

#include "common/SignalCleanup.h"
#include "common/WorkerThreads.h"

#include <atomic>
#include <exception>
#include <thread>

namespace lumigal {

namespace {

// Thrown on the second thread to stop it when the first one failed.
struct StopWriting { };

// Where a span of pages starts: group, run within it and photo within that.
struct SequencePlace {
    std::size_t Group = 0;
    std::size_t Run = 0;
    std::size_t Photo = 0;
};

// The place of photo n of the sequence, counted over every group; photo n must exist.
SequencePlace placeOf(const std::vector<ShownGroup>& groups, std::uint64_t n)
{
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t r = 0; r < groups[g].size(); ++r) {
            if (n < groups[g][r].size())
                return SequencePlace { g, r, static_cast<std::size_t>(n) };
            n -= groups[g][r].size();
        }
    return SequencePlace { groups.size(), 0, 0 };
}

// What a span's thread does around the cells; each may be empty.
struct SpanSteps {
    std::function<void()> BeforeCell;
    std::function<void()> AfterCell;
    std::function<void(const std::string& page)> PageEnded;
};

// Writes pages firstPage up to endPage (exclusive) with the steps one set of writers of every
// page would take for them: from the beginPage of firstPage to the endPage of the last. A later
// span joins the group its first photo lies in, whose beginGroup the earlier span wrote.
void writeSpan(const PageWriters& writers, const std::vector<ShownGroup>& groups, const RunPlan& plan,
    std::uint64_t firstPage, std::uint64_t endPage, CellMaker& cells, const SpanSteps& steps)
{
    PageWriter& first = *writers.front();
    const auto pageDone = [&] {
        for (const std::unique_ptr<PageWriter>& writer : writers)
            writer->endPage();
        if (steps.PageEnded)
            steps.PageEnded(first.pages().back());
    };
    const auto beginPage = [&] {
        for (const std::unique_ptr<PageWriter>& writer : writers)
            writer->beginPage();
    };
    const GalleryOptions& settings = plan.Settings;
    const SequencePlace start
        = firstPage == 0 ? SequencePlace {} : placeOf(groups, firstPage * static_cast<std::uint64_t>(settings.Amount));
    if (firstPage > 0)
        for (const std::unique_ptr<PageWriter>& writer : writers)
            writer->startAtPage(firstPage);
    beginPage();
    std::uint64_t page = firstPage;
    for (std::size_t g = start.Group; g < groups.size(); ++g) {
        const ShownGroup& group = groups[g];
        const bool joined = firstPage > 0 && g == start.Group;
        bool any = false;
        for (const ShownRun& run : group)
            any = any || run.size() > 0;
        if (any && !joined)
            for (const std::unique_ptr<PageWriter>& writer : writers)
                writer->beginGroup();
        for (std::size_t r = joined ? start.Run : 0; r < group.size(); ++r) {
            const ShownRun& run = group[r];
            for (std::size_t k = joined && r == start.Run ? start.Photo : 0; k < run.size(); ++k) {
                if (settings.UseAmount && first.pageIsFull()) {
                    pageDone();
                    if (++page == endPage)
                        return;
                    beginPage();
                }
                // A full page is put in place before a cancel is heeded.
                if (steps.BeforeCell)
                    steps.BeforeCell();
                const PageCell cell = cells.cellOf(run[k]);
                for (const std::unique_ptr<PageWriter>& writer : writers)
                    writer->writeCell(cell);
                if (steps.AfterCell)
                    steps.AfterCell();
            }
        }
        for (const std::unique_ptr<PageWriter>& writer : writers)
            writer->endGroup();
    }
    pageDone();
}

// Finishes every writer, and adds the pages that the writers after the first wrote to written.
void finishWriters(const PageWriters& writers, PagesWritten& written)
{
    for (const std::unique_ptr<PageWriter>& writer : writers)
        writer->finish();
    for (std::size_t w = 1; w < writers.size(); ++w)
        written.PhotoPages.insert(written.PhotoPages.end(), writers[w]->pages().begin(), writers[w]->pages().end());
}

} // namespace

std::vector<ShownGroup> groupsOfFormats(const std::vector<FoundFormat>& formats, bool oneGroup)
{
    std::vector<ShownGroup> groups;
    groups.reserve(oneGroup ? 1 : formats.size());
    for (const FoundFormat& format : formats) {
        if (!oneGroup || groups.empty())
            groups.emplace_back();
        groups.back().push_back(ShownRun { format.Format, format.Found.Begin, format.Found.End });
    }
    if (groups.empty() && oneGroup)
        groups.emplace_back();
    return groups;
}

std::vector<ShownGroup> groupsOfPhotos(const std::vector<PhotoGroup>& groups)
{
    std::vector<ShownGroup> shown;
    shown.reserve(groups.size());
    for (const PhotoGroup& group : groups)
        shown.push_back(ShownGroup { ShownRun { nullptr, 0, group.size(), group.data() } });
    return shown;
}

PagesWritten writeGalleryPages(const PageWriters& writers, const std::vector<ShownGroup>& groups, const RunPlan& plan,
    std::uint64_t pageCount, CellMaker& cells, const PageRunHooks& hooks, const PageWriters* second,
    CellMaker* secondCells)
{
    PageWriter& writer = *writers.front();
    const SpanSteps alone { hooks.BeforeCell,
        [&] {
            if (hooks.CellWritten)
                hooks.CellWritten(writer.imagesWritten());
        },
        hooks.PageEnded };
    // The later half of the pages is written on a thread of its own. The first half ends where
    // the later one begins, each with the steps one set of writers of every page would take.
    const GalleryOptions& settings = plan.Settings;
    const std::uint64_t half = (pageCount + 1) / 2;
    const bool split = second && secondCells && settings.UseAmount && settings.Amount > 0 && pageCount >= 2
        && placeOf(groups, half * static_cast<std::uint64_t>(settings.Amount)).Group < groups.size();
    const std::int64_t secondStart = static_cast<std::int64_t>(half) * settings.Amount;
    std::atomic<bool> stop { false };
    std::atomic<bool> secondFailed { false };
    // The later half's cells for the progress, published every few cells: a count shared by
    // both threads at every cell would cost more than the cell.
    std::atomic<std::int64_t> secondProgress { 0 };
    std::exception_ptr secondError;
    const SpanSteps later { [&] {
                               if (stop.load(std::memory_order_relaxed))
                                   throw StopWriting {};
                           },
        [&] {
            const std::int64_t written = second->front()->imagesWritten() - secondStart;
            if (written % 64 == 0)
                secondProgress.store(written, std::memory_order_relaxed);
        },
        {} };
    std::thread helper;
    if (split) {
        // A signal's cleanup then runs on this thread, never beside it. Without a thread to be
        // had, one set of writers writes every page.
        const CleanupSignalsBlocked blocked;
        helper = startThread([&] {
            try {
                writeSpan(*second, groups, plan, half, UINT64_MAX, *secondCells, later);
            } catch (const StopWriting&) {
            } catch (...) {
                secondError = std::current_exception();
                secondFailed.store(true);
            }
        });
    }
    PagesWritten written;
    if (!helper.joinable()) {
        writeSpan(writers, groups, plan, 0, UINT64_MAX, cells, alone);
        written.Pages = writer.pages();
        finishWriters(writers, written);
        return written;
    }
    // After the first half, or when it failed: the later half's pages are reported in order.
    const auto joinLater = [&] {
        helper.join();
        if (hooks.PageEnded)
            for (const std::string& page : second->front()->pages())
                hooks.PageEnded(page);
    };
    const SpanSteps first { [&] {
                               if (secondFailed.load(std::memory_order_relaxed))
                                   throw StopWriting {};
                               if (hooks.BeforeCell)
                                   hooks.BeforeCell();
                           },
        [&] {
            if (hooks.CellWritten)
                hooks.CellWritten(writer.imagesWritten() + secondProgress.load(std::memory_order_relaxed));
        },
        hooks.PageEnded };
    try {
        writeSpan(writers, groups, plan, 0, half, cells, first);
    } catch (const StopWriting&) {
        joinLater();
        std::rethrow_exception(secondError);
    } catch (...) {
        stop.store(true);
        joinLater();
        throw;
    }
    joinLater();
    if (secondError)
        std::rethrow_exception(secondError);
    const PageWriter& laterWriter = *second->front();
    if (hooks.CellWritten)
        hooks.CellWritten(writer.imagesWritten() + laterWriter.imagesWritten() - secondStart);
    written.Pages = writer.pages();
    written.Pages.insert(written.Pages.end(), laterWriter.pages().begin(), laterWriter.pages().end());
    finishWriters(writers, written);
    finishWriters(*second, written);
    return written;
}

} // namespace lumigal
