// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/PageWriter.h"
#include "gallery/photos/FoundFormats.h"
#include "gallery/photos/PhotoOrder.h"
#include "gallery/plan/RunPlan.h"
#include "gallery/run/CellMaker.h"
#include "gallery/run/PageWriterFactory.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumigal {

/// Photos that follow one another in a group: found files Begin to End of Format, or, with
/// Listed, the photos Listed[0] to Listed[End - 1] of an order (Begin is then 0).
struct ShownRun {
    const ImageFormat* Format = nullptr;
    std::size_t Begin = 0;
    std::size_t End = 0;
    const ShownPhoto* Listed = nullptr;

    std::size_t size() const { return End - Begin; }
    ShownPhoto operator[](std::size_t k) const { return Listed ? Listed[k] : ShownPhoto { Begin + k, Format }; }
};

/// The photos the writers show together, between beginGroup and endGroup.
using ShownGroup = std::vector<ShownRun>;

/// Each format's photos as found: a group per format, or all of them in one group.
std::vector<ShownGroup> groupsOfFormats(const std::vector<FoundFormat>& formats, bool oneGroup);

/// The groups an order made; they must outlive the result.
std::vector<ShownGroup> groupsOfPhotos(const std::vector<PhotoGroup>& groups);

/// What the run does around the cells, in plain runs and albums alike. Every hook may be empty
/// and is called on the thread that calls writeGalleryPages.
struct PageRunHooks {
    /// Before each cell, after any page break: may throw to end the run (a cancel).
    std::function<void()> BeforeCell;
    /// After each cell, with the cells written so far over all pages.
    std::function<void(std::int64_t written)> CellWritten;
    /// After a page is complete and in place, with its name.
    std::function<void(const std::string& page)> PageEnded;
};

/// What writing a chain of pages gave.
struct PagesWritten {
    std::vector<std::string> Pages; ///< the numbered pages, in order
    /// The pages the other writers wrote at the end (a site's pages of single photos), relative
    /// to the site folder.
    std::vector<std::string> PhotoPages;
};

/// Writes every page of groups with writers (makePageWriters: all are told every step, the
/// first decides the page breaks), pageCount pages of Amount images each when the plan's
/// settings say UseAmount, else one; then finishes them. With second, writers of the same chain,
/// and at least two pages, the later half of the pages is written by second on a thread of its
/// own with secondCells, as the one set of writers would have written them: the pages are byte
/// for byte the same. A failure on either thread stops the other before its next cell, its open
/// page not put in place, and is thrown here (the first half's when both failed); the hooks hear
/// of the pages the second thread completed once it stopped, in order.
PagesWritten writeGalleryPages(const PageWriters& writers, const std::vector<ShownGroup>& groups, const RunPlan& plan,
    std::uint64_t pageCount, CellMaker& cells, const PageRunHooks& hooks, const PageWriters* second = nullptr,
    CellMaker* secondCells = nullptr);

} // namespace lumigal
