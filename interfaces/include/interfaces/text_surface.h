#pragma once
// Text typed into a sprite: one object per drawn character, and the pool that renders and shares
// the characters' images.
#include "interfaces/surface.h"

// One drawn character. Its glyph surface is 32 bits per pixel with an alpha map: blue, green, red
// of the text (not multiplied by alpha), the coverage in the alpha map and in the fourth byte. The
// image is drawn at the sprite's position + (pen X − edge left, pen Y − edge top); the pen is where
// the sprite's text position stood when the character was drawn.
class ITextSurface : public IInterface {
public:
    virtual int GetPenX() = 0;
    virtual int GetPenY() = 0;
    virtual int GetRed() = 0;
    virtual int GetGreen() = 0;
    virtual int GetBlue() = 0;
    virtual ISurface* GetSurface() = 0;  // no reference added
    // After the six operations above: how far the image starts left of and above the pen (the
    // outline widths), so that a drawer needs nothing but this interface.
    virtual int GetEdgeLeft() = 0;
    virtual int GetEdgeTop() = 0;
};

class ITextSurfacePool : public IInterface {
public:
    // The glyph of one character in one look; one reference for the caller, null when it cannot be
    // rendered. lead is 0 for a single-byte character. Weight above 1000 adds a half-pixel bold.
    virtual ISurface* GetGlyphSurface(char lead, char character, int size, int font, int weight, bool underline,
                                      bool strike_out, int r, int g, int b, int edge_r, int edge_g, int edge_b,
                                      int edge_left, int edge_top, int edge_right, int edge_bottom) = 0;
};
