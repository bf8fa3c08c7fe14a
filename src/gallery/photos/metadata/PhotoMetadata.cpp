// SPDX-License-Identifier: MIT
#include "gallery/photos/metadata/PhotoMetadata.h"

#include "common/AsciiCase.h"
#include "metadata/MetadataFieldTable.h"
#include "text/Utf8.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace lumigal {

namespace {

constexpr std::size_t MaxFieldBytes = 64 * 1024;

// Between the parts of the line of details.
constexpr std::string_view Separator = " \xC2\xB7 ";

// What cameras and tools write into a title or description when nobody wrote one: the camera's
// name, the folder it files photos in, or the name of a language where its text belongs.
constexpr std::array<std::string_view, 9> Placeholders { "OLYMPUS DIGITAL CAMERA", "SONY DSC", "DIGITAL CAMERA",
    "KONICA MINOLTA DIGITAL CAMERA", "MINOLTA DIGITAL CAMERA", "SAMSUNG DIGITAL CAMERA", "DCF", "DCIM", "x-default" };

// The number the count digits at at write; anything but a digit there (a sign too) clears ok.
int digits(std::string_view text, std::size_t at, std::size_t count, bool& ok)
{
    int value = 0;
    for (const char c : text.substr(at, count)) {
        ok = ok && ascii::isDigit(c);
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
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The whole number text writes in decimal digits, or nothing for a text of another form or a
// number beyond a signed 64-bit one.
std::optional<std::uint64_t> wholeNumber(std::string_view text)
{
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0; // nineteen digits fit
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional(value) : std::nullopt;
}

// "n/d" as a number, or nothing for a text of another form or a zero denominator.
std::optional<double> rational(std::string_view text)
{
    const std::size_t slash = text.find('/');
    const std::optional<std::uint64_t> numerator = wholeNumber(text.substr(0, slash));
    const std::optional<std::uint64_t> denominator
        = slash == std::string_view::npos ? std::optional<std::uint64_t>(1) : wholeNumber(text.substr(slash + 1));
    if (!numerator || !denominator || *denominator == 0)
        return std::nullopt;
    return static_cast<double>(*numerator) / static_cast<double>(*denominator);
}

// Appends a number with at most one decimal, none when it is whole: "1.8", "8", "18.5".
void appendShortNumber(std::string& out, double value)
{
    const double tenths = std::round(value * 10);
    // Written from the whole number of tenths, as printf would round it, only faster: every
    // photo's line of details is written anew by each run.
    if (tenths >= 0 && tenths < 1e15) {
        const auto whole = static_cast<long long>(tenths);
        char text[24];
        const auto end = std::to_chars(text, text + sizeof text, whole / 10).ptr;
        out.append(text, end);
        if (whole % 10 != 0)
            out.append(1, '.').append(1, static_cast<char>('0' + whole % 10));
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, std::fmod(tenths, 10) == 0 ? "%.0f" : "%.1f", tenths / 10);
    out += text;
}

// Appends an exposure time of seconds, which must be more than none.
void appendExposure(std::string& out, double seconds)
{
    // A fraction of a second shows as 1/N when it is one ("1/200 s", "1/2 s"). From 0.3 s on, a
    // time that is none ("0.6 s", "0.4 s") shows its decimals, as cameras show it: rounded to 1/N
    // it would read as another stop ("1/2 s").
    const double inverse = 1 / seconds;
    if (seconds >= 1 || (seconds >= 0.3 && std::fabs(inverse - std::round(inverse)) > 0.01 * inverse)) {
        appendShortNumber(out, seconds);
    } else {
        out += "1/";
        appendShortNumber(out, std::round(inverse));
    }
    out += " s";
}

// What a clock showed: "YYYY:MM:DD HH:MM:SS" read.
struct WallClock {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    std::int64_t Seconds = 0; ///< since the epoch, were the clock's time zone UTC
};

// The wall clock dateTime names; nothing for a text of another form, an impossible date or the
// all-zero date some cameras write.
std::optional<WallClock> wallClock(std::string_view dateTime)
{
    dateTime = ascii::trimmed(dateTime);
    if (dateTime.size() != 19 || dateTime[4] != ':' || dateTime[7] != ':' || dateTime[10] != ' ' || dateTime[13] != ':'
        || dateTime[16] != ':')
        return std::nullopt;
    // Every photo's date is read anew by each run, so it is read by hand.
    static constexpr std::array<std::size_t, 14> DigitsAt { 0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18 };
    for (const std::size_t at : DigitsAt)
        if (dateTime[at] < '0' || dateTime[at] > '9')
            return std::nullopt;
    const auto number = [dateTime](std::size_t at, std::size_t count) {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i)
            value = value * 10 + (dateTime[i] - '0');
        return value;
    };
    WallClock clock { number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2), number(17, 2) };
    static constexpr int MonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (clock.Year < 1800 || clock.Month < 1 || clock.Month > 12 || clock.Day < 1 || clock.Hour > 23
        || clock.Minute > 59 || clock.Second > 60)
        return std::nullopt;
    const bool leapYear = clock.Year % 4 == 0 && (clock.Year % 100 != 0 || clock.Year % 400 == 0);
    if (clock.Day > MonthDays[clock.Month - 1] + (clock.Month == 2 && leapYear ? 1 : 0))
        return std::nullopt;
    clock.Seconds = daysFromCivil(clock.Year, unsigned(clock.Month), unsigned(clock.Day)) * 86400 + clock.Hour * 3600
        + clock.Minute * 60 + clock.Second;
    return clock;
}

// Appends "2024:05:01 14:03:22" as "2024-05-01 14:03", the wall clock where it was taken.
void appendShownDate(std::string& out, std::string_view dateTime)
{
    out.append(dateTime.substr(0, 4)).append(1, '-').append(dateTime.substr(5, 2)).append(1, '-');
    out.append(dateTime.substr(8, 8));
}

// True when text is UTF-8: every run reads every photo's values anew, nearly all of them ASCII,
// which is told at once.
bool isUtf8Text(std::string_view text)
{
    unsigned char bits = 0;
    for (const char c : text)
        bits |= static_cast<unsigned char>(c);
    return bits < 0x80 || isValidUtf8(text);
}

// The values of a photo's keys, read as the table says.
struct FieldReader {
    const MetadataValueViews& Values;
    std::vector<std::string>* Problems;

