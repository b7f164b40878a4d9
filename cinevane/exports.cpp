// The exports: thin forwards to the library's one player. No exception leaves an export; a failure
// answers the export's failure value.
#include "cinevane/exports.h"

#include "cinevane/draw_plugin.h"
#include "interfaces/guids.h"

using interfaces::guard_export;

int Load(IString* path) {
    return guard_export(0, [&] { return cinevane::the_plugin().load(path ? path->Get() : nullptr) ? 1 : 0; });
}

int Run() {
    return guard_export(0, [] { return cinevane::the_plugin().run() ? 1 : 0; });
}

int Draw(int sprite) {
    return guard_export(0, [&] { return cinevane::the_plugin().draw(sprite) ? 1 : 0; });
}

int IsEnd() {
    return guard_export(1, [] { return cinevane::the_plugin().is_end() ? 1 : 0; });
}

int GetCount() {
    return guard_export(0, [] { return cinevane::the_plugin().frame_count(); });
}

void Release() {
    guard_export([] { cinevane::the_plugin().release_movie(); });
}

void SetInnerVolume(int percent) {
    guard_export([&] { cinevane::the_plugin().set_inner_volume(percent); });
}

void UpdateVolume() {
    guard_export([] { cinevane::the_plugin().update_volume(); });
}

// The plug-in object itself, without a reference of its own: it lives as long as the library.
IInterface* CreateInterface(const GUID* iid) {
    return guard_export<IInterface*>(nullptr, [&]() -> IInterface* {
        return iid && *iid == IID_IDrawPlugin ? &cinevane::the_plugin() : nullptr;
    });
}
