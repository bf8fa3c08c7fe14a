// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/pages/AlbumPlace.h"
#include "gallery/pages/PageOutput.h"
#include "gallery/photos/PhotoInfo.h"
#include "gallery/plan/PictureSizes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// A picture of a cell, by its size. The view must stay valid while the cell is written.
using CellPicture = PictureOf<std::string_view>;

/// The pictures made of a cell's photo.
using CellPictures = PictureSet<std::string_view>;

/// What one cell of a page shows. The views must stay valid while the cell is written; the
/// run reuses their storage from cell to cell, so a writer copies what it keeps. A writer reads
/// the members it needs, so a new kind of page can add members here without touching the others.
struct PageCell {
    std::string_view RelativePath; ///< the image's path below the image directory
    std::int64_t Size = 0; ///< in bytes
    /// The pictures made of it, each relative to the site folder or the pages' folder and not
    /// yet escaped. With a thumbnail (the smallest of the grid), the cell shows it at its own
    /// size and links to the image.
    CellPictures Pictures = {};
    /// What the photo says about itself, when the run read it (PhotoDetails).
    const PhotoInfoView* Info = nullptr;
    /// In a site that publishes its originals: the image's original there, relative to the site
    /// folder, not yet escaped.
    std::optional<std::string_view> Original = {};
};

/// One chain of pages that a run writes with one set of writers: a plain run's pages, or one
/// album's.
struct PageChainSetup {
    std::string FirstPage; ///< the name of its first page, as the run names it
    std::int64_t Photos = 0; ///< the photos it shows, which decide the number of pages
    /// In a site of albums: the album its pages show, with the links that lead to the others.
    /// Its pages then go into the album's folder below the site folder.
    std::optional<AlbumPlace> Album = {};
    /// The description of the album the pages show, written under their heading.
    std::optional<PhotoCaption> Caption = {};
    /// In a site: told the name of each page before it is written (the numbered pages' absolute
    /// paths, the pages of single photos relative to the site folder).
    PageRecorder Record = {};
};

/// Writes the pages of one chain of one kind and owns everything that lasts from page to page.
/// The run drives the writers of a chain side by side, each told every step in this order:
/// beginPage, then per group of images beginGroup, writeCell for each image (endPage and
/// beginPage between two cells when the first writer's pageIsFull), endGroup, and endPage and
/// finish at the end. A kind that writes a page per photo keeps what those need and writes
/// them at finish. No step calls another, and no writer calls another. A writer destroyed with
/// a page still open removes that page's temporary file: pages already ended stay, none is left
/// half-written. Every step that writes throws IoError naming the page when a write fails.
class PageWriter {
public:
    virtual ~PageWriter() = default;
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;

    /// Makes the first beginPage open page instead of page 0, as if the pages before it had been
    /// written with their full share of images (Amount each) by another writer of the same
    /// plan; called before the first page. pages() then lists the pages from there.
    virtual void startAtPage(std::uint64_t page) = 0;
    /// Opens the next page (page 0 on the first call) and writes everything before the cells.
    virtual void beginPage() = 0;
    /// Starts a group of cells (the images of one extension).
    virtual void beginGroup() = 0;
    /// Writes one cell.
    virtual void writeCell(const PageCell& cell) = 0;
    /// Ends the group started last.
    virtual void endGroup() = 0;
    /// Writes the end of the page and puts the page in place, the last of pages().
    virtual void endPage() = 0;
    /// Writes what belongs to no numbered page, once the last one is in place: a site's pages of
    /// single photos.
    virtual void finish() { }

    /// True when the current page holds its share of images; only meaningful with UseAmount.
    virtual bool pageIsFull() const = 0;
    /// The cells written so far, over all pages.
    virtual std::int64_t imagesWritten() const = 0;
    /// The pages put in place so far, in order: the numbered pages as the run names them, a
    /// site's pages of single photos relative to the site folder.
    virtual const std::vector<std::string>& pages() const = 0;

protected:
    PageWriter() = default;
};

} // namespace lumigal
