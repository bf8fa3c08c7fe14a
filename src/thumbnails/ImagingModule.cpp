// SPDX-License-Identifier: MIT
#include "thumbnails/ImagingModule.h"

#include "common/CancelledError.h"
#include "common/ModuleFile.h"
#include "common/RegularFile.h"

#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

namespace lumigal {

namespace {

// Reaches an imaging library through function pointers looked up at run time. Loading opens the
// module, compares its ABI number and then resolves the functions, throwing at the first failure,
// so a loaded object has every pointer set. One instance is shared by the whole process, and the
// outcome of its loading is kept for later callers. A thumbnail request is translated into the
// module's plain structs, its result code into an exception where needed, and its buffers into
// strings before they are freed.
template <typename Function> Function symbol(void* handle, const char* name, const std::string& path)
{
    void* address = ::dlsym(handle, name);
    if (!address)
        throw Error("The imaging module \"" + path + "\" cannot be used: it lacks " + name + ".");
    return reinterpret_cast<Function>(address);
}

Error cannotLoad(const std::string& path, std::string_view reason)
{
    return Error(
        "Thumbnails need the imaging module \"" + path + "\", which cannot be loaded: " + std::string(reason) + ".");
}

std::once_flag sharedOnce;
// Set once by shared(); atomic so that isShared() may ask from any thread.
std::atomic<const ImagingModule*> sharedModule = nullptr;
// Written only inside the call_once below, which finishes before any caller reads it, so it needs
// no lock.
std::string sharedError;
std::atomic<std::uint64_t> decodes = 0;

} // namespace

std::string ImagingModule::defaultPath()
{
    return modulePath("lumigal-imaging.so");
}

const ImagingModule& ImagingModule::shared()
{
    // An exception leaving the lambda would make call_once run it again for the next caller.
    // Catching Error here makes a failed load final: later calls throw the same text without
    // another attempt.
    std::call_once(sharedOnce, [] {
        try {
            // Static, so that the pointer stored next stays valid after the lambda returns.
            static const ImagingModule module = load(defaultPath());
            sharedModule = &module;
        } catch (const Error& error) {
            sharedError = error.what();
        }
    });
    const ImagingModule* module = sharedModule;
    if (!module)
        throw Error(sharedError);
    return *module;
}

bool ImagingModule::isShared()
{
    // Asking does not load anything; the answer is false before the first load and also after a
    // failed one.
    return sharedModule != nullptr;
}

ImagingModule ImagingModule::load(const std::string& path)
{
    const OpenedModule opened = openModule(path);
    if (!opened.Handle)
        throw cannotLoad(path, opened.Problem);
    void* handle = opened.Handle;
    // The module stays loaded even when refused below: its libraries may not be unloadable.
    const auto version = symbol<LumigalImagingAbiVersionFunction*>(handle, LUMIGAL_IMAGING_ABI_VERSION_SYMBOL, path);
    // Checked before the other lookups, so that a module with a different ABI is reported as such
    // and not as lacking a function.
    if (version() != LUMIGAL_IMAGING_ABI_VERSION)
        throw Error("The imaging module \"" + path + "\" belongs to another version of the program.");
    ImagingModule module;
    module.m_make = symbol<LumigalImagingMakeThumbnailsFunction*>(handle, LUMIGAL_IMAGING_MAKE_THUMBNAILS_SYMBOL, path);
    module.m_free = symbol<LumigalImagingFreeFunction*>(handle, LUMIGAL_IMAGING_FREE_SYMBOL, path);
    module.m_endThread = symbol<LumigalImagingEndThreadFunction*>(handle, LUMIGAL_IMAGING_END_THREAD_SYMBOL, path);
    module.m_canRead = symbol<LumigalImagingCanReadFunction*>(handle, LUMIGAL_IMAGING_CAN_READ_SYMBOL, path);
    return module;
}

std::vector<EncodedThumbnail> ImagingModule::makeThumbnails(
    const std::string& source, const std::vector<PictureRequest>& pictures, const std::atomic<bool>* stop) const
{
    // The image may have been swapped for a FIFO or a device since the search found it.
    return makeThumbnails(source, RegularFile(source), pictures, stop);
}

// Both overloads end here. The descriptor is borrowed from file, which must stay open until the
// module returns.
std::vector<EncodedThumbnail> ImagingModule::makeThumbnails(const std::string& source, const RegularFile& file,
    const std::vector<PictureRequest>& pictures, const std::atomic<bool>* stop) const
{
    if (pictures.empty())
        throw Error("No picture of the image \"" + source + "\" was asked for.");
    if (!file.isOpen())
        throw ThumbnailError("Cannot read the image \"" + source + "\": " + file.problem());
    std::int64_t maxPixels = 0;
    std::vector<LumigalThumbnailOutput> outputs;
    outputs.reserve(pictures.size());
    for (const PictureRequest& picture : pictures) {
        const ThumbnailSpec& spec = picture.Spec;
        // A limit of zero or less means none, and the smallest positive one wins: 0, 50 and 20
        // give 20. With no positive limit the module is handed 0.
        if (spec.MaxPixels > 0 && (maxPixels == 0 || spec.MaxPixels < maxPixels))
            maxPixels = spec.MaxPixels;
        outputs.push_back(LumigalThumbnailOutput { spec.MaxWidth, spec.MaxHeight, spec.Quality, picture.Jpeg ? 1 : 0 });
    }
    LumigalThumbnailRequest request { source.c_str(), file.descriptor(), maxPixels, nullptr, nullptr };
    if (stop) {
        // Without captures the lambda converts to a plain function pointer, so the flag has to
        // travel separately as the context.
        request.Stopped
            = [](void* flag) -> std::int32_t { return static_cast<const std::atomic<bool>*>(flag)->load(); };
        // The cast only satisfies the untyped context pointer; the callback turns it back to const
        // and just reads the flag.
        request.StopContext = const_cast<std::atomic<bool>*>(stop);
    }
    std::vector<LumigalThumbnailImage> images(pictures.size());
    char message[512] = {};
    // Counted before the call, so that refused, failed and stopped decodes are included.
    ++decodes;
    switch (m_make(
        &request, outputs.data(), static_cast<std::int32_t>(outputs.size()), images.data(), message, sizeof message)) {
    case LumigalImagingOk:
        break;
    case LumigalImagingUnreadable:
        throw ThumbnailError(
            "Cannot read the image \"" + source + "\"" + (*message ? std::string(": ") + message : ""));
    case LumigalImagingTooLarge:
        throw ImageTooLargeError(source, images[0].Width, images[0].Height, maxPixels);
    case LumigalImagingStopped:
        throw CancelledError();
    default:
        throw Error(message);
    }
    // The buffers belong to the module and must go back through its own free function.
    const auto release = [this](void* bytes) { m_free(bytes); };
    std::vector<std::unique_ptr<void, decltype(release)>> owned;
    // Reserving first keeps the loop from reallocating while some buffers still have no owner.
    owned.reserve(images.size());
    // Every buffer gets its owner before the first copy is made, so an exception while copying
    // still frees them all.
    for (const LumigalThumbnailImage& image : images)
        owned.emplace_back(image.Bytes, release);
    std::vector<EncodedThumbnail> made;
    made.reserve(images.size());
    // The explicit length keeps zero bytes inside the encoded data, and the order stays that of
    // pictures.
    for (const LumigalThumbnailImage& image : images)
        made.push_back(EncodedThumbnail { std::string(static_cast<const char*>(image.Bytes), image.Length),
            ThumbnailSize { image.Width, image.Height } });
    return made;
}

std::uint64_t ImagingModule::decodeCount()
{
    return decodes;
}

void ImagingModule::endThread() const
{
    m_endThread();
}

bool ImagingModule::canRead(const std::string& suffix) const
{
    return m_canRead(suffix.c_str()) != 0;
}

} // namespace lumigal
