// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/PhotoMetadata.h"

#include "text/Windows1252.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace lumigal {

namespace {

constexpr std::size_t MaxFieldBytes = 64 * 1024;

// What cameras and tools write into a title or description when nobody wrote one: the camera's
// name, the folder it files photos in, or the name of a language where its text belongs.
constexpr std::array Placeholders { "OLYMPUS DIGITAL CAMERA", "SONY DSC", "DIGITAL CAMERA",
    "KONICA MINOLTA DIGITAL CAMERA", "MINOLTA DIGITAL CAMERA", "SAMSUNG DIGITAL CAMERA", "DCF", "DCIM", "x-default" };

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool sameLetters(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

// The number the count digits at at write; anything but a digit there (a sign too) clears ok.
int digits(std::string_view text, std::size_t at, std::size_t count, bool& ok)
{
    int value = 0;
    for (const char c : text.substr(at, count)) {
        ok = ok && c >= '0' && c <= '9';
        value = value * 10 + (c - '0');
    }
    return value;
}

// Days from 1970-01-01 to the given day of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// "n/d" as a number, or nothing for a text of another form or a zero denominator.
std::optional<double> rational(std::string_view text)
{
    const std::size_t slash = text.find('/');
    long long numerator = 0;
    long long denominator = 1;
    const std::string_view top = text.substr(0, slash);
    if (std::from_chars(top.data(), top.data() + top.size(), numerator).ptr != top.data() + top.size())
        return std::nullopt;
    if (slash != std::string_view::npos) {
        const std::string_view bottom = text.substr(slash + 1);
        if (std::from_chars(bottom.data(), bottom.data() + bottom.size(), denominator).ptr
            != bottom.data() + bottom.size())
            return std::nullopt;
    }
    if (denominator == 0 || numerator < 0 || denominator < 0)
        return std::nullopt;
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

// A number with at most one decimal, none when it is whole: "1.8", "8", "18.5".
std::string shortNumber(double value)
{
    char text[32];
    const double tenths = std::round(value * 10);
    std::snprintf(text, sizeof text, std::fmod(tenths, 10) == 0 ? "%.0f" : "%.1f", tenths / 10);
    return text;
}

std::string exposureText(double seconds)
{
    if (seconds <= 0)
        return {};
    // A fraction of a second shows as 1/N when it is one ("1/200 s", "1/2 s"). From 0.3 s on, a
    // time that is none ("0.6 s", "0.4 s") shows its decimals, as cameras show it: rounded to 1/N
    // it would read as another stop ("1/2 s").
    const double inverse = 1 / seconds;
    if (seconds >= 1 || (seconds >= 0.3 && std::fabs(inverse - std::round(inverse)) > 0.01 * inverse))
        return shortNumber(seconds) + " s";
    return "1/" + shortNumber(std::round(inverse)) + " s";
}

struct Fields {
    const MetadataFields& All;
    std::vector<std::string>& Problems;

    // The value of key as usable text, empty when absent or unusable.
    std::string text(std::string_view key, std::string_view what) const
    {
        for (const auto& [name, value] : All) {
            if (name != key)
                continue;
            if (value.size() > MaxFieldBytes) {
                Problems.push_back("its " + std::string(what) + " is longer than 64 KiB");
                return {};
            }
            if (!isValidUtf8(value)) {
                Problems.push_back("its " + std::string(what) + " is not UTF-8 text");
                return {};
            }
            return std::string(trimmed(value));
        }
        return {};
    }

    // The value of key as a caption's text: empty also when it is only a placeholder.
    std::string caption(std::string_view key, std::string_view what) const
    {
        std::string value = text(key, what);
        for (const char* placeholder : Placeholders)
            if (sameLetters(value, placeholder))
                return {};
        return value;
    }
};

// "2024:05:01 14:03:22" as "2024-05-01 14:03", the wall clock where it was taken.
std::string shownDate(std::string_view dateTime)
{
    std::string shown(dateTime.substr(0, 16));
    shown[4] = shown[7] = '-';
    return shown;
}

std::string detailsLine(const Fields& fields, bool dated, const std::string& dateTime)
{
    std::vector<std::string> parts;
    if (dated)
        parts.push_back(shownDate(dateTime));
    const std::string make = fields.text("Exif.Image.Make", "camera maker");
    std::string model = fields.text("Exif.Image.Model", "camera model");
    // Most models name their maker already ("Canon EOS 5D"); some makers add "Corporation".
    const std::string makeWord = make.substr(0, make.find(' '));
    if (!make.empty() && !(model.size() >= makeWord.size() && sameLetters(model.substr(0, makeWord.size()), makeWord)))
        model = model.empty() ? make : make + " " + model;
    if (!model.empty())
        parts.push_back(model);
    if (const std::string lens = fields.text("Exif.Photo.LensModel", "lens"); !lens.empty())
        parts.push_back(lens);
    if (const auto focal = rational(fields.text("Exif.Photo.FocalLength", "focal length")); focal && *focal > 0)
        parts.push_back(shortNumber(*focal) + " mm");
    if (const auto aperture = rational(fields.text("Exif.Photo.FNumber", "aperture")); aperture && *aperture > 0)
        parts.push_back("f/" + shortNumber(*aperture));
    if (const auto exposure = rational(fields.text("Exif.Photo.ExposureTime", "exposure time")); exposure)
        if (std::string text = exposureText(*exposure); !text.empty())
            parts.push_back(std::move(text));
    if (const auto iso = rational(fields.text("Exif.Photo.ISOSpeedRatings", "ISO speed")); iso && *iso > 0)
        parts.push_back("ISO " + shortNumber(*iso));
    std::string line;
    for (const std::string& part : parts)
        line.append(line.empty() ? "" : " \xC2\xB7 ").append(part);
    return line;
}

} // namespace

std::optional<std::int64_t> takenTime(std::string_view dateTime, std::string_view offset)
{
    dateTime = trimmed(dateTime);
    if (dateTime.size() != 19 || dateTime[4] != ':' || dateTime[7] != ':' || dateTime[10] != ' ' || dateTime[13] != ':'
        || dateTime[16] != ':')
        return std::nullopt;
    bool ok = true;
    const int year = digits(dateTime, 0, 4, ok);
    const int month = digits(dateTime, 5, 2, ok);
    const int day = digits(dateTime, 8, 2, ok);
    const int hour = digits(dateTime, 11, 2, ok);
    const int minute = digits(dateTime, 14, 2, ok);
    const int second = digits(dateTime, 17, 2, ok);
    static constexpr int MonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (!ok || year < 1800 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    const bool leapYear = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    if (day > MonthDays[month - 1] + (month == 2 && leapYear ? 1 : 0))
        return std::nullopt;
    const std::int64_t wallClock
        = daysFromCivil(year, unsigned(month), unsigned(day)) * 86400 + hour * 3600 + minute * 60 + second;

    offset = trimmed(offset);
    if (offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && offset[3] == ':') {
        bool offsetOk = true;
        const int hours = digits(offset, 1, 2, offsetOk);
        const int minutes = digits(offset, 4, 2, offsetOk);
        if (offsetOk && hours <= 14 && minutes <= 59)
            return wallClock - (offset[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    // Without an offset the camera's clock is taken to have shown this machine's time.
    std::tm local {};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return seconds == static_cast<std::time_t>(-1) ? std::optional<std::int64_t>(wallClock)
                                                   : std::optional<std::int64_t>(seconds);
}

PhotoInfo photoInfoFromFields(const MetadataFields& all, std::vector<std::string>& problems)
{
    const Fields fields { all, problems };
    PhotoInfo info;
    info.Caption.Title = fields.caption("Xmp.dc.title", "XMP title");
    if (info.Caption.Title.empty())
        info.Caption.Title = fields.caption("Iptc.Application2.ObjectName", "IPTC object name");
    info.Caption.Description = fields.caption("Xmp.dc.description", "XMP description");
    if (info.Caption.Description.empty())
        info.Caption.Description = fields.caption("Iptc.Application2.Caption", "IPTC caption");
    if (info.Caption.Description.empty())
        info.Caption.Description = fields.caption("Exif.Image.ImageDescription", "EXIF description");

    const std::string dateTime = fields.text("Exif.Photo.DateTimeOriginal", "date taken");
    info.Taken = takenTime(dateTime, fields.text("Exif.Photo.OffsetTimeOriginal", "time zone offset"));
    if (!info.Taken && !dateTime.empty() && dateTime.find_first_not_of("0: ") != std::string::npos)
        problems.push_back("its date taken \"" + dateTime + "\" is no date");
    info.Details = detailsLine(fields, info.Taken.has_value(), dateTime);
    return info;
}

} // namespace lumigal
