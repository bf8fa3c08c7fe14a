// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

namespace lumigal {

/// The pages a site run wrote, kept in a file of the site folder, so that the next run removes
/// the pages it no longer writes (of photos and albums that are gone, of pages an album no longer
/// fills) and nothing else: a file the run did not make, or that is no longer a plain page, stays.
class SitePageList {
public:
    /// The name of the list in the site folder.
    static constexpr const char* FileName = ".lumigal-pages";

    /// Removes from the site folder every page the previous run listed that is not among pages
    /// (paths relative to the site folder), each reached a folder at a time without following a
    /// link, and the folders of photo pages and albums left empty by that; then lists pages for the
    /// next run, whole or not at all. Throws IoError when the list cannot be written; a page that
    /// cannot be removed is left.
    static void replace(const std::string& siteFolder, std::vector<std::string> pages);
};

} // namespace lumigal
