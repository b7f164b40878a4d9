// Writes a PNG sheet of the glyph pool's output, so a person can judge the text: both faces at
// sizes 16, 24 and 32, plain, with edges, bold, and bold with edges, on a mid-grey ground.
//
//     glyph-sheet OUT.png
#include <cstdio>
#include <string>
#include <vector>

#include "host/png_codec.h"
#include "host/surface.h"
#include "interfaces/surface_factory.h"
#include "vesperkit/text/text_surface_pool.h"

namespace {

// Hands the pool host surfaces; the three creators differ only in bit depth and whether an alpha
// channel is made. AddRef and Release always return 1 and free nothing, so this object on main's
// stack is never deleted through them.
class Factory final : public ISurfaceFactory {
public:
    int AddRef() override { return 1; }
    int Release() override { return 1; }
    ISurface* CreateWithAlpha(int w, int h, int bpp) override { return host::Surface::create(w, h, bpp, true); }
    ISurface* Create(int w, int h, int bpp) override { return host::Surface::create(w, h, bpp, false); }
    ISurface* Create8(int w, int h) override { return host::Surface::create(w, h, 8, false); }
};

// GBK bytes: 永字八法 文本 渲染, then ASCII.
const std::string kSample = "\xD3\xC0\xD7\xD6\xB0\xCB\xB7\xA8 \xCE\xC4\xB1\xBE\xE4\xD6\xC8\xBE Ag Wy 0123";

// weight goes into the key's weight; edge is used as the edge width on all four sides and as the
// offset that keeps the glyph body at the pen position.
struct Look {
    int weight, edge;
};
constexpr Look kLooks[] = {{400, 0}, {400, 2}, {1700, 0}, {1700, 2}};
constexpr int kSizes[] = {16, 24, 32};

// Straight-alpha glyph over the sheet.
void blend(host::Image& sheet, ISurface* glyph, int x0, int y0) {
    // Straight alpha: the colour is scaled by a and the sheet by 255 - a, rounded to nearest; for
    // example p 255, d 128 and a 128 give (32640 + 16256 + 127) / 255 = 192. Pixels falling off
    // the sheet are skipped, and the sheet's alpha byte is left as it is.
    for (int y = 0; y < glyph->GetHeight(); ++y)
        for (int x = 0; x < glyph->GetWidth(); ++x) {
            const int sx = x0 + x, sy = y0 + y;
            if (sx < 0 || sy < 0 || sx >= sheet.width || sy >= sheet.height) continue;
            const uint8_t* p = glyph->GetPixelAddress(x, y);
            const int a = *glyph->GetAlphaAddress(x, y);
            uint8_t* d = sheet.bgra.data() + (size_t(sy) * sheet.width + sx) * 4;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((p[c] * a + d[c] * (255 - a) + 127) / 255);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glyph-sheet OUT.png\n");
        return 2;
    }
    Factory factory;
    // Made with new and let go with Release at the end, not deleted.
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    host::Image sheet;
    // One row per size, face and look; the sample is 15 ems wide.
    sheet.width = 15 * 32 + 16;
    sheet.height = 16;
    // Each size has 2 faces x 4 looks rows of size + 8, so 16 + 192 + 256 + 320 = 784 rows.
    for (int size : kSizes) sheet.height += 2 * int(std::size(kLooks)) * (size + 8);
    // 0x80 fills every byte, so the ground is mid-grey.
    sheet.bgra.assign(size_t(sheet.width) * sheet.height * 4, 0x80);

    int y = 8;
    for (int size : kSizes)
        for (int font : {0, 1})
            for (const Look& look : kLooks) {
                int x = 8;
                for (size_t i = 0; i < kSample.size();) {
                    // A byte of 0x81 or more starts a two-byte character only if another byte
                    // follows; a last lone lead byte is drawn as a single character.
                    const bool wide = static_cast<unsigned char>(kSample[i]) >= 0x81 && i + 1 < kSample.size();
                    vesperkit::text::GlyphKey k;
                    k.lead = wide ? int8_t(kSample[i]) : 0;
                    k.character = int8_t(kSample[wide ? i + 1 : i]);
                    k.size = size, k.font = font, k.weight = look.weight;
                    k.r = 255, k.g = 255, k.b = 255;
                    k.edge_r = 40, k.edge_g = 40, k.edge_b = 160;
                    k.edge_left = k.edge_top = k.edge_right = k.edge_bottom = look.edge;
                    if (ISurface* glyph = pool->Get(k)) {
                        blend(sheet, glyph, x - look.edge, y - look.edge);
                        glyph->Release();
                    }
                    // Two-byte characters advance a full em, single bytes half of one.
                    x += wide ? size : size / 2;
                    i += wide ? 2 : 1;
                }
                y += size + 8;
            }
    pool->Release();
    // The sheet's alpha is not written.
    if (!host::write_file_atomically(argv[1], host::encode_png(sheet, false))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
