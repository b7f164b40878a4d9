// The exports. Nothing thrown inside the library crosses them: a failure that escapes as an
// exception (an allocation, in practice) fails Init and ends Run early, and Run still lets go of
// everything.
#include "dawnsigil/exports.h"

#include "dawnsigil/logo.h"

extern "C" int Init(IHostcore* host) {
    return interfaces::guard_export(0, [&] { return dawnsigil::the_logo().init(host) ? 1 : 0; });
}

extern "C" void Run(int scene, int repeat) {
    const bool played = interfaces::guard_export(false, [&] {
        dawnsigil::the_logo().run(scene, repeat != 0);
        return true;
    });
    // No scene: only the release steps.
    if (!played) interfaces::guard_export([] { dawnsigil::the_logo().run(-1, false); });
}

// Kept for hosts that call it; the logo always plays the sound of its scene.
extern "C" void SetWaveNum(int) {}
