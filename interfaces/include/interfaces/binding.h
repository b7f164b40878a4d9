#pragma once
// Binding an interface from a library the host has already loaded, as every plug-in does: the
// module by its file name (never loaded here), its factory export, called with a pointer to the
// identifier. The answer carries one reference for the caller; it is null when the module, the
// export or the answer is missing, and the step tells which.
#include "interfaces/guids.h"
#include "interfaces/host.h"
#include "platform/modules.h"

namespace interfaces {

enum class BindStep { kBound, kModuleMissing, kFactoryMissing, kNoAnswer };

struct Binding {
    IInterface* object;
    BindStep step;
};

inline Binding bind_from_module(const char* module_file, const char* factory_export, const GUID& iid) {
    platform::ModuleHandle module = platform::find_module(module_file);
    if (!module) return {nullptr, BindStep::kModuleMissing};
    auto factory = reinterpret_cast<CreateInterfaceFn>(platform::find_export(module, factory_export));
    if (!factory) return {nullptr, BindStep::kFactoryMissing};
    IInterface* object = factory(&iid);
    return {object, object ? BindStep::kBound : BindStep::kNoAnswer};
}

// A service library's interface through its "CreateInterface" export; null on any failure.
template <class Interface>
Interface* bind_service(const char* module_file, const GUID& iid) {
    return static_cast<Interface*>(bind_from_module(module_file, "CreateInterface", iid).object);
}

// The host library's main system ("Hostcore", export "GetInterface"); borrowed from the host.
inline IHostcore* bind_host_library() {
    return static_cast<IHostcore*>(bind_from_module("Hostcore", "GetInterface", IID_IHostcore).object);
}

// Gives back the caller's reference, if any, and forgets the pointer.
template <class Interface>
void release(Interface*& object) {
    if (object) object->Release();
    object = nullptr;
}

}  // namespace interfaces
