// SPDX-License-Identifier: MIT
// Runs a program as a child of its own, its work bounded, and prints how it ended, its peak
// resident memory (KiB) and its work (seconds of processor time, all threads). A test starts
// this probe rather than the program: a child the test started itself would count the test's
// own memory, which it shares until it starts the program.
// Usage: usage_probe CPU_SECONDS PROGRAM ARGUMENT...   (the program's output goes to /dev/null)
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: usage_probe CPU_SECONDS PROGRAM ARGUMENT...\n");
        return 64;
    }
    const rlim_t seconds = std::strtoul(argv[1], nullptr, 10);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit { seconds, seconds };
        const int out = ::open("/dev/null", O_WRONLY);
        if (::setrlimit(RLIMIT_CPU, &limit) != 0 || out < 0 || ::dup2(out, 1) < 0)
            ::_exit(126);
        ::execv(argv[2], argv + 2);
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage { };
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child)
        return 1;
    const double work = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    std::printf("%d %ld %.3f\n", status, usage.ru_maxrss, work);
    return 0;
}
