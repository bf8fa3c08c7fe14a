// SPDX-License-Identifier: MIT
// A descriptor has one owner, which closes it on every way out.
#include "common/FileDescriptor.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

using namespace lumigal;

namespace {

// Follows raw descriptor numbers through their owner's life: end of scope, exception, move, reset
// and explicit close. The tests let a FileDescriptor own what openNull returns, note the bare
// number beside it, and ask isOpen about that number once the owner should have let go.
int openNull()
{
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    return fd;
}

// F_GETFD fails on a number that is not open. The kernel hands out freed numbers again, so ask
// before anything else is opened, or a new descriptor could pass for the old one.
bool isOpen(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

TEST(FileDescriptor, ClosesOnEveryWayOutOfAScope)
{
    int fd = -1;
    {
        const FileDescriptor owner(openNull());
        fd = owner.get();
        EXPECT_TRUE(owner);
        EXPECT_TRUE(isOpen(fd));
    }
    EXPECT_FALSE(isOpen(fd));

    try {
        const FileDescriptor owner(openNull());
        fd = owner.get();
        // Unwinding destroys the owner before the handler is entered, so the number is already
        // closed after the catch.
        throw std::runtime_error("failure");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(isOpen(fd));
}

TEST(FileDescriptor, AFailedOpenGivesAClosedOne)
{
    const FileDescriptor none(::open("/nonexistent/file", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), -1);
    const FileDescriptor empty;
    EXPECT_FALSE(empty);
}

TEST(FileDescriptor, MovingHandsTheDescriptorOverAndClosesTheOneReplaced)
{
    FileDescriptor first(openNull());
    const int firstFd = first.get();
    FileDescriptor second(std::move(first));
    EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): the owner moved from holds nothing
    EXPECT_EQ(second.get(), firstFd);
    EXPECT_TRUE(isOpen(firstFd));

    FileDescriptor third(openNull());
    const int thirdFd = third.get();
    // Two descriptors are open here: the assignment has to close the one third held, or it would
    // leak, and take over firstFd without closing it.
    third = std::move(second);
    EXPECT_FALSE(isOpen(thirdFd));
    EXPECT_EQ(third.get(), firstFd);
    EXPECT_TRUE(isOpen(firstFd));
}

TEST(FileDescriptor, ResetKeepsTheErrorNumberOfTheFailureItReports)
{
    FileDescriptor owner(openNull());
    const int fd = owner.get();
    // Stands for an earlier failure whose cause the caller still wants to report after cleaning
    // up.
    errno = ENOSPC;
    owner.reset();
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_FALSE(isOpen(fd));
}

TEST(FileDescriptor, CloseReportsTheSystemsAnswer)
{
    FileDescriptor owner(openNull());
    const int fd = owner.get();
    EXPECT_TRUE(owner.close());
    EXPECT_FALSE(owner);
    EXPECT_FALSE(isOpen(fd));
    // Cleared so that EBADF can only come from the second close, which has no descriptor left to
    // close.
    errno = 0;
    EXPECT_FALSE(owner.close());
    EXPECT_EQ(errno, EBADF);
}

} // namespace
