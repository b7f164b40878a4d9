#pragma once
// The draw-plug-in manager: a registry through which plug-ins offer objects to each other.
#include "interfaces/surface.h"

class IDrawPluginManager : public IInterface {
public:
    virtual void RegisterInterface(const GUID& iid, IInterface* object) = 0;
    virtual IInterface* GetInterface(const GUID& iid) = 0;  // borrowed, or null
};

class IDrawPluginUpdater : public IInterface {
public:
    virtual void Update() = 0;  // updates every draw plug-in; once per drawn frame
};

// Draws the content of custom sprites: the plug-in that serves the sprite number draws into the
// target at (x, y), inside the clip rectangle, at the sprite's blend rate.
class IDrawPluginDrawer : public IInterface {
public:
    virtual void Draw(int sprite, ISurface* target, int x, int y, int clip_x, int clip_y, int clip_width,
                      int clip_height, int blend_rate) = 0;
};

// A plug-in library's draw plug-in, handed to the manager by the library's "CreateInterface". The
// manager gives it the sprite engine's services and updates it once per drawn frame.
class IDrawPlugin : public IInterface {
public:
    // Stores a service the plug-in uses (by identifier); unknown identifiers are ignored.
    virtual void SetInterface(const GUID& iid, IInterface* object) = 0;
    virtual void Update() = 0;
    // Drawing with nine arguments whose meaning is the manager's.
    virtual void Draw(int a, int b, int c, int d, int e, int f, int g, int h, int i) = 0;
};
