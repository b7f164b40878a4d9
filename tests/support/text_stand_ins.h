#pragma once
// Stand-ins for what text drawing borrows from the engine, for tests, benchmarks and fuzzers that
// run the text code on its own: the text style without the drawer library, and a surface factory
// over the host's surfaces.
#include <string>

#include "host/surface.h"
#include "interfaces/draw_text.h"
#include "interfaces/surface_factory.h"

namespace test_support {

// The text style as the drawer keeps it; public fields so that tests can see what was set.
class TextStyle final : public IDrawText2 {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    int PassThrough1(void*, void*) override { return 0; }
    int PassThrough2(void*, void*) override { return 0; }
    void SetSize(int v) override { size = v; }
    void SetFont(const char* f) override { face = f ? f : ""; }
    void SetWeight(int v) override { weight = v; }
    void SetUnderline(bool v) override { underline = v; }
    void SetStrikeOut(bool v) override { strike_out = v; }
    void SetStyleValue(int) override {}
    void SetColor(int rr, int gg, int bb) override { r = rr, g = gg, b = bb; }
    int GetSize() override { return size; }
    const char* GetFont() override { return face.c_str(); }
    int GetWeight() override { return weight; }
    bool GetUnderline() override { return underline; }
    bool GetStrikeOut() override { return strike_out; }
    int GetStyleValue() override { return 0; }
    void GetColor(int* rr, int* gg, int* bb) override { *rr = r, *gg = g, *bb = b; }

    int size = 20, weight = 400, r = 1, g = 2, b = 3;
    bool underline = false, strike_out = false;
    std::string face = "x";
};

// Surfaces of the reference host, made without loading its surface-factory module.
class HostSurfaceFactory final : public ISurfaceFactory {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    ISurface* CreateWithAlpha(int w, int h, int bpp) override { return host::Surface::create(w, h, bpp, true); }
    ISurface* Create(int w, int h, int bpp) override { return host::Surface::create(w, h, bpp, false); }
    ISurface* Create8(int w, int h) override { return host::Surface::create(w, h, 8, false); }
};

}  // namespace test_support