    void problem(std::string text) const
    {
        if (Problems)
            Problems->push_back(std::move(text));
    }

    // The value of key k as usable text, empty when absent or unusable.
    std::string_view text(std::size_t k) const
    {
        const std::string_view value = Values[k];
        if (value.empty())
            return {};
        if (value.size() > MaxFieldBytes) {
            problem("its " + std::string(MetadataKeys[k].Name) + " is longer than 64 KiB");
            return {};
        }
        if (!isUtf8Text(value)) {
            problem("its " + std::string(MetadataKeys[k].Name) + " is not UTF-8 text");
            return {};
        }
        return ascii::trimmed(value);
    }

    // The value of key k as a caption's text: empty also when it is only a placeholder.
    std::string_view caption(std::size_t k) const
    {
        const std::string_view value = text(k);
        for (const std::string_view placeholder : Placeholders)
            if (ascii::equalsIgnoringCase(value, placeholder))
                return {};
        return value;
    }

    // The first usable text of the field for use; with asCaption, as a caption's.
    std::string_view first(MetadataUse use, bool asCaption = false) const
    {
        const MetadataField& field = metadataField(use);
        for (std::size_t s = 0; s < field.Sources.size() && field.Sources[s].Key; ++s) {
            const std::size_t k = metadataKeyIndex(use, s);
            if (const std::string_view value = asCaption ? caption(k) : text(k); !value.empty())
                return value;
        }
        return {};
    }

    // The number the field for use gives, read as its kind says.
    std::optional<double> number(MetadataUse use) const
    {
        const std::string_view value = first(use);
        if (metadataField(use).Kind == MetadataKind::Rational)
            return rational(value);
        const std::optional<std::uint64_t> whole = wholeNumber(value);
        return whole ? std::optional(static_cast<double>(*whole)) : std::nullopt;
    }

    struct Dated {
        std::optional<std::int64_t> Time; ///< with moment, else only whether there is one
        std::string_view DateTime; ///< the text it was read from
    };

    // The first source of the date taken that names a moment; with moment, which moment (the
    // time zone is looked up only then).
    Dated taken(bool moment) const
    {
        const MetadataField& field = metadataField(MetadataUse::Taken);
        for (std::size_t s = 0; s < field.Sources.size() && field.Sources[s].Key; ++s) {
            const std::string_view dateTime = text(metadataKeyIndex(MetadataUse::Taken, s));
            const std::string_view offset
                = field.Sources[s].OffsetKey ? text(metadataKeyIndex(MetadataUse::Taken, s, true)) : std::string_view();
            if (const std::optional<WallClock> clock = wallClock(dateTime))
                return Dated { moment ? takenTime(dateTime, offset) : clock->Seconds, dateTime };
            if (!dateTime.empty() && dateTime.find_first_not_of("0: ") != std::string_view::npos)
                problem("its " + std::string(field.Sources[s].Name) + " \"" + std::string(dateTime) + "\" is no date");
        }
        return {};
    }

