/*
 * Runs the reference host. It keeps a process-wide pointer to the live host, answers interface
 * requests by identifier, loads service and plug-in modules, and keeps a table of extra offers.
 * Construction makes the host current and, unless the "host.IAudioSink" fault is set, installs the
 * stream sink as the platform audio sink. Destruction undoes each of these only while it still
 * refers to this host. GetInterface looks at offers made through provide before the built-in
 * members, so an offer overrides a built-in, and any lookup can be forced to fail by a fault named
 * after the interface.
 */
#include "host/reference_host.h"


#include <algorithm>
#include <atomic>

#include "host/stream_sink.h"
#include "platform/faults.h"
#include "platform/media.h"
#include "platform/modules.h"

namespace host {
namespace {
// Atomic, so current() can be read from another thread while a host is built or torn down.
std::atomic<ReferenceHost*> current_host{nullptr};

// Service modules of the reference host, by Windows name (lib<name>.so).
const char* const kServiceModules[] = {"Crateva", "Ungild", "Cantara", "Lattix", "Facetry", "Overlayr",
                                       "Chimewell2", "Mapsel", "Scrivet2", "Engild", "Hostcore"};
}  // namespace

IInterface* Hostcore::GetInterface(const GUID& iid) {
    struct Entry {
        const GUID& iid;
        const char* name;
        IInterface* object;
    };
    ReferenceHost& h = host_;
    const Entry entries[] = {
        {IID_ISetCallback, "ISetCallback", &h.set_callback},
        {IID_IMainSurface, "IMainSurface", &h.main_surface},
        {IID_IInputDevice2, "IInputDevice2", &h.input},
        {IID_ITimer, "ITimer", &h.timer},
        {IID_IMouseWheel, "IMouseWheel", &h.wheel},
        {IID_IWinMsg, "IWinMsg", &h.win_msg},
        {IID_IMsgBox, "IMsgBox", &h.msg_box},
        {IID_IShutdown, "IShutdown", &h.shutdown},
        {IID_IVM, "IVM", &h.vm},
        {IID_IVolumeValancer, "IVolumeValancer", &h.volume},
        {IID_IMainWindow, "IMainWindow", &h.main_window},
        {IID_IKeyState, "IKeyState", &h.key_state},
        {IID_IResetFlag, "IResetFlag", &h.reset_flag},
        {IID_IDebugMode, "IDebugMode", &h.debug_mode},
        {IID_IMusicHost, "IMusicHost", &h.music_host},
        {IID_IAfterPresent, "IAfterPresent", &h.after_present},
        {IID_IKeyboardDevice, "IKeyboardDevice", &h.keyboard},
        {IID_IHostcore, "IHostcore", this},
    };
    // Offers win over built-ins with the same identifier; a set fault "host." + name makes the
    // lookup answer null.
    for (const auto& offer : h.offers_)
        if (offer.iid == iid) return platform::should_fail("host." + offer.name) ? nullptr : offer.object;
    for (const Entry& e : entries)
        if (e.iid == iid) return platform::should_fail(std::string("host.") + e.name) ? nullptr : e.object;
    // An unknown identifier answers null.
    return nullptr;
}

ReferenceHost::ReferenceHost(HostConfig config)
    : main_surface(config.width, config.height, config.bits_per_pixel), config_(std::move(config)),
      hostcore_(*this) {
    // The host made last becomes current.
    current_host.store(this);
    // A movie's sound plays through the mixer, as the host's other sounds do; without the sink
    // (fault "host.IAudioSink") movies play silent.
    if (!platform::should_fail("host.IAudioSink")) platform::set_audio_sink(&stream_sink());
}

ReferenceHost::~ReferenceHost() {
    // The sink is cleared only if nothing replaced it since.
    if (platform::audio_sink() == &stream_sink()) platform::set_audio_sink(nullptr);
    ReferenceHost* self = this;
    // Leaves the pointer alone if another host became current since.
    current_host.compare_exchange_strong(self, nullptr);
}

ReferenceHost* ReferenceHost::current() { return current_host.load(); }

std::vector<std::string> ReferenceHost::load_service_modules(const std::string& lib_dir,
                                                             const std::vector<std::string>& skip) {
    std::vector<std::string> loaded;
    for (const char* name : kServiceModules) {
        // A skipped module is unregistered instead of loaded.
        if (std::find(skip.begin(), skip.end(), name) != skip.end()) {
            platform::unregister_module(name);
            continue;
        }
        // lib_dir "/opt/x" and "Mapsel" give "/opt/x/libMapsel.so"; only names that loaded are
        // returned.
        if (platform::load_module(lib_dir + "/lib" + name + ".so")) loaded.emplace_back(name);
    }
    return loaded;
}

void* ReferenceHost::load_plugin(const std::string& lib_dir, const std::string& name) {
    // The same path rule as service modules; the handle is returned as load_module gave it.
    return platform::load_module(lib_dir + "/lib" + name + ".so");
}

void ReferenceHost::provide(const GUID& iid, IInterface* object, const std::string& name) {
    // One offer per identifier: a later one replaces it, and null takes it back, so that an
    // object that goes away can leave nothing behind for the engine to find.
    offers_.erase(std::remove_if(offers_.begin(), offers_.end(), [&](const Offer& o) { return o.iid == iid; }),
                  offers_.end());
    // A null object only removes the earlier offer.
    if (object) offers_.push_back(Offer{iid, object, name});
}

}  // namespace host
