// SPDX-License-Identifier: MIT
// Makes a site of every size and page kind in a process of its own, which ends itself by a
// signal at a chosen step or writes under a limit on the size of its files (a full disk), so
// that tests can look at what the next run finds.
// Usage: site_run_probe PICS SITE picture|page|none COUNT SIGNAL [FILE-SIZE-LIMIT]
//   picture: the signal once COUNT photos have their pictures; page: once COUNT pages are in place.
// Exits 0 when the site is made, 1 (the message on stderr) when the run fails.
#include "common/SignalCleanup.h"
#include "gallery/run/CreateGallery.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::cerr << "usage: site_run_probe PICS SITE picture|page|none COUNT SIGNAL [FILE-SIZE-LIMIT]\n";
        return 2;
    }
    lumigal::installSignalCleanup();
    const std::string step = argv[3];
    const long count = std::atol(argv[4]);
    const int signal = std::atoi(argv[5]);
    if (argc > 6) {
        // A write beyond the limit then fails as on a full disk, instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit { static_cast<rlim_t>(std::atol(argv[6])), static_cast<rlim_t>(std::atol(argv[6])) };
        setrlimit(RLIMIT_FSIZE, &limit);
    }

    lumigal::GalleryOptions options;
    options.LastDir = argv[1];
    options.IncludeSubDirs = true;
    options.Thumbnails.Size = 20;
    options.Thumbnails.LargeSize = 32;
    options.Web.SiteFolder = argv[2];
    options.Web.Viewer = true;
    options.Web.Albums = true;
    options.Web.HighDensity = true;
    options.Web.Originals = true;
    long pictures = 0;
    long pages = 0;
    lumigal::GalleryCallbacks callbacks;
    callbacks.ThumbnailMade = [&](std::int64_t, std::int64_t) {
        if (step == "picture" && ++pictures == count)
            std::raise(signal);
    };
    callbacks.PageWritten = [&](const std::string&) {
        if (step == "page" && ++pages == count)
            std::raise(signal);
    };
    try {
        lumigal::createGallery(options, callbacks);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
