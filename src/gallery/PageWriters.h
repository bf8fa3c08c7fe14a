#pragma once

#include "gallery/GalleryRun.h"
#include "search/FileFind.h"
#include "settings/GalleryOptions.h"

namespace lumigal {

/// Opens the file of run.PageIndex and writes the head, the body tag, the caption and directory
/// headings and, on later pages with several columns, the table that continues a group.
void writePageHeader(GalleryRun& run, const GalleryOptions& options);

/// Writes one cell per image of slice (the images of one extension, in gallery order), breaking
/// to a new page whenever the current one is full.
void writeImageCells(GalleryRun& run, const GalleryOptions& options, const FileSearch& found, FileSearch::Slice slice);

/// Closes a table left open by a page break, writes the navigation, closes the page and puts
/// it in place. The first call makes OutputName relative to the image directory.
void writePageFooter(GalleryRun& run, const GalleryOptions& options);

/// The page-full test shared by the cell writer and the footer.
inline bool pageIsFull(const GalleryRun& run, const GalleryOptions& options)
{
    return static_cast<std::uint64_t>(run.ImagesWritten)
        >= static_cast<std::uint64_t>(options.Amount) * (run.PageIndex + 1);
}

/// "1234567" becomes "1234.567": one "." before the last three digits.
std::string formatSizeText(const std::string& digits);

/// "file://" + the image directory + "/" when the output is named by a path, else empty.
std::string imageUrlPrefix(const GalleryOptions& options);

} // namespace lumigal
