// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoInfo.h"
#include "metadata/MetadataValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumigal {

/// The moment "YYYY:MM:DD HH:MM:SS" names, in seconds since the epoch: at offset ("+02:00",
/// "-05:30") from UTC when one is given, else in the machine's own time zone. Nothing for a
/// text of another form, an impossible date or the all-zero date some cameras write.
std::optional<std::int64_t> takenTime(std::string_view dateTime, std::string_view offset = {});

// What a photo's metadata says, read from the values of the keys of MetadataFieldTable as the
// metadata module gives them. The cache keeps those values, so every run reads what follows from
// them anew (in its own time zone and way of writing dates and numbers).
//
// Each field takes the first of its sources that gives a usable value. A text that is blank, not
// UTF-8 or of more than 64 KiB gives none; one that is there but not usable adds a problem to
// problems, when given ("its XMP title is not UTF-8 text"), and so does a date that is none.

/// A caption as views into the values it was read from.
struct MetadataCaption {
    std::string_view Title;
    std::string_view Description;
};

/// The caption: the title and the description. A text that is only a placeholder cameras and
/// tools write where nobody wrote one ("OLYMPUS DIGITAL CAMERA", "SONY DSC", "DCIM",
/// "x-default") is no caption either.
MetadataCaption metadataCaption(const MetadataValueViews& values, std::vector<std::string>* problems = nullptr);

/// When the photo was taken, in seconds since the epoch (takenTime).
std::optional<std::int64_t> metadataTaken(
    const MetadataValueViews& values, std::vector<std::string>* problems = nullptr);

/// Appends the line of details to line: the date taken as the clock showed it where it was
/// taken, camera, lens, focal length, aperture, exposure time and ISO, those known, separated by
/// " · " ("2024-05-01 14:03 · Canon EOS 5D · 50 mm · f/1.8 · 1/200 s · ISO 100").
void appendMetadataDetails(std::string& line, const MetadataValueViews& values);

/// What a run reads of a photo's values before it writes any page.
struct MetadataCheck {
    /// The problems of every field, in the order of the table: what metadataCaption,
    /// metadataTaken and appendMetadataDetails meet.
    std::vector<std::string> Problems;
    std::optional<std::int64_t> Taken; ///< when asked for: when the photo was taken (metadataTaken)
};

/// Checks values, and with taken, reads when the photo was taken too.
MetadataCheck checkMetadata(const MetadataValueViews& values, bool taken);

/// All of the above at once.
PhotoInfo photoInfoFromValues(const MetadataValueViews& values, std::vector<std::string>& problems);

} // namespace lumigal
