// SPDX-License-Identifier: MIT
#pragma once

#include "settings/GalleryOptions.h"

#include <string>

namespace lumigal {

/// The words of a modern page's link back (to the previous page or photo), as markup: the
/// custom text when one is chosen, else "« Previous".
std::string previousLinkText(const GalleryOptions& settings);

/// The same for the link on: the custom text, else "Next »".
std::string nextLinkText(const GalleryOptions& settings);

} // namespace lumigal
