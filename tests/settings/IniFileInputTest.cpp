// SPDX-License-Identifier: MIT
// What loading the settings file does with input that is not a sane text file.
#include "settings/IniFile.h"

#include "ScratchDir.h"
#include "common/Error.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace lumigal {
namespace {

using test::ScratchDir;

struct InputCase {
    const char* Name;
    // Makes the input in dir and returns its path.
    std::string (*Make)(const ScratchDir& dir);
    const char* Reason; // what the error says after the file's name
};

// An ordinary open for reading waits on a fifo until a writer comes. A loader that opened it that
// way would hang the test rather than fail it.
std::string makeFifo(const ScratchDir& dir)
{
    std::string path = dir.path("fifo.ini");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a string.
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
}

std::string makeHuge(const ScratchDir& dir)
{
    std::string path = dir.writeFile("huge.ini", "[Main]\n");
    // Stretches the file to one byte over the limit without writing the data, so the case costs
    // hardly any time.
    EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(IniFile::MaxFileSize + 1)), 0);
    return path;
}

// The UTF-16 texts are built with an explicit length, since a plain literal would end at its first
// zero byte. The one without a mark can be told only by the zero bytes between its characters.
const InputCase Inputs[] = {
    { "AFifoWithoutWriter", makeFifo, "it is not a regular file" },
    { "TheEndlessZeroDevice", [](const ScratchDir&) { return std::string("/dev/zero"); }, "it is not a regular file" },
    { "ALinkToTheZeroDevice",
        [](const ScratchDir& dir) {
            // The link itself says nothing of the device, so the kind of file has to be taken from
            // where the link leads.
            dir.makeSymlink("/dev/zero", "zero.ini");
            return dir.path("zero.ini");
        },
        "it is not a regular file" },
    { "TheEndlessRandomDevice", [](const ScratchDir&) { return std::string("/dev/urandom"); },
        "it is not a regular file" },
    { "AFolder", [](const ScratchDir& dir) { return dir.makeDir("folder.ini"); }, "it is a folder, not a file" },
    { "AFileOverSixteenMebibytes", makeHuge, "it is larger than 16 MiB" },
    { "Utf16WithLittleEndianMark",
        [](const ScratchDir& dir) { return dir.writeFile("le.ini", std::string("\xFF\xFE[\0M\0]\0", 8)); },
        "it is in UTF-16" },
    { "Utf16WithBigEndianMark",
        [](const ScratchDir& dir) { return dir.writeFile("be.ini", std::string("\xFE\xFF\0[\0M\0]", 8)); },
        "it is in UTF-16" },
    { "Utf16WithoutMark",
        [](const ScratchDir& dir) { return dir.writeFile("nomark.ini", std::string("[\0M\0]\0\r\0\n\0", 10)); },
        "it is in UTF-16" },
};

class IniFileInputTest : public ::testing::TestWithParam<InputCase> { };

TEST_P(IniFileInputTest, RefusesWithoutWaitingAndNamesTheFile)
{
    ScratchDir dir;
    const std::string path = GetParam().Make(dir);
    try {
        IniFile::load(path);
        // Reached only when load returns normally. An exception of another type passes the handler
        // and is reported by the test framework.
        FAIL() << "no error";
    } catch (const SettingsError& error) {
        // rfind with position 0 gives 0 only if the message begins with this text; more may follow
        // the reason.
        EXPECT_EQ(
            std::string(error.what()).rfind("Cannot read the settings file \"" + path + "\": " + GetParam().Reason, 0),
            0u)
            << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, IniFileInputTest, ::testing::ValuesIn(Inputs), [](const auto& paramInfo) { return paramInfo.param.Name; });

// "--settings /dev/null" is the usual way to say "no settings file": every default.
struct EmptyInputCase {
    const char* Name;
    std::string (*Make)(const ScratchDir& dir); // empty when this system or user cannot make it
};

// Without this the test framework would print the raw bytes of the struct, which are mostly
// addresses and tell the reader nothing.
void PrintTo(const EmptyInputCase& c, std::ostream* os)
{
    *os << c.Name;
}

const EmptyInputCase EmptyInputs[] = {
    { "TheNullDevice", [](const ScratchDir&) { return std::string("/dev/null"); } },
    { "ALinkToTheNullDevice",
        [](const ScratchDir& dir) {
            dir.makeSymlink("/dev/null", "null.ini");
            return dir.path("null.ini");
        } },
    { "ANullDeviceOfItsOwn",
        [](const ScratchDir& dir) {
            // Has the device number of /dev/null on Linux under another path, so a loader that
            // compared names would not recognise it. Making a device needs privileges; without
            // them the empty path makes the test skip itself.
            const std::string path = dir.path("null-device.ini");
            return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? path : std::string();
        } },
    { "AnEmptyFile", [](const ScratchDir& dir) { return dir.writeFile("empty.ini", ""); } },
};

class IniFileEmptyInputTest : public ::testing::TestWithParam<EmptyInputCase> { };

TEST_P(IniFileEmptyInputTest, ReadsAsAnEmptyFile)
{
    ScratchDir dir;
    const std::string path = GetParam().Make(dir);
    if (path.empty())
        GTEST_SKIP() << "cannot make the device here";
    const IniFile ini = IniFile::load(path);
    EXPECT_EQ(ini.toString(), "");
    // The key is reported as absent, not as present with an empty value.
    EXPECT_EQ(ini.readText("Main", "LastDir"), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Inputs, IniFileEmptyInputTest, ::testing::ValuesIn(EmptyInputs),
    [](const auto& paramInfo) { return paramInfo.param.Name; });

TEST(IniFileInputTest, CrOnlyFileReadsLineByLine)
{
    // Each carriage return ends a line by itself, which gives five lines; the last one counts
    // without an ending.
    const IniFile ini = IniFile::parse("[Main]\rColumn=3\rName=x\r[Misc]\rk=1");
    // The fallback differs from the stored value, so a line that was not split off shows up as 0
    // instead of 3.
    EXPECT_EQ(ini.readInteger("Main", "Column", 0), 3);
    EXPECT_EQ(ini.readString("Main", "Name", ""), "x");
    EXPECT_EQ(ini.readInteger("Misc", "k", 0), 1);
}

} // namespace
} // namespace lumigal
