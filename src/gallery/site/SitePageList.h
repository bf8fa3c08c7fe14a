// SPDX-License-Identifier: MIT
#pragma once

#include "common/AppendJournal.h"
#include "common/FolderHandle.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace lumigal {

/// The pages site runs wrote, kept in a file of the site folder, so that a run removes the pages
/// it no longer writes (of photos and albums that are gone, of pages an album no longer fills)
/// and nothing else: a file the run did not make, or that is no longer a plain page, stays.
///
/// A list is trusted only when it is the user's own: a regular file in the site folder, not a
/// link, owned by the user running the program and writable by no one else. Any other (another
/// user's in a shared folder, one anyone may write) names nothing to remove and is replaced. Each
/// page is listed before it is written, so that a run that ends early (a failure, a cancel, a
/// signal, even SIGKILL) leaves every page it wrote listed for the next run.
class SitePageList {
public:
    /// The name of the list in the site folder.
    static constexpr const char* FileName = ".lumigal-pages";

    /// Opens the list of siteFolder before the first page of a run is written: reads the pages
    /// listed when the list is trusted, removes the hidden temporary files that a run killed
    /// while writing them left beside those pages, and keeps the list open to add pages to.
    /// Throws IoError when the list cannot be written; then no page may be.
    explicit SitePageList(const std::string& siteFolder);
    ~SitePageList();
    SitePageList(const SitePageList&) = delete;
    SitePageList& operator=(const SitePageList&) = delete;

    /// Lists page (absolute below the site folder, or relative to it) before it is written; a
    /// page listed already is not listed again. Called by one thread at a time. Throws IoError
    /// when it cannot be listed; then the page may not be written.
    void record(const std::string& page);

    /// Once every page of the run is in place: removes every page listed before that is not
    /// among pages (absolute below the site folder, or relative to it) when it is one the run
    /// could have written (a regular file named ".html" below the site folder, owned by the
    /// user, reached a folder at a time without following a link), and the folders of photo
    /// pages and albums left empty by that; then lists exactly pages, whole or not at all (a
    /// run that writes the pages listed already leaves the list as it is). A page that cannot be
    /// removed is left. Throws IoError when the list cannot be written.
    void finish(std::vector<std::string> pages);

private:
    std::string relative(const std::string& page) const;

    FolderHandle m_site;
    std::vector<std::string> m_before; ///< what the list named at the start, sorted, each once
    bool m_canonical = false; ///< the file holds m_before as finish writes it, and nothing else
    std::unordered_set<std::string> m_added; ///< the pages this run added to the list
    std::unique_ptr<AppendJournal> m_journal;
};

} // namespace lumigal
