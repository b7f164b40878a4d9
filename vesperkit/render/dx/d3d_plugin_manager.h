#pragma once
// Lets other libraries draw single sprites with their own Direct3D plug-ins: the view calls a
// sprite's plug-in in place of the sprite's quad. Handed out by the facade, and lives as long as it.
#include "interfaces/dx_plugin.h"
#include "interfaces/tarn_engine.h"
#include "vesperkit/render/dx/dx_view.h"
#include "vesperkit/sprites/sprite_manager.h"

class CDrawD3DPluginManager final : public IDrawD3DPluginManager {
public:
    CDrawD3DPluginManager(CSpriteManager& sprites, CDXView& view) : sprites_(sprites), view_(view) {}

    // Counted only: the facade owns the object.
    int AddRef() override { return ++ref_count_; }
    int Release() override { return --ref_count_; }

    // The sprite takes a reference to the new plug-in before it lets the old one go, so attaching
    // the plug-in it already has is harmless; null detaches.
    bool Attach(int sprite, IDXPlugin* plugin) override;
    bool Detach(int sprite) override;
    // Off every sprite of the scene, the previous view and the view's mirrors.
    bool DetachEverywhere(IDXPlugin* plugin) override;
    bool HasPlugin(int sprite) override;

private:
    CSpriteManager& sprites_;
    CDXView& view_;
    int ref_count_ = 1;
};
