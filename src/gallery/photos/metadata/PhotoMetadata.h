// SPDX-License-Identifier: MIT
#pragma once

#include "gallery/photos/PhotoInfo.h"
#include "metadata/MetadataModule.h"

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

/// What a photo's metadata fields say, combined: the title from XMP dc:title, else IPTC Object
/// Name; the description from XMP dc:description, else IPTC Caption-Abstract, else EXIF
/// ImageDescription; the date taken; and the line of details (date taken, camera, lens, focal
/// length, aperture, exposure time, ISO).
/// A text that is blank, or only a placeholder cameras and tools write where nobody wrote one
/// ("OLYMPUS DIGITAL CAMERA", "SONY DSC", "DCIM", "x-default"), is no caption: the next source
/// counts. A text that is not UTF-8, or of more than 64 KiB, is left out and adds a problem to
/// problems ("its XMP title is not UTF-8 text"); so is a date that cannot be read.
PhotoInfo photoInfoFromFields(const MetadataFields& fields, std::vector<std::string>& problems);

} // namespace lumigal