    // The line of details, appended to line when given; else only its problems are met.
    void details(std::string* line) const
    {
        const Dated dated = taken(false);
        const std::string_view make = first(MetadataUse::CameraMaker);
        const std::string_view model = first(MetadataUse::CameraModel);
        const std::string_view lens = first(MetadataUse::Lens);
        const std::optional<double> focal = number(MetadataUse::FocalLength);
        const std::optional<double> aperture = number(MetadataUse::Aperture);
        const std::optional<double> exposure = number(MetadataUse::ExposureTime);
        const std::optional<double> iso = number(MetadataUse::IsoSpeed);
        if (!line)
            return;
        const std::size_t start = line->size();
        // Each part after the first follows a separator.
        const auto part = [line, start]() -> std::string& {
            if (line->size() > start)
                line->append(Separator);
            return *line;
        };
        if (dated.Time)
            appendShownDate(part(), dated.DateTime);
        // Most models name their maker already ("Canon EOS 5D"); some makers add "Corporation".
        const std::string_view makeWord = make.substr(0, make.find(' '));
        const bool named
            = model.size() >= makeWord.size() && ascii::equalsIgnoringCase(model.substr(0, makeWord.size()), makeWord);
        if (!make.empty() && !named && !model.empty())
            part().append(make).append(1, ' ').append(model);
        else if (!make.empty() && !named)
            part().append(make);
        else if (!model.empty())
            part().append(model);
        if (!lens.empty())
            part().append(lens);
        if (focal && *focal > 0) {
            appendShortNumber(part(), *focal);
            line->append(" mm");
        }
        if (aperture && *aperture > 0)
            appendShortNumber(part().append("f/"), *aperture);
        if (exposure && *exposure > 0)
            appendExposure(part(), *exposure);
        if (iso && *iso > 0)
            appendShortNumber(part().append("ISO "), *iso);
    }
};

// What each use reads its field as.
constexpr bool kindsAsUsed()
{
    using enum MetadataUse;
    const auto is = [](MetadataUse use, auto... kinds) { return ((metadataField(use).Kind == kinds) || ...); };
    return is(Title, MetadataKind::Text) && is(Description, MetadataKind::Text) && is(CameraMaker, MetadataKind::Text)
        && is(CameraModel, MetadataKind::Text) && is(Lens, MetadataKind::Text)
        && is(Taken, MetadataKind::DateTimeWithOffset) && is(FocalLength, MetadataKind::Rational, MetadataKind::Integer)
        && is(Aperture, MetadataKind::Rational, MetadataKind::Integer)
        && is(ExposureTime, MetadataKind::Rational, MetadataKind::Integer)
        && is(IsoSpeed, MetadataKind::Rational, MetadataKind::Integer);
}
static_assert(kindsAsUsed(), "a field of the table is of a kind its use does not read");

} // namespace

std::optional<std::int64_t> takenTime(std::string_view dateTime, std::string_view offset)
{
    const std::optional<WallClock> clock = wallClock(dateTime);
    if (!clock)
        return std::nullopt;
    offset = ascii::trimmed(offset);
    if (offset.size() == 6 && (offset[0] == '+' || offset[0] == '-') && offset[3] == ':') {
        bool offsetOk = true;
        const int hours = digits(offset, 1, 2, offsetOk);
        const int minutes = digits(offset, 4, 2, offsetOk);
        if (offsetOk && hours <= 14 && minutes <= 59)
            return clock->Seconds - (offset[0] == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    // Without an offset the camera's clock is taken to have shown this machine's time.
    std::tm local {};
    local.tm_year = clock->Year - 1900;
    local.tm_mon = clock->Month - 1;
    local.tm_mday = clock->Day;
    local.tm_hour = clock->Hour;
    local.tm_min = clock->Minute;
    local.tm_sec = clock->Second;
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return seconds == static_cast<std::time_t>(-1) ? std::optional<std::int64_t>(clock->Seconds)
                                                   : std::optional<std::int64_t>(seconds);
}

MetadataCaption metadataCaption(const MetadataValueViews& values, std::vector<std::string>* problems)
{
    const FieldReader fields { values, problems };
    const std::string_view title = fields.first(MetadataUse::Title, true);
    return MetadataCaption { title, fields.first(MetadataUse::Description, true) };
}

std::optional<std::int64_t> metadataTaken(const MetadataValueViews& values, std::vector<std::string>* problems)
{
    return FieldReader { values, problems }.taken(true).Time;
}

void appendMetadataDetails(std::string& line, const MetadataValueViews& values)
{
    FieldReader { values, nullptr }.details(&line);
}

MetadataCheck checkMetadata(const MetadataValueViews& values, bool taken)
{
    MetadataCheck check;
    const FieldReader fields { values, &check.Problems };
    // Only a text too long or not UTF-8 is a problem as a text, whichever source it is of: with
    // none, what remains is whether the date taken is one.
    const auto usable = [](std::string_view value) { return value.size() <= MaxFieldBytes && isUtf8Text(value); };
    if (std::all_of(values.begin(), values.end(), usable)) {
        const FieldReader::Dated dated = fields.taken(taken);
        if (taken)
            check.Taken = dated.Time;
        return check;
    }
    fields.first(MetadataUse::Title, true);
    fields.first(MetadataUse::Description, true);
    // The date taken's problems, then those of the rest of the details.
    fields.details(nullptr);
    if (taken)
        check.Taken = metadataTaken(values);
    return check;
}

PhotoInfo photoInfoFromValues(const MetadataValueViews& values, std::vector<std::string>& problems)
{
    problems = checkMetadata(values, false).Problems;
    const MetadataCaption caption = metadataCaption(values);
    PhotoInfo info;
    info.Caption = PhotoCaption { std::string(caption.Title), std::string(caption.Description) };
    info.Taken = metadataTaken(values);
    appendMetadataDetails(info.Details, values);
    return info;
}

} // namespace lumigal
