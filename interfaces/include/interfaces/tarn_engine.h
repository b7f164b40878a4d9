#pragma once
// The sprite engine's facade, as its GetInterface export hands it to other plug-ins for either
// engine identifier. Every operation stands in the order of the facade's table, so a caller built
// against this header reaches the operation it means; operations of parts of the engine that are
// not built yet keep their places and answer the failure value noted beside them.
//
// Sprite numbers are any int here: the exports refuse the numbers scripts may not use. Getters
// answer 0 for a sprite not in the table; setters make the sprite when it is absent and answer
// false only when memory runs out. No operation adds a reference to a surface it returns.
#include "interfaces/image_codec.h"
#include "interfaces/int_array.h"
#include "interfaces/surface.h"

class ITextSurface;  // one character drawn into a sprite
class IDXPlugin;     // a Direct3D draw plug-in of another library

// Attaches Direct3D draw plug-ins to sprites; lives as long as the facade that hands it out.
class IDrawD3DPluginManager : public IInterface {
public:
    virtual bool Attach(int sprite, IDXPlugin* plugin) = 0;  // false when the sprite does not exist
    virtual bool Detach(int sprite) = 0;                     // false when the sprite does not exist
    virtual bool DetachEverywhere(IDXPlugin* plugin) = 0;
    virtual bool HasPlugin(int sprite) = 0;
};

class ITarnEngine : public IInterface {
public:
    // The initialisation of an older interface version: shows that it is not supported, false.
    virtual bool InitOld(void*, void*, void*, void*, void*, void*, void*, void*) = 0;
    // One frame onto the main surface, shown on the game window (the Update export).
    virtual bool DrawFrame() = 0;
    // The scene composed onto any surface.
    virtual bool ComposeOnto(ISurface* target) = 0;
    virtual bool DrawFrameAgain() = 0;

    virtual bool SetWallpaperCG(int cg) = 0;  // 0: no wallpaper image, the colour instead
    virtual bool SetWallpaperColor(int r, int g, int b) = 0;
    virtual bool SetWallpaperSprite(int sprite) = 0;  // the sprite's image becomes the wallpaper
    virtual bool GetWallpaperSprite(int sprite) = 0;  // the sprite gets a copy of the wallpaper
    virtual bool IsUsing(int sprite) = 0;
    virtual int GetUnuseNum(int first) = 0;
    virtual int GetMaxZ() = 0;
    virtual bool SetCG(int sprite, int cg) = 0;
    virtual bool SetCGFromFile(int sprite, const char* script_path) = 0;
    virtual bool SaveCG(int sprite, const char* script_path, IImageEncoder* encoder) = 0;
    virtual bool Create(int sprite, int width, int height, int r, int g, int b, int blend) = 0;
    virtual bool CreatePixelOnly(int sprite, int width, int height) = 0;
    virtual bool CreateCustom(int sprite) = 0;
    virtual bool Delete(int sprite) = 0;
    // The image for changing pixels (a shared one is copied first).
    virtual ISurface* GetSurfaceForWriting(int sprite) = 0;
    // Takes five arguments and does nothing; kept for its place in the table.
    virtual void Reserved5(int, int, int, int, int) = 0;

    // Text in sprites. Until text drawing is built: DrawChar does nothing, the others answer false
    // or 0.
    virtual void DrawChar(int sprite, int lead_byte, int byte, int edge_left, int edge_top, int edge_right,
                          int edge_bottom, int edge_r, int edge_g, int edge_b) = 0;
    virtual bool TextClear(int sprite) = 0;
    virtual bool TextCopy(int destination, int source) = 0;
    virtual bool TextScroll(int sprite, int dx, int dy) = 0;
    virtual bool TextHome(int sprite, int text_size) = 0;
    virtual bool TextNewLine(int sprite, int text_size) = 0;
    virtual bool TextBackSpace(int sprite) = 0;
    virtual bool SetTextHome(int sprite, int x, int y) = 0;
    virtual int GetTextHomeX(int sprite) = 0;
    virtual int GetTextHomeY(int sprite) = 0;
    virtual bool SetTextPos(int sprite, int x, int y) = 0;
    virtual int GetTextPosX(int sprite) = 0;
    virtual int GetTextPosY(int sprite) = 0;
    virtual bool SetTextLineSpace(int sprite, int pixels) = 0;
    virtual bool SetTextCharSpace(int sprite, int pixels) = 0;
    virtual int GetTextLineSpace(int sprite) = 0;
    virtual int GetTextCharSpace(int sprite) = 0;

    virtual int GetPosX(int sprite) = 0;
    virtual int GetPosY(int sprite) = 0;
    virtual int GetZ(int sprite) = 0;
    virtual int GetWidth(int sprite) = 0;
    virtual int GetHeight(int sprite) = 0;
    virtual int GetBlendRate(int sprite) = 0;
    virtual bool GetShow(int sprite) = 0;
    virtual int GetDrawMethod(int sprite) = 0;
    virtual bool SetPos(int sprite, int x, int y) = 0;
    virtual bool SetX(int sprite, int x) = 0;
    virtual bool SetY(int sprite, int y) = 0;
    virtual bool SetZ(int sprite, int z) = 0;
    virtual bool SetBlendRate(int sprite, int rate) = 0;
    virtual bool SetShow(int sprite, bool show) = 0;
    virtual bool SetDrawMethod(int sprite, int method) = 0;
    // Appends every sprite number in ascending order; answers the count.
    virtual int Enum(IIntArray* numbers) = 0;

    // The characters drawn into a sprite, for components that draw them: the count, and the one at
    // an index (null outside 0..count-1). Until text drawing is built: 0 and null.
    virtual int GetTextSurfaceCount(int sprite) = 0;
    virtual ITextSurface* GetTextSurface(int sprite, int index) = 0;

    // The fourth byte of the pixel at (x, y) of a 32-bit image with an alpha map, else -1.
    virtual int GetAMapValue(int sprite, int x, int y) = 0;
    // The pixel's red, green and blue; false (outputs untouched) outside the image or without one.
    virtual bool GetPixelValue(int sprite, int x, int y, int* r, int* g, int* b) = 0;

    virtual bool SetBrightness(int sprite, int brightness) = 0;
    virtual int GetBrightness(int sprite) = 0;
    virtual bool CreateCopy(int destination, int source) = 0;

    // Transitions between the old scene and the new one. Until they are built: false.
    virtual bool TransBegin(int number) = 0;
    virtual bool TransUpdate(float rate) = 0;
    virtual bool TransEnd() = 0;

    // 0: software composition; 1: the Direct3D view, drawn through the device the host lends. A
    // value other than 0 and 1, or a host without a plug-in host, answers false and changes nothing.
    virtual bool SetViewMode(int mode) = 0;
    virtual int GetViewMode() = 0;

    // The image as stored, without copying.
    virtual ISurface* GetStoredSurface(int sprite) = 0;
    // With one reference added; the manager lives as long as the facade.
    virtual IDrawD3DPluginManager* GetDrawD3DPluginManager() = 0;
    // Whether textures are made with power-of-two sides (stored, used by the Direct3D view).
    virtual bool GetUsePower2Texture() = 0;
    virtual void SetUsePower2Texture(bool on) = 0;

    virtual int Reserved0() = 0;      // answers 0
    virtual void Reserved1(int) = 0;  // takes one argument and does nothing
    virtual bool DeleteAll() = 0;     // the wallpaper stays; always true
};
