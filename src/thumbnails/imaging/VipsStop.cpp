// SPDX-License-Identifier: MIT
#include "VipsStop.h"

#include <cerrno>

namespace lumigal::imaging {

namespace {

// The library's source of a descriptor, with a look at the stop before each read. Decoders
// read the file as they go (those of a whole image at its first pixel too), a few kilobytes at
// a time, so a stop ends them within a strip of pixels; a file the library maps instead (GIF,
// WebP) is decoded without reads, in one piece.
struct StoppableSource {
    VipsSource Parent;
    StopCheck Stop;
};

struct StoppableSourceClass {
    VipsSourceClass Parent;
};

gint64 (*parentRead)(VipsSource*, void*, size_t) = nullptr;

gint64 readUnlessStopped(VipsSource* source, void* data, size_t length)
{
    if (reinterpret_cast<StoppableSource*>(source)->Stop.stopped()) {
        // As read(2) fails; the library sets its own error from it.
        errno = ECANCELED;
        return -1;
    }
    return parentRead(source, data, length);
}

void initClass(gpointer klass, gpointer)
{
    VipsSourceClass* source = VIPS_SOURCE_CLASS(klass);
    parentRead = VIPS_SOURCE_CLASS(g_type_class_peek_parent(klass))->read;
    source->read = readUnlessStopped;
}

GType stoppableSourceType()
{
    // Registered once for the process; the module is never unloaded.
    static const GType type = g_type_register_static_simple(VIPS_TYPE_SOURCE, "LumigalStoppableSource",
        sizeof(StoppableSourceClass), initClass, sizeof(StoppableSource), nullptr, GTypeFlags(0));
    return type;
}

} // namespace

VipsSource* stoppableSource(int descriptor, const StopCheck& stop)
{
    // As vips_source_new_from_descriptor makes one, which reads a copy of the descriptor.
    auto* source
        = static_cast<StoppableSource*>(g_object_new(stoppableSourceType(), "descriptor", descriptor, nullptr));
    source->Stop = stop;
    if (vips_object_build(VIPS_OBJECT(source)) != 0) {
        g_object_unref(source);
        return nullptr;
    }
    return &source->Parent;
}

} // namespace lumigal::imaging
