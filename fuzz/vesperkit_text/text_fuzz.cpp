// Arbitrary script text typed into a sprite and made into a text sprite, with the real fonts. The
// first four bytes choose the look (size, edges, weight, face and code page); the rest is the
// text, up to its first zero byte as a script string ends. Beyond crashes, reads past the end and
// leaks, it checks that the pen moved by exactly the widths of the characters that were drawn.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "support/text_stand_ins.h"
#include "platform/codepage.h"
#include "vesperkit/text/sprite_text.h"
#include "vesperkit/text/text_sprite_cache.h"

namespace {



}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    static test_support::HostSurfaceFactory factory;
    static test_support::TextStyle style;
    static auto* cache = new vesperkit::text::CTextSpriteCache(&factory, nullptr, vesperkit::text::make_platform_mask_source());

    const int text_size = 1 + data[0] % 40;
    const int edge = data[1] % 4;
    const int weight = data[2] & 1 ? 1700 : 400;
    const int font = data[2] >> 1 & 1;
    platform::set_ansi_code_page(data[3] & 1 ? platform::kCodePageGbk : platform::kCodePageShiftJis);
    // A script string: the bytes up to the first zero, and always a terminator after them.
    const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    const char* bytes = text.c_str();

    // A pool per input, so that a long run does not keep every glyph it ever rendered.
    auto* pool = new CTextSurfacePool(&factory, vesperkit::text::make_platform_mask_source());
    CSpriteTable table;
    table.set_services(&factory, nullptr);
    vesperkit::text::SpriteText t{table, pool, &style};
    int32_t members[13] = {255, 255, 255, text_size, weight, font, edge, edge, edge, edge, 0, 0, 0};
    vesperkit::text::draw_text(t, 1, bytes, vesperkit::text::text_draw_property(members));

    // Every drawn character moved the pen by its width; the last one sits one width before it.
    if (CSprite* s = table.find(1)) {
        int64_t pen = 0;
        for (int i = 0; i < vesperkit::text::glyph_count(*s); ++i) {
            ITextSurface* g = vesperkit::text::glyph_at(*s, i);
            if (g->GetPenX() != pen) std::abort();
            const int body = g->GetSurface()->GetWidth() - 2 * edge - (weight > 1000 ? 1 : 0);
            if (body != text_size && body != text_size / 2) std::abort();
            pen += body;
        }
        if (vesperkit::text::position_x(t, 1) != pen) std::abort();
    }
    table.clear();
    pool->Release();

    vesperkit::text::CharSpriteProperty look;
    look.size = text_size;
    look.type = font;
    look.edge_weight = float(data[1] % 8) / 2;
    if (ISurface* s = cache->Get(look, bytes)) s->Release();  // no graph: the layers run, no image
    return 0;
}
