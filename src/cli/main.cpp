#include "cli/Cli.h"

#include <iostream>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumigal::cli::runCli(args, std::cout, std::cerr, lumigal::cli::processEnvironment());
}
