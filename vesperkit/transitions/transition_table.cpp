// Transition numbers 1-53 and the software kinds they make. Numbers without a kind of their own
// are the plain cross-fade.
#include <new>

#include "vesperkit/transitions/detail/kinds.h"
#include "vesperkit/transitions/transitions.h"

namespace vesperkit::transitions {

std::unique_ptr<CTransitionType> create_software_transition(int number, CTransitionToolkit* t, ISurfaceFactory* f,
                                                            util::RuntimeRandom& random) {
    // Each case returns a raw pointer that is wrapped once below; a failed nothrow allocation and
    // the default case both give null.
    auto make = [&]() -> CTransitionType* {
        switch (number) {
        case 1: case 2: case 3: case 4: case 5: case 10: case 11: case 18: case 19: case 27: case 30: case 32:
        case 33: case 38: case 42: case 52: case 53:
            return new (std::nothrow) CTransitionCrossFade(t, f);
        // The cross-fade variants 6, 12, 13, 31, 39, 45, 46 and 51 take only the toolkit and
        // factory, like the plain cross-fade.
        case 6: return new (std::nothrow) CTransitionCrossFadeMosaic(t, f);
        case 7: return new (std::nothrow) CTransitionBlindTB(t, f);
        case 8: return new (std::nothrow) CTransitionBlindLR(t, f);
        case 9: return new (std::nothrow) CTransitionBlindTBLR(t, f);
        case 12: return new (std::nothrow) CTransitionCrossFadeTB(t, f);
        case 13: return new (std::nothrow) CTransitionCrossFadeBT(t, f);
        // The four zoom-star numbers pass every pairing of the two flags: 14 false/false, 15
        // true/false, 16 false/true, 17 true/true.
        case 14: return new (std::nothrow) CTransitionZoomStar(t, f, false, false);
        case 15: return new (std::nothrow) CTransitionZoomStar(t, f, true, false);
        case 16: return new (std::nothrow) CTransitionZoomStar(t, f, false, true);
        case 17: return new (std::nothrow) CTransitionZoomStar(t, f, true, true);
        // Rotate out and rotate in share one flag: false for 20 and 21, true for 22 and 23.
        case 20: return new (std::nothrow) CTransitionRotateOut(t, f, false);
        case 21: return new (std::nothrow) CTransitionRotateIn(t, f, false);
        case 22: return new (std::nothrow) CTransitionRotateOut(t, f, true);
        case 23: return new (std::nothrow) CTransitionRotateIn(t, f, true);
        // Only 24, 34, 35, 37, 47 and 49 take the random source, which is passed on by reference
        // from the manager.
        case 24: return new (std::nothrow) CTransitionBlockDissolve(t, f, random);
        case 25: return new (std::nothrow) CTransitionRotateY(t, f, false);
        case 26: return new (std::nothrow) CTransitionRotateY(t, f, true);
        // The flag order is reversed against rotate-Y: 28 passes true and 29 false, while 25
        // passes false and 26 true.
        case 28: return new (std::nothrow) CTransitionRotateX(t, f, true);
        case 29: return new (std::nothrow) CTransitionRotateX(t, f, false);
        case 31: return new (std::nothrow) CTransitionCrossFadeUneune(t, f);
        case 34: return new (std::nothrow) CTransitionPolyExplosion(t, f, random);
        // Number 35 is the only one that builds this kind, and it passes the flag as false.
        case 35: return new (std::nothrow) CTransitionCrossFadeNoize(t, f, random, false);
        case 36: return new (std::nothrow) CTransitionTurnPage(t, f);
        case 37: return new (std::nothrow) CTransitionCrossFadeSepiaNoize(t, f, random);
        case 39: return new (std::nothrow) CTransitionCrossFadeUneuneY(t, f);
        case 40: return new (std::nothrow) CTransitionLineBlur(t, f);
        case 41: return new (std::nothrow) CTransitionColumnBlur(t, f);
        case 43: return new (std::nothrow) CTransitionStretchLR(t, f, false);
        case 44: return new (std::nothrow) CTransitionStretchLR(t, f, true);
        case 45: return new (std::nothrow) CTransitionCrossFadeLR(t, f);
        case 46: return new (std::nothrow) CTransitionCrossFadeRL(t, f);
        case 47: return new (std::nothrow) CTransitionPixelExplosion(t, f, random);
        case 48: return new (std::nothrow) CTransitionZoomInCrossFade(t, f);
        case 49: return new (std::nothrow) CTransitionPixelFall(t, f, random);
        case 50: return new (std::nothrow) CTransitionFadeOutBlur(t, f);
        case 51: return new (std::nothrow) CTransitionCrossFadeBlur(t, f);
        // Zero, negative numbers, and 54 and above fall here.
        default: return nullptr;
        }
    };
    // The result is not yet begun. An empty pointer, from an unknown number or from memory running
    // out, makes the manager's Begin return false before it changes any state.
    return std::unique_ptr<CTransitionType>(make());
}

}  // namespace vesperkit::transitions
