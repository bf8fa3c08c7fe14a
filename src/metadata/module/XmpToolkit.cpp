// SPDX-License-Identifier: MIT
#include "XmpToolkit.h"

#include <exiv2/exiv2.hpp>

#include <condition_variable>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <unordered_set>

namespace lumigal::metadata {

namespace {

// Namespaces of their own, from all photos read since the toolkit was started: past this many
// it is started afresh. Each lookup of a prefix then passes at most these and one packet's
// (the scan lets none declare more than a few hundred).
constexpr std::size_t MaxOwnNamespaces = 256;

// The lock the library takes around its registration of a namespace with the toolkit.
std::mutex registration;

void lockRegistration(void* mutex, bool lock)
{
    if (lock)
        static_cast<std::mutex*>(mutex)->lock();
    else
        static_cast<std::mutex*>(mutex)->unlock();
}

// Who uses the toolkit: any number of reads that register nothing, or one alone. One waiting
// to be alone holds back the reads that come after it, so it never waits for ever.
struct Gate {
    std::mutex Mutex;
    std::condition_variable Changed;
    std::size_t Shared = 0;
    std::size_t Waiting = 0; ///< to be alone
    bool Alone = false;
    bool Started = false;
    std::unordered_set<std::string> Own; ///< "prefix URI" of the namespaces registered since the start
};

Gate& gate()
{
    static Gate shared;
    return shared;
}

void enterAlone(Gate& g, std::unique_lock<std::mutex>& lock)
{
    ++g.Waiting;
    g.Changed.wait(lock, [&g] { return !g.Alone && g.Shared == 0; });
    --g.Waiting;
    g.Alone = true;
}

void leaveAlone(Gate& g)
{
    g.Alone = false;
    g.Changed.notify_all();
}

void leaveShared(Gate& g)
{
    if (--g.Shared == 0)
        g.Changed.notify_all();
}

// Neither starting nor terminating the toolkit is safe while another thread uses it: both run
// only alone.
void start(Gate& g)
{
    // The library's own warnings would go to stderr; the caller words its own.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::XmpParser::initialize(lockRegistration, &registration);
    g.Own.clear();
    g.Started = true;
}

// The declared namespaces that the library does not know under that prefix yet: parsing the
// packet registers them, or binds a prefix anew (the toolkit tells the terms of RDF itself by
// their prefix, so even another prefix for RDF's namespace is no harmless change).
std::vector<std::string> unknown(const std::vector<XmpNamespace>& declared)
{
    std::vector<std::string> found;
    for (const auto& [prefix, uri] : declared) {
        const bool toolkits = (prefix == "rdf" && uri == "http://www.w3.org/1999/02/22-rdf-syntax-ns#")
            || (prefix == "x" && uri == "adobe:ns:meta/")
            || (prefix == "xml" && uri == "http://www.w3.org/XML/1998/namespace");
        if (!toolkits && (uri.empty() || Exiv2::XmpProperties::prefix(uri) != prefix))
            found.push_back(std::string(prefix).append(" ").append(uri));
    }
    return found;
}

} // namespace

XmpUse::XmpUse(const std::vector<XmpNamespace>& declared)
{
    Gate& g = gate();
    std::unique_lock lock(g.Mutex);
    if (!g.Started) {
        enterAlone(g, lock);
        try {
            if (!g.Started)
                start(g);
        } catch (...) {
            leaveAlone(g);
            throw;
        }
        leaveAlone(g);
    }
    g.Changed.wait(lock, [&g] { return !g.Alone && g.Waiting == 0; });
    ++g.Shared;
    // What the library knows changes only alone, so it holds while this read is shared.
    lock.unlock();
    std::vector<std::string> registers;
    try {
        registers = unknown(declared);
    } catch (...) {
        lock.lock();
        leaveShared(g);
        throw;
    }
    lock.lock();
    if (registers.empty())
        return;
    leaveShared(g);
    enterAlone(g, lock);
    m_alone = true;
    g.Own.insert(std::make_move_iterator(registers.begin()), std::make_move_iterator(registers.end()));
}

XmpUse::~XmpUse()
{
    Gate& g = gate();
    const std::lock_guard lock(g.Mutex);
    if (!m_alone) {
        leaveShared(g);
        return;
    }
    if (g.Own.size() > MaxOwnNamespaces) {
        // Forgets every namespace registered at run time, the library's and the toolkit's.
        try {
            Exiv2::XmpParser::terminate();
            start(g);
        } catch (...) {
            g.Started = false; // the next read tries again
        }
    }
    leaveAlone(g);
}

} // namespace lumigal::metadata
