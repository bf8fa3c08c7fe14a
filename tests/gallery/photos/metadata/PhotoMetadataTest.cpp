// SPDX-License-Identifier: MIT
#include "MetadataValuesByKey.h"

#include "gallery/photos/metadata/PhotoMetadata.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace lumigal;
using lumigal::test::metadataValues;
using lumigal::test::ValuesByKey;

namespace {

// One row of the table below. Name becomes part of the test's name, so it must be unique and made
// of letters, digits or underscores; an empty Taken means the text gives no moment.
struct TimeCase {
    const char* Name;
    const char* DateTime;
    const char* Offset;
    std::optional<std::int64_t> Taken;
};

class TakenTime : public testing::TestWithParam<TimeCase> { };

TEST_P(TakenTime, ReadsTheMomentOrNothing)
{
    EXPECT_EQ(takenTime(GetParam().DateTime, GetParam().Offset), GetParam().Taken);
}

// The first three rows are one moment: 14:03:22 at +02:00 and 08:33:22 at -03:30 are both 12:03:22
// UTC. The years 2024 and 2000 have a February 29, while 1900 has none although 4 divides it. The
// signed rows guard against number parsing that takes "+1" or "-1" for two digits, which would
// turn a malformed text into a date.
INSTANTIATE_TEST_SUITE_P(Cases, TakenTime,
    testing::Values(TimeCase { "AtUtc", "2024:05:01 12:03:22", "+00:00", 1714565002 },
        TimeCase { "EastOfUtc", "2024:05:01 14:03:22", "+02:00", 1714565002 },
        TimeCase { "WestOfUtcWithHalfHours", "2024:05:01 08:33:22", "-03:30", 1714565002 },
        TimeCase { "LeapDay", "2024:02:29 00:00:00", "+00:00", 1709164800 },
        TimeCase { "LeapDayOfACenturyYearOfFourHundred", "2000:02:29 00:00:00", "+00:00", 951782400 },
        TimeCase { "February29OfACommonYear", "2023:02:29 12:00:00", "+00:00", std::nullopt },
        TimeCase { "February29OfACenturyYear", "1900:02:29 12:00:00", "+00:00", std::nullopt },
        TimeCase { "February30", "2024:02:30 12:00:00", "+00:00", std::nullopt },
        TimeCase { "BlanksAround", " 2024:05:01 12:03:22 ", " +00:00", 1714565002 },
        TimeCase { "Empty", "", "", std::nullopt }, TimeCase { "AllZero", "0000:00:00 00:00:00", "", std::nullopt },
        TimeCase { "Blanked", "    :  :     :  :  ", "", std::nullopt },
        TimeCase { "DashesInTheDate", "2024-05-01 12:03:22", "+00:00", std::nullopt },
        TimeCase { "MonthThirteen", "2024:13:01 12:03:22", "+00:00", std::nullopt },
        TimeCase { "April31", "2024:04:31 12:03:22", "+00:00", std::nullopt },
        TimeCase { "HourTwentyFour", "2024:05:01 24:00:00", "+00:00", std::nullopt },
        TimeCase { "SignedDigits", "2024:05:+1 12:03:22", "+00:00", std::nullopt },
        TimeCase { "ANegativeHour", "2024:05:01 -1:03:22", "+00:00", std::nullopt },
        TimeCase { "ANegativeSecond", "2024:05:01 12:03:-2", "+00:00", std::nullopt }),
    [](const testing::TestParamInfo<TimeCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// A missing offset and an unusable one count the same: the date is kept and read in the local
// zone, so the expected value is computed with mktime and holds on a machine in any zone.
TEST(TakenTimeTest, WithoutAnOffsetTheMachinesZoneCounts)
{
    std::tm local {};
    local.tm_year = 2024 - 1900;
    // Months count from 0 here, so 4 is May.
    local.tm_mon = 4;
    local.tm_mday = 1;
    local.tm_hour = 12;
    local.tm_min = 3;
    local.tm_sec = 22;
    // A negative value lets mktime find out whether summer time applied. Leaving it at 0 would put
    // the expected moment an hour off in zones that have summer time in May.
    local.tm_isdst = -1;
    EXPECT_EQ(takenTime("2024:05:01 12:03:22"), std::int64_t(std::mktime(&local)));
    EXPECT_EQ(takenTime("2024:05:01 12:03:22", "garbage"), std::int64_t(std::mktime(&local)));
    // A second sign spoils the offset; it must not be read as minus one hour.
    EXPECT_EQ(takenTime("2024:05:01 12:03:22", "+-1:00"), std::int64_t(std::mktime(&local)));
}

// Metadata values by key, with the info and the exact list of problems they must give. In Info the
// inner braces hold title and description, followed by the moment taken and the line of details.
struct FieldsCase {
    const char* Name;
    ValuesByKey Fields;
    PhotoInfo Info;
    std::vector<std::string> Problems;
};

class FieldsToInfo : public testing::TestWithParam<FieldsCase> { };

TEST_P(FieldsToInfo, CombineAsTheyShould)
{
    std::vector<std::string> problems;
    // The temporary made by metadataValues lives until the whole expression ends, so the views
    // stay usable during the call.
    EXPECT_EQ(photoInfoFromValues(metadataValues(GetParam().Fields).views(), problems), GetParam().Info);
    EXPECT_EQ(problems, GetParam().Problems);
}

// A title is looked for in XMP before IPTC, and a source that is unusable hands over to the next.
// The lone byte E9 is not UTF-8, and the long description is one byte over 65536. Rejected text
// and dates are named as problems, while unreadable numbers such as 18/0 vanish silently.
// Placeholders are matched without regard to case or surrounding blanks, but only as the whole
// text, so "DCIM folder of May" stays. Details have a fixed order: the focal length, 185/10 or
// 18.5 mm, precedes the exposure, 25/10 or 2.5 s, though it was given second.
INSTANTIATE_TEST_SUITE_P(Cases, FieldsToInfo,
    testing::Values(FieldsCase { "InvalidUtf8FallsBackToTheNextSource",
                        { { "Xmp.dc.title", "Caf\xE9" }, { "Iptc.Application2.ObjectName", "Cafe" } },
                        { { "Cafe", "" }, std::nullopt, "" }, { "its XMP title is not UTF-8 text" } },
        FieldsCase { "OversizedTextIsLeftOut",
            { { "Xmp.dc.description", std::string(64 * 1024 + 1, 'x') }, { "Exif.Image.ImageDescription", "short" } },
            { { "", "short" }, std::nullopt, "" }, { "its XMP description is longer than 64 KiB" } },
        FieldsCase { "ABadDateIsNamed", { { "Exif.Photo.DateTimeOriginal", "yesterday" } }, {},
            { "its date taken \"yesterday\" is no date" } },
        FieldsCase { "UnreadableNumbersAreLeftOut",
            { { "Exif.Photo.FNumber", "18/0" }, { "Exif.Photo.ExposureTime", "x" },
                { "Exif.Photo.ISOSpeedRatings", "-5" }, { "Exif.Photo.FocalLength", "0/1" } },
            {}, {} },
        FieldsCase { "LongExposureAndFractionalFocalLength",
            { { "Exif.Photo.ExposureTime", "25/10" }, { "Exif.Photo.FocalLength", "185/10" } },
            { {}, std::nullopt, "18.5 mm \xC2\xB7 2.5 s" }, {} },
        FieldsCase { "PlaceholdersAreNoCaptionsAndTheNextSourceCounts",
            { { "Xmp.dc.title", "x-default" }, { "Iptc.Application2.ObjectName", "Quay" },
                { "Xmp.dc.description", "SONY DSC" }, { "Iptc.Application2.Caption", " DCIM " },
                { "Exif.Image.ImageDescription", "Gulls" } },
            { { "Quay", "Gulls" }, std::nullopt, "" }, {} },
        FieldsCase { "OnlyPlaceholdersAndBlanksGiveNoCaption",
            { { "Xmp.dc.title", " \t " }, { "Iptc.Application2.ObjectName", "OLYMPUS DIGITAL CAMERA" },
                { "Xmp.dc.description", "" }, { "Iptc.Application2.Caption", "olympus digital camera" },
                { "Exif.Image.ImageDescription", "X-Default" } },
            {}, {} },
        FieldsCase { "APlaceholderInsideACaptionStays", { { "Xmp.dc.title", "DCIM folder of May" } },
            { { "DCIM folder of May", "" }, std::nullopt, "" }, {} },
        FieldsCase { "February29OfACommonYearIsNamed", { { "Exif.Photo.DateTimeOriginal", "2023:02:29 12:00:00" } }, {},
            { "its date taken \"2023:02:29 12:00:00\" is no date" } }),
    [](const testing::TestParamInfo<FieldsCase>& paramInfo) { return std::string(paramInfo.param.Name); });

// An exposure time as a fraction and the text that must be shown for it.
struct ExposureCase {
    const char* Name;
    const char* ExposureTime; ///< as the module gives it
    const char* Shown;
};

class ExposureText : public testing::TestWithParam<ExposureCase> { };

// The exposure is the only value given, so Details must hold its text and nothing else.
TEST_P(ExposureText, NamesTheTimeTheCameraTook)
{
    std::vector<std::string> problems;
    // Kept in a variable so that the values outlive the views passed on below.
    const MetadataValues values = metadataValues({ { "Exif.Photo.ExposureTime", GetParam().ExposureTime } });
    EXPECT_EQ(photoInfoFromValues(values.views(), problems).Details, GetParam().Shown);
}

// A time that reduces to one over a whole number is shown as that fraction: 5/1000 becomes 1/200
// s. Others are shown as decimals: 4/10 reduces to 2/5 and gives 0.4 s, and 3/10 gives 0.3 s
// instead of being rounded to 1/3. Whole seconds lose their denominator, so 30/1 is 30 s.
INSTANTIATE_TEST_SUITE_P(Cases, ExposureText,
    testing::Values(ExposureCase { "AShortFraction", "1/200", "1/200 s" },
        ExposureCase { "AFractionGivenInTenths", "5/1000", "1/200 s" }, ExposureCase { "AQuarter", "1/4", "1/4 s" },
        ExposureCase { "AThird", "1/3", "1/3 s" }, ExposureCase { "AHalf", "1/2", "1/2 s" },
        ExposureCase { "SixTenths", "6/10", "0.6 s" }, ExposureCase { "EightTenths", "8/10", "0.8 s" },
        ExposureCase { "FourTenths", "4/10", "0.4 s" }, ExposureCase { "ThreeTenths", "3/10", "0.3 s" },
        ExposureCase { "OneSecond", "1/1", "1 s" }, ExposureCase { "ThirtySeconds", "30/1", "30 s" }),
    [](const testing::TestParamInfo<ExposureCase>& paramInfo) { return std::string(paramInfo.param.Name); });

} // namespace
