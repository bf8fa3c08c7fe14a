// SPDX-License-Identifier: MIT
// Makes the thumbnails of the images named after the thumbnail folder as a run does, on every
// core, and prints those it could not read, one a line (then those too large, then "cancelled"
// when it was). Tests measure it from outside: a child process's peak memory and time are its
// own, whatever the test program holds.
// Usage: thumbnail_probe [--no-pixel-limit] [--cancel-once-decoding] FOLDER IMAGE...
#include "ThumbnailBatchRun.h"
#include "common/CancelledError.h"
#include "thumbnails/ImagingModule.h"
#include "thumbnails/ThumbnailBatch.h"

#include <exception>
#include <iostream>
#include <string_view>

int main(int argc, char** argv)
{
    lumigal::ThumbnailSpec spec;
    lumigal::ThumbnailBatchHooks hooks;
    int first = 1;
    for (; first < argc && std::string_view(argv[first]).starts_with("--"); ++first) {
        const std::string_view option = argv[first];
        if (option == "--no-pixel-limit")
            spec.MaxPixels = 0;
        else if (option == "--cancel-once-decoding")
            hooks.Cancelled = [] { return lumigal::ImagingModule::decodeCount() > 0; };
    }
    if (argc - first < 1) {
        std::cerr << "usage: thumbnail_probe [--no-pixel-limit] [--cancel-once-decoding] FOLDER IMAGE...\n";
        return 2;
    }
    std::vector<lumigal::ThumbnailJob> jobs;
    for (int i = first + 1; i < argc; ++i)
        jobs.push_back(lumigal::ThumbnailJob { argv[i], std::to_string(i) + ".png" });
    try {
        const lumigal::ThumbnailBatchResult result = lumigal::test::makeThumbnailsIn(argv[first], jobs, spec, hooks);
        for (const std::string& image : result.Unreadable)
            std::cout << image << '\n';
        for (const lumigal::OversizedImage& image : result.TooLarge)
            std::cout << image.Source << '\n';
    } catch (const lumigal::CancelledError&) {
        std::cout << "cancelled\n";
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
