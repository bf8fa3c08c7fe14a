// SPDX-License-Identifier: MIT
#pragma once

#include "XmpText.h"

#include <vector>

namespace lumigal::metadata {

/// The library's XMP toolkit as the readers of every thread share it, held for one read.
///
/// The toolkit is started by the first read, with the lock the library asks for when several
/// threads parse XMP. Each namespace a packet declares that the library does not know yet is
/// registered with it for the whole process, by prefix, while the packet is parsed: a read that
/// registers one (or binds a known prefix to another URI) would pull a prefix from under another
/// read that uses it, which then fails. So such a read has the toolkit to itself; reads of
/// packets whose namespaces are all known already go on at once.
///
/// Each lookup of a prefix goes through every namespace registered, so photos that each bring
/// their own would make every read slower than the one before: once more than a few hundred
/// have piled up, the toolkit is started afresh, with no read under way.
class XmpUse {
public:
    /// Waits until the read may go on: alone when the namespaces its packets declare would
    /// register any.
    explicit XmpUse(const std::vector<XmpNamespace>& declared);
    /// Starts the toolkit afresh when this read brought it past the bound.
    ~XmpUse();
    XmpUse(const XmpUse&) = delete;
    XmpUse& operator=(const XmpUse&) = delete;

private:
    bool m_alone = false;
};

} // namespace lumigal::metadata
