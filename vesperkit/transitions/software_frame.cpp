/*
 * Composes both sprite tables into the manager's scene surfaces, has the manager draw the
 * transition onto the main surface, then updates the fill counts and presents.
 */
#include "vesperkit/transitions/software_frame.h"

namespace vesperkit::transitions {

bool draw_transition_frame(CTransitionManager& manager, const SceneSources& sources, float rate,
                           vesperkit::sprites::FillCounters& fill) {
    // The drawer and after-present hook are the only unchecked pointers; nothing is composed
    // otherwise.
    if (!sources.graph || !sources.main_surface || !sources.scene || !sources.previous) return false;
    if (!manager.running() || !manager.old_scene() || !manager.new_scene()) return false;
    auto compose = [&](const CSpriteTable& table, ISurface* target) {
        const vesperkit::sprites::CompositionContext context{sources.graph, sources.drawer, target, sources.view_x,
                                                             sources.view_y};
        return vesperkit::sprites::compose(table, context);
    };
    const vesperkit::sprites::FillCounters old_fill = compose(*sources.previous, manager.old_scene());
    const vesperkit::sprites::FillCounters new_fill = compose(*sources.scene, manager.new_scene());
    // On failure both scenes are already composed, but fill is untouched and nothing is presented.
    if (!manager.Update(sources.main_surface, rate)) return false;
    // The transition's full-screen write counts as opaque: 640x480 adds 307200.
    fill.opaque = old_fill.opaque + new_fill.opaque + int64_t(manager.width()) * manager.height();
    fill.blended = old_fill.blended + new_fill.blended;
    sources.main_surface->Present(0, 0, manager.width(), manager.height());
    // The software view shows the frame whatever the host answers.
    if (sources.after_present) sources.after_present->OnPresented();
    return true;
}

}  // namespace vesperkit::transitions
