/*
 * Attaches, detaches and queries per-sprite Direct3D draw plug-ins in the sprite manager's scene
 * table, and on removal clears one plug-in from the scene, the snapshot and the view.
 */
#include "vesperkit/render/dx/d3d_plugin_manager.h"

namespace {

void detach_from(const CSpriteTable& table, IDXPlugin* plugin) {
    for (const auto& [number, sprite] : table.records())
        if (sprite->draw_plugin() == plugin) sprite->set_draw_plugin(nullptr);
}

}  // namespace

bool CDrawD3DPluginManager::Attach(int sprite, IDXPlugin* plugin) {
    CSprite* record = sprites_.scene().find(sprite);
    if (!record) return false;
    if (plugin) plugin->AddRef();
    record->set_draw_plugin(plugin);
    return true;
}

bool CDrawD3DPluginManager::Detach(int sprite) { return Attach(sprite, nullptr); }

bool CDrawD3DPluginManager::DetachEverywhere(IDXPlugin* plugin) {
    // A null plug-in is attached to nothing, so there is nothing to clear.
    if (!plugin) return true;
    detach_from(sprites_.scene(), plugin);
    detach_from(sprites_.snapshot(), plugin);
    view_.forget_plugin(plugin);
    return true;
}

bool CDrawD3DPluginManager::HasPlugin(int sprite) {
    CSprite* record = sprites_.scene().find(sprite);
    return record && record->draw_plugin() != nullptr;
}
