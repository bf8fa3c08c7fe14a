#pragma once

#include "gallery/PageOutput.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lumigal {

/// Hooks through which a caller follows a run; each may be left empty.
struct GalleryCallbacks {
    /// The number of images found, known before anything is written (also when it is 0).
    std::function<void(std::int64_t total)> CountKnown;
    /// After each image cell.
    std::function<void(std::int64_t written, std::int64_t total)> ImageWritten;
    /// After a page file is complete and in place, with its name as the run named it.
    std::function<void(const std::string& pageName)> PageWritten;
};

/// The state of one generation run, shared by the run and the three page writers. The caller
/// keeps it between runs: OutputName names the first page of the last run ("View file").
struct GalleryRun {
    std::unique_ptr<PageOutput> PageFile;
    std::string OutputName;
    std::uint64_t PageIndex = 0; ///< wide enough never to wrap onto page 0
    std::int64_t ImagesWritten = 0;
    std::int64_t TotalFound = 0;
    std::uint32_t ColumnIndex = 1;
    bool TableOpen = false;
    bool RowOpen = false;
    std::string WidthText;
    std::string HeightText;
    std::string DescriptionSize;
    std::string NavigationSize;
    GalleryCallbacks Callbacks;
};

/// The file name of page k: outputName itself for page 0, else its base, "_", k and its
/// extension (from the last "." of the last path component; none when that has no ".").
std::string pageFileName(const std::string& outputName, std::uint64_t k);

/// The part of path after the image directory and its separator.
std::string relativeToImageDir(const std::string& path, const std::string& imageDir);

} // namespace lumigal
