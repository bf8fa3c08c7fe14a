// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumigal {

/// A photo's own words about itself, as UTF-8 text (never markup). Lines of the description are
/// separated by "\n".
struct PhotoCaption {
    std::string Title;
    std::string Description;
    bool empty() const { return Title.empty() && Description.empty(); }
    bool operator==(const PhotoCaption&) const = default;
};

/// What a run learnt about a photo beyond its file, for the pages and the order.
struct PhotoInfo {
    PhotoCaption Caption;
    /// When it was taken, in seconds since the epoch.
    std::optional<std::int64_t> Taken;
    /// The date taken and the camera and exposure as one line of text ("2024-05-01 14:03 ·
    /// Camera · 50 mm · f/1.8 · 1/200 s · ISO 100"); empty when nothing is known.
    std::string Details;
    bool operator==(const PhotoInfo&) const = default;
};

/// What a run learnt about a photo, with its texts kept elsewhere (by the run's PhotoDetails):
/// what the pages are given, so that thousands of photos cost no copies of their words. (When
/// it was taken only orders the photos.)
struct PhotoInfoView {
    std::string_view Title;
    std::string_view Description; ///< lines separated by "\n"
    std::string_view Details; ///< as PhotoInfo::Details
    bool hasCaption() const { return !Title.empty() || !Description.empty(); }
};

} // namespace lumigal
