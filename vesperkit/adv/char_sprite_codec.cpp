/*
 * Encodes the character-sprite slot table as a flat int sequence and decodes it back. Each slot is
 * a 0 or 1 flag, and a used slot is followed by a fixed record. read_record reads the fields in
 * exactly the order encode_char_sprites writes them, so the two must change together. Colour parts
 * are range-checked on the way in, and floats travel as their raw bit patterns.
 */
#include "vesperkit/adv/char_sprite_codec.h"

#include <bit>

#include "vesperkit/adv/int_save_reader.h"
#include "vesperkit/adv/int_save_writer.h"

namespace vesperkit::adv {
namespace {

constexpr char kMagic[4] = {'C', 'S', 'M', 0};
// A slot takes at least its flag; a record its text's 0 and 20 ints.
constexpr size_t kMinSlotElements = 1;

void put_color(IntSaveWriter& out, const text::Rgba& c) {
    out.put(c.r), out.put(c.g), out.put(c.b), out.put(c.a);
}

bool read_color(IntSaveReader& in, text::Rgba& c) {
    int32_t v[4] = {};
    for (int32_t& part : v)
        if (!in.read(part) || part < 0 || part > 255) return false;
    c = {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2]), uint8_t(v[3])};
    return true;
}

bool read_float(IntSaveReader& in, float& value) {
    int32_t bits = 0;
    if (!in.read(bits)) return false;
    // bit_cast restores exactly the float whose bits the encoder stored.
    value = std::bit_cast<float>(bits);
    return true;
}

bool read_record(IntSaveReader& in, CharSprite& c) {
    if (!in.read_string(c.text) || !in.read(c.look.type) || !in.read(c.look.size) || !read_color(in, c.look.color) ||
        !read_float(in, c.look.bold_weight) || !read_float(in, c.look.edge_weight) ||
        !read_color(in, c.look.edge_color) || !in.read(c.x) || !in.read(c.y) || !in.read(c.z) || !in.read(c.alpha) ||
        !in.read_bool(c.show) || !in.read(c.sprite))
        return false;
    // base is not saved, so c.base keeps its default of 2000; a stored 15 becomes -1, a stored
    // 2003 is kept, and -1 stays -1.
    if (c.sprite < c.base) c.sprite = -1;
    return true;
}

}  // namespace

std::vector<int32_t> encode_char_sprites(const CharSpriteSlots& slots) {
    IntSaveWriter out;
    out.put_header(kMagic);
    out.put(static_cast<int32_t>(slots.size()));
    for (const auto& slot : slots) {
        out.put_bool(slot.has_value());
        // An empty slot takes only its flag, with no record after it.
        if (!slot) continue;
        const CharSprite& c = *slot;
        out.put_string(c.text);
        out.put(c.look.type);
        out.put(c.look.size);
        put_color(out, c.look.color);
        // The weights are stored as their bit patterns rather than rounded to ints, so decoding
        // gets the same floats back.
        out.put(std::bit_cast<int32_t>(c.look.bold_weight));
        out.put(std::bit_cast<int32_t>(c.look.edge_weight));
        put_color(out, c.look.edge_color);
        out.put(c.x), out.put(c.y), out.put(c.z), out.put(c.alpha);
        out.put_bool(c.show);
        out.put(c.sprite);
    }
    return out.data();
}

std::optional<CharSpriteSlots> decode_char_sprites(std::span<const int32_t> data) {
    IntSaveReader in(data);
    size_t count = 0;
    if (!in.read_header(kMagic) || !in.read_count(count, kMinSlotElements)) return std::nullopt;
    CharSpriteSlots slots;
    // count was checked against the remaining data at one int per slot, so this reserve cannot
    // exceed the data's own length.
    slots.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        bool used = false;
        if (!in.read_bool(used)) return std::nullopt;
        if (!used) {
            // An empty slot decodes as nullopt, which keeps every later slot at its saved handle
            // number.
            slots.emplace_back();
            continue;
        }
        CharSprite c;
        if (!read_record(in, c)) return std::nullopt;
        slots.emplace_back(std::move(c));
    }
    return slots;
}

}  // namespace vesperkit::adv
