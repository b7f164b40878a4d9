#pragma once
// Transitions: from the scene last shown (the old scene) to the current sprite state (the new
// scene) over frames the script drives with a rate, 0 showing the old scene and 1 the new, passed
// on unclamped. The software manager below draws with the CPU onto the main surface; a Direct3D
// manager, which draws the same numbers inside the device, sits beside it in the facade, which
// picks one by the view mode.
#include <cstdint>
#include <memory>

#include "interfaces/graph.h"
#include "interfaces/surface_factory.h"
#include "vesperkit/transitions/detail/surface_ref.h"
#include "vesperkit/transitions/detail/transition_type.h"
#include "vesperkit/util/runtime_random.h"

namespace vesperkit::transitions {

// The software kind for a transition number (1-53), not yet begun; null for any other number or
// when memory runs out.
std::unique_ptr<CTransitionType> create_software_transition(int number, CTransitionToolkit* toolkit,
                                                            ISurfaceFactory* factory, util::RuntimeRandom& random);

}  // namespace vesperkit::transitions

// The software transitions of one facade: idle, or running one transition between Begin and End.
class CTransitionManager {
public:
    CTransitionManager() = default;
    ~CTransitionManager() { Reset(); }
    CTransitionManager(const CTransitionManager&) = delete;
    CTransitionManager& operator=(const CTransitionManager&) = delete;

    // Binds the borrowed services and makes the product table and the two scene surfaces at the
    // screen's size. What cannot be made leaves transitions unable to begin; the engine still runs.
    void Init(ISurfaceFactory* factory, IGraph3* graph, int width, int height,
              vesperkit::util::RuntimeRandom& random);
    // Ends a running transition (its End is called) and lets everything go.
    void Reset();

    // Fails while a transition runs (that one keeps running), for a number without a kind, when the
    // scene surfaces or the table could not be made or the screen has no pixels, and when the
    // kind's own Begin fails.
    bool Begin(int number);
    // The surfaces the facade draws the two scenes into before each Update; null when missing.
    ISurface* new_scene() const { return new_scene_.get(); }
    ISurface* old_scene() const { return old_scene_.get(); }
    // One frame onto the destination; fails when idle, when any surface is smaller than the screen
    // was at Begin, or when the kind fails. The frame count grows only with drawn frames.
    bool Update(ISurface* destination, float rate);
    // Fails when idle or when the kind's End fails, which keeps it running.
    bool End();

    bool running() const { return running_; }
    uint32_t frame_count() const { return frame_count_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    ISurfaceFactory* factory_ = nullptr;
    std::unique_ptr<CTransitionToolkit> toolkit_;
    vesperkit::transitions::SurfaceRef new_scene_, old_scene_;
    int width_ = 0, height_ = 0;
    bool running_ = false;
    std::unique_ptr<CTransitionType> current_;
    uint32_t frame_count_ = 0;
    vesperkit::util::RuntimeRandom* random_ = nullptr;
};
