// SPDX-License-Identifier: MIT
// Makes the thumbnails of the images named after the thumbnail folder as a run does, on every
// core, and prints those it could not read, one a line, then those too large. Tests measure it from outside: a
// child process's peak memory is its own, whatever the test program holds.
// Usage: thumbnail_probe FOLDER IMAGE...
#include "thumbnails/ThumbnailBatch.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cerr << "usage: thumbnail_probe FOLDER IMAGE...\n";
        return 2;
    }
    std::vector<lumigal::ThumbnailJob> jobs;
    for (int i = 2; i < argc; ++i)
        jobs.push_back(lumigal::ThumbnailJob { argv[i], std::to_string(i) + ".png" });
    try {
        const lumigal::ThumbnailBatchResult result = lumigal::makeThumbnails(argv[1], jobs, lumigal::ThumbnailSpec {});
        for (const std::string& image : result.Unreadable)
            std::cout << image << '\n';
        for (const lumigal::OversizedImage& image : result.TooLarge)
            std::cout << image.Source << '\n';
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
