// SPDX-License-Identifier: MIT
// Reads the metadata of each file named on the command line as a run would, for the fuzz
// harness: exit 0 when every file was read or refused with a message, anything else is a fault.
#include "gallery/photos/metadata/PhotoMetadata.h"
#include "metadata/MetadataModule.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace lumigal;
    if (argc < 3) {
        std::fprintf(stderr, "usage: metadata_probe MODULE FILE...\n");
        return 64;
    }
    const MetadataModule module = MetadataModule::load(argv[1]);
    for (int i = 2; i < argc; ++i) {
        try {
            std::vector<std::string> problems;
            const PhotoInfo info = photoInfoFromValues(module.read(argv[i]).views(), problems);
            std::printf("%s: title %zu, description %zu, details %zu, %zu problems\n", argv[i],
                info.Caption.Title.size(), info.Caption.Description.size(), info.Details.size(), problems.size());
        } catch (const MetadataError& error) {
            std::printf("%s: %s\n", argv[i], error.what());
        }
    }
    return 0;
}
