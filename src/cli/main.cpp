// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "common/SignalCleanup.h"

#include <csignal>
#include <iostream>

int main(int argc, char** argv)
{
    lumigal::installSignalCleanup();
    // When the reader of stdout goes away (lumigal-cli DIR | head -1) the gallery is still
    // completed; the lost output is then reported on stderr with exit status 2.
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumigal::cli::runCli(args, std::cout, std::cerr, lumigal::cli::processEnvironment());
}
