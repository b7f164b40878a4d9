#pragma once
// One software transition frame as the facade draws it: both scenes composed into the manager's
// scene surfaces (the kept previous view as the old scene, the current sprites as the new), the
// kind's frame onto the main surface, the fill figure, and the presentation.
#include "interfaces/draw_plugin.h"
#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "vesperkit/sprites/compositor.h"
#include "vesperkit/sprites/sprite_table.h"
#include "vesperkit/transitions/transitions.h"

namespace vesperkit::transitions {

struct SceneSources {
    IGraph3* graph = nullptr;
    IDrawPluginDrawer* drawer = nullptr;
    IMainSurface* main_surface = nullptr;
    IAfterPresent* after_present = nullptr;  // may be null
    const CSpriteTable* scene = nullptr;     // the new scene
    const CSpriteTable* previous = nullptr;  // the old scene: the previous view
    int view_x = 0, view_y = 0;
};

// False, with nothing presented, when the manager is idle, a scene surface is missing or the frame
// fails; the fill figure is then left as it was.
bool draw_transition_frame(CTransitionManager& manager, const SceneSources& sources, float rate,
                           vesperkit::sprites::FillCounters& fill);

}  // namespace vesperkit::transitions
