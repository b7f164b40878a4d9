/*
 * Loads one numbered picture from the archive into a picture record. The entry's bytes are read
 * and their format is identified. The QNT or PMS path then parses and checks the header, creates a
 * surface of matching size and depth from the factory, and decodes into that surface's pixel and
 * alpha planes. NewSurface owns the surface until the end, so any early return releases it. The
 * record is reset only on success, so a failed load leaves it untouched. Unsupported depths,
 * unknown formats and inflate failures are shown to the user; malformed data just fails.
 */
#include "dawnsigil/archive/picture_loader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "dawnsigil/archive/picture_type.h"
#include "dawnsigil/archive/pms_decoder.h"
#include "dawnsigil/archive/qnt_decoder.h"
#include "dawnsigil/message.h"
#include "platform/cp932_literal.h"

using namespace platform::literals;

namespace dawnsigil::archive {
namespace {

// Holds a new surface until it is handed to the record; released on every failure path.
class NewSurface {
public:
    explicit NewSurface(ISurface* s) : s_(s) {}
    ~NewSurface() {
        if (s_) s_->Release();
    }
    NewSurface(const NewSurface&) = delete;
    NewSurface& operator=(const NewSurface&) = delete;
    ISurface* get() const { return s_; }
    // Gives up ownership so the destructor no longer releases the surface; called only after
    // decoding has succeeded.
    ISurface* take() { return std::exchange(s_, nullptr); }

private:
    ISurface* s_;
};

// The factory's surface as a decoder's plane, checked to be the size asked for.
bool plane32_of(ISurface* s, int width, int height, Plane32& plane) {
    // A null surface from a failed factory call is refused here too, so callers need no separate
    // null check.
    if (!s || s->GetWidth() != width || s->GetHeight() != height || s->GetBitsPerPixel() != 32) return false;
    plane = Plane32{s->GetPixelAddress(0, 0), s->GetPitch(), width, height};
    // The pitch must hold a whole row of 4-byte pixels; for example, width 100 needs a pitch of at
    // least 400 bytes.
    return plane.pixels && plane.pitch >= ptrdiff_t(width) * 4;
}

bool plane8_of(ISurface* s, int width, int height, Plane8& plane) {
    if (!s || s->GetWidth() != width || s->GetHeight() != height || s->GetBitsPerPixel() != 8) return false;
    plane = Plane8{s->GetPixelAddress(0, 0), s->GetPitch(), width, height};
    // One byte per pixel, so the pitch must be at least the width.
    return plane.bytes && plane.pitch >= width;
}

bool alpha_plane_of(ISurface* s, int width, int height, Plane8& plane) {
    // The address and pitch come from the alpha map, which is separate from the colour plane.
    if (!s || !s->HasAlphaMap()) return false;
    plane = Plane8{s->GetAlphaAddress(0, 0), s->GetAlphaPitch(), width, height};
    return plane.bytes && plane.pitch >= width;
}

// Only the three inflate failures show a message, the middle one with the decoder's detail text.
// Malformed data is left silent because the caller already returns false.
void report(const DecodeStatus& status) {
    switch (status.error) {
    case DecodeError::kInflateInit: show_message("inflateInit error"); break;
    case DecodeError::kInflate: show_message("展開エラー\n%s"_cp932, status.detail.c_str()); break;
    case DecodeError::kInflateEnd: show_message("inflateEnd error"); break;
    case DecodeError::kNone:
    case DecodeError::kMalformed: break;
    }
}

bool load_qnt(std::span<const uint8_t> entry, ISurfaceFactory& factory, Picture& record) {
    const std::optional<QntHeader> h = parse_qnt_header(entry);
    if (!h) return false;
    // Only 24-bit QNT is decoded. Any other depth is reported and refused before a surface is
    // created.
    if (h->bits_per_pixel != 24) {
        show_message("%s", "展開できないＱＮＴです"_cp932);
        return false;
    }
    // The layout is checked against the entry size before any surface is allocated.
    if (!qnt_layout_ok(*h, entry.size())) return false;
    NewSurface surface(h->has_alpha() ? factory.CreateWithAlpha(h->width, h->height, 32)
                                      : factory.Create(h->width, h->height, 32));
    Plane32 pixels;
    if (!plane32_of(surface.get(), h->width, h->height, pixels)) return false;
    Plane8 alpha;
    // If the header announces alpha but the surface has no alpha map, the colour is still decoded
    // and no alpha plane is passed.
    const bool with_alpha_plane = h->has_alpha() && alpha_plane_of(surface.get(), h->width, h->height, alpha);
    const DecodeStatus status = decode_qnt(entry, *h, pixels, with_alpha_plane ? &alpha : nullptr);
    if (!status.ok()) {
        report(status);
        return false;
    }
    record.reset(surface.take());
    return true;
}

bool load_pms(std::span<const uint8_t> entry, int index, ISurfaceFactory& factory, Picture& record) {
    const std::optional<PmsHeader> h = parse_pms_header(entry);
    if (!h) return false;
    // PMS comes in an 8-bit paletted form and a 16-bit form. The message for any other depth names
    // the entry index.
    if (h->bits_per_pixel != 8 && h->bits_per_pixel != 16) {
        show_message("展開できないＰＭＳ【 %d 】です"_cp932, index);
        return false;
    }
    if (!pms_layout_ok(*h, entry.size())) return false;
    // The pixel codes run from pixel_offset to the end of the entry.
    const auto codes = entry.subspan(h->pixel_offset);
    if (h->bits_per_pixel == 8) {
        NewSurface surface(factory.Create8(h->width, h->height));
        Plane8 plane;
        if (!plane8_of(surface.get(), h->width, h->height, plane) || !decode_pms8(codes, plane)) return false;
        Palette palette;
        // In the 8-bit form, aux_offset locates the palette, which fills the whole Palette array.
        std::copy_n(entry.begin() + h->aux_offset, palette.size(), palette.begin());
        record.reset(surface.take(), palette);
        return true;
    }
    // In the 16-bit form, a non-zero aux_offset marks an 8-bit alpha plane stored at that offset.
    // That plane is decoded with the same 8-bit decoder into the surface's alpha map.
    const bool has_alpha = h->aux_offset != 0;
    NewSurface surface(has_alpha ? factory.CreateWithAlpha(h->width, h->height, 32)
                                 : factory.Create(h->width, h->height, 32));
    Plane32 pixels;
    if (!plane32_of(surface.get(), h->width, h->height, pixels) || !decode_pms16(codes, pixels)) return false;
    if (has_alpha) {
        Plane8 alpha;
        if (!alpha_plane_of(surface.get(), h->width, h->height, alpha) ||
            !decode_pms8(entry.subspan(h->aux_offset), alpha))
            return false;
    }
    record.reset(surface.take());
    return true;
}

}  // namespace

bool load_picture(MrlArchive& archive, ISurfaceFactory& factory, int index, Picture& record) {
    std::vector<uint8_t> entry;
    // A failed read returns false without a message.
    if (!archive.read_entry(index, entry)) return false;
    switch (picture_type(entry)) {
    case PictureType::kQnt: return load_qnt(entry, factory, record);
    case PictureType::kPms: return load_pms(entry, index, factory, record);
    // Any other type is reported with its numeric value.
    default: show_message("無効なＣＧフォーマット【 %d 】です"_cp932, static_cast<int>(picture_type(entry))); return false;
    }
}

}  // namespace dawnsigil::archive
