/*
 * Owns at most one surface reference, with move-only transfer. Construction adopts a reference the
 * caller already holds. Reset, move assignment and destruction each release the held surface once,
 * so copies are deleted to prevent a second release.
 */
#pragma once
// One reference to a surface, released when the holder lets it go.
#include <utility>

#include "interfaces/surface.h"

namespace vesperkit::transitions {

class SurfaceRef {
public:
    SurfaceRef() = default;
    explicit SurfaceRef(ISurface* adopted) : surface_(adopted) {}
    ~SurfaceRef() { reset(); }
    SurfaceRef(const SurfaceRef&) = delete;
    SurfaceRef& operator=(const SurfaceRef&) = delete;
    // The source is left empty, so only one of the two holders will ever release.
    SurfaceRef(SurfaceRef&& other) noexcept : surface_(std::exchange(other.surface_, nullptr)) {}
    SurfaceRef& operator=(SurfaceRef&& other) noexcept {
        if (this != &other) {
            reset();
            surface_ = std::exchange(other.surface_, nullptr);
        }
        return *this;
    }
    void reset() {
        // The member is nulled before Release runs, so the holder is already empty while the
        // surface goes.
        if (surface_) std::exchange(surface_, nullptr)->Release();
    }
    ISurface* get() const { return surface_; }
    explicit operator bool() const { return surface_ != nullptr; }

private:
    ISurface* surface_ = nullptr;
};

}  // namespace vesperkit::transitions
