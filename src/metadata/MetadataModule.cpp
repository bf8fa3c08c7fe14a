// SPDX-License-Identifier: MIT
#include "metadata/MetadataModule.h"

#include "common/ModuleFile.h"
#include "common/RegularFile.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <string_view>

namespace lumigal {

namespace {

// Binds at run time to a separately loaded library and turns its replies into MetadataValues.
// load() opens the library, checks its version and keeps two function pointers; shared() does this
// once per process and holds either the instance or the error text for later callers. read()
// passes an open descriptor and the table's keys through the C interface, then assigns the
// returned texts to keys by position alone.
template <typename Function> Function symbol(void* handle, const char* name, const std::string& path)
{
    void* address = ::dlsym(handle, name);
    if (!address)
        throw Error("The metadata module \"" + path + "\" cannot be used: it lacks " + name + ".");
    return reinterpret_cast<Function>(address);
}

Error cannotLoad(const std::string& path, std::string_view reason)
{
    return Error("Captions and dates from the photos need the metadata module \"" + path
        + "\", which cannot be loaded: " + std::string(reason) + ".");
}

// The keys the module is asked for: the table's, in its order.
constexpr std::array<const char*, MetadataKeyCount> AskedKeys = [] {
    std::array<const char*, MetadataKeyCount> keys {};
    for (std::size_t k = 0; k < MetadataKeyCount; ++k)
        keys[k] = MetadataKeys[k].Key;
    return keys;
}();

std::once_flag sharedOnce;
// Set once by shared(); atomic so that isShared() may ask from any thread.
std::atomic<const MetadataModule*> sharedModule = nullptr;
// Written only inside the call_once of shared(), so a thread that has returned from that call may
// read it without a lock.
std::string sharedError;

} // namespace

std::string MetadataModule::defaultPath()
{
    return modulePath("lumigal-metadata.so");
}

const MetadataModule& MetadataModule::shared()
{
    std::call_once(sharedOnce, [] {
        // Caught here because an exception leaving call_once would keep the flag unset, and the
        // next call would try to load again.
        try {
            static const MetadataModule module = load(defaultPath());
            sharedModule = &module;
        } catch (const Error& error) {
            sharedError = error.what();
        }
    });
    const MetadataModule* module = sharedModule;
    if (!module)
        throw Error(sharedError);
    return *module;
}

bool MetadataModule::isShared()
{
    return sharedModule != nullptr;
}

MetadataModule MetadataModule::load(const std::string& path)
{
    const OpenedModule opened = openModule(path);
    if (!opened.Handle)
        throw cannotLoad(path, opened.Problem);
    void* handle = opened.Handle;
    const auto version = symbol<LumigalMetadataAbiVersionFunction*>(handle, LUMIGAL_METADATA_ABI_VERSION_SYMBOL, path);
    // Compared before the other symbols are looked up, as another version may give those functions
    // different types.
    if (version() != LUMIGAL_METADATA_ABI_VERSION)
        throw Error("The metadata module \"" + path + "\" belongs to another version of the program.");
    MetadataModule module;
    module.m_read = symbol<LumigalMetadataReadFunction*>(handle, LUMIGAL_METADATA_READ_SYMBOL, path);
    module.m_free = symbol<LumigalMetadataFreeFunction*>(handle, LUMIGAL_METADATA_FREE_SYMBOL, path);
    return module;
}

MetadataValues MetadataModule::read(const std::string& photo) const
{
    return read(photo, RegularFile(photo));
}

MetadataValues MetadataModule::read(const std::string& photo, const RegularFile& file) const
{
    if (!file.isOpen())
        throw MetadataError("Cannot read the metadata of \"" + photo + "\": " + file.problem());
    const LumigalMetadataRequest request { photo.c_str(), file.descriptor(), AskedKeys.data(),
        static_cast<std::uint32_t>(AskedKeys.size()) };
    LumigalMetadataFields fields {};
    // Zeroed so that it reads as an empty text if the module writes nothing.
    char message[512] = {};
    const int32_t status = m_read(&request, &fields, message, sizeof message);
    const auto release = [this](char* bytes) { m_free(bytes); };
    // Takes the buffer before the status is looked at, so the throws below free it too; a null
    // Bytes is never passed to m_free.
    const std::unique_ptr<char, decltype(release)> owned(fields.Bytes, release);
    if (status == LumigalMetadataUnreadable)
        throw MetadataError(
            "Cannot read the metadata of \"" + photo + "\"" + (*message ? std::string(": ") + message : ""));
    if (status != LumigalMetadataOk)
        throw Error(message);

    MetadataValueViews values {};
    std::string_view rest(fields.Bytes ? fields.Bytes : "", fields.Bytes ? fields.Length : 0);
    // The values of the keys asked, in their order, each ended by a NUL; one cut short is dropped.
    for (std::size_t k = 0; k < values.size() && !rest.empty(); ++k) {
        // The bytes "A\0\0B\0" give "A", "" and "B": an empty value still uses up its key's place,
        // and keys past the end stay empty.
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            break;
        values[k] = rest.substr(0, end);
        rest.remove_prefix(end + 1);
    }
    // Copies the texts while owned still holds the buffer that the views point into.
    return MetadataValues(values);
}

} // namespace lumigal
