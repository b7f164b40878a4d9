/*
 * Encodes the model through ByteStreamWriter as magic, version, each type's numbers and then its
 * handles, and the slot table of presence flags and records; decoding reads the same order back.
 * The decoder builds into a local model and checks each count against the bytes that remain before
 * sizing a vector. It checks handles only once all slots are read, so out changes only on full
 * success. Running out of bytes and a damaged value get different statuses.
 */
#include "vesperkit/adv/multi_sprite_codec.h"

#include <algorithm>

#include "vesperkit/adv/byte_stream_reader.h"
#include "vesperkit/adv/byte_stream_writer.h"

namespace vesperkit::adv {

namespace {

constexpr char kMagic[] = "MST";
// The only version the decoder takes; any other gives kVersionUnsupported.
constexpr uint32_t kVersion = 0;

using Status = MultiSpriteDecodeStatus;

void put_color(ByteStreamWriter& w, const text::Rgba& c) {
    w.put_u8(c.r), w.put_u8(c.g), w.put_u8(c.b), w.put_u8(c.a);
}

// The field order here is the order read_record reads back; the record's moves are not written.
void put_record(ByteStreamWriter& w, const MultiSpriteRecord& r) {
    w.put_i32(r.type);
    w.put_i32(r.cg);
    w.put_i32(r.x);
    w.put_i32(r.y);
    w.put_i32(r.z);
    w.put_i32(r.alpha);
    w.put_i32(r.default_x);
    w.put_i32(r.default_y);
    w.put_bool(r.visible);
    w.put_i32(r.origin_mode);
    w.put_string(r.text);
    w.put_i32(r.look.type);
    w.put_i32(r.look.size);
    put_color(w, r.look.color);
    put_color(w, r.look.edge_color);
    w.put_f32(r.look.bold_weight);
    w.put_f32(r.look.edge_weight);
    w.put_i32(r.char_space);
    w.put_bool(r.show_message_frame);
    w.put_bool(r.linked_message_frame);
    w.put_i32(r.parent_message_frame);
    w.put_i32(r.transition_a);
    w.put_i32(r.transition_b);
    w.put_i32(r.move_time);
    w.put_bool(r.moving);
}

bool read_color(ByteStreamReader& in, text::Rgba& c) {
    return in.read_u8(c.r) && in.read_u8(c.g) && in.read_u8(c.b) && in.read_u8(c.a);
}

// Every field after the text is fixed: 14 ints of 4 bytes and two colours of 4.
Status read_record(ByteStreamReader& in, MultiSpriteRecord& r) {
    // A truth value that is there but neither 0 nor 1 is damage, told apart from running out.
    Status status = Status::kOk;
    // A flag takes 4 bytes, and too few is truncation. Only a flag that is there but refused by
    // read_bool, such as a saved 2, marks kFlagInvalid.
    auto flag = [&](bool& out) {
        if (in.remaining() < 4) return false;
        if (in.read_bool(out)) return true;
        status = Status::kFlagInvalid;
        return false;
    };
    const bool ok = in.read_i32(r.type) && in.read_i32(r.cg) && in.read_i32(r.x) && in.read_i32(r.y) &&
                    in.read_i32(r.z) && in.read_i32(r.alpha) && in.read_i32(r.default_x) &&
                    in.read_i32(r.default_y) && flag(r.visible) && in.read_i32(r.origin_mode) &&
                    in.read_string(r.text) && in.read_i32(r.look.type) && in.read_i32(r.look.size) &&
                    read_color(in, r.look.color) && read_color(in, r.look.edge_color) &&
                    in.read_f32(r.look.bold_weight) && in.read_f32(r.look.edge_weight) &&
                    in.read_i32(r.char_space) && flag(r.show_message_frame) && flag(r.linked_message_frame) &&
                    in.read_i32(r.parent_message_frame) && in.read_i32(r.transition_a) &&
                    in.read_i32(r.transition_b) && in.read_i32(r.move_time) && flag(r.moving);
    if (ok) return Status::kOk;
    // A short string, field or flag gives kDataTruncated; a bad flag keeps the status the lambda
    // set.
    return status == Status::kOk ? Status::kDataTruncated : status;
}

Status read_type(ByteStreamReader& in, std::vector<NumberEntry>& entries) {
    uint32_t n, m;
    if (!in.read_count(n, 4)) return Status::kDataTruncated;
    entries.resize(n);
    for (NumberEntry& e : entries)
        if (!in.read_i32(e.number)) return Status::kDataTruncated;
    if (!in.read_u32(m)) return Status::kDataTruncated;
    if (m != n) return Status::kHandleCountMismatch;
    // The number count was checked before the numbers were read. m is checked again against what
    // is left, at 4 bytes a handle, so 3 handles with 8 bytes left stop here.
    if (m > in.remaining() / 4) return Status::kDataTruncated;
    for (NumberEntry& e : entries)
        if (!in.read_u32(e.handle)) return Status::kDataTruncated;
    return Status::kOk;
}

// Every number names one present slot of its own, so that no lookup meets a broken handle and no
// two records share a slot.
Status check_handles(const MultiSpriteModel& model) {
    // Shared across all types, so a slot named by two different types is refused too.
    std::vector<bool> named(model.slots.size(), false);
    for (const auto& entries : model.types) {
        std::vector<int32_t> numbers;
        numbers.reserve(entries.size());
        for (const NumberEntry& e : entries) {
            if (e.number < 1) return Status::kNumberInvalid;
            if (e.handle >= model.slots.size() || !model.slots[e.handle] || named[e.handle])
                return Status::kHandleInvalid;
            named[e.handle] = true;
            numbers.push_back(e.number);
        }
        // Sorting brings equal numbers together: {2, 5, 2} becomes {2, 2, 5}, and adjacent_find
        // finds the pair. Numbers must be unique within a type only.
        std::sort(numbers.begin(), numbers.end());
        if (std::adjacent_find(numbers.begin(), numbers.end()) != numbers.end()) return Status::kNumberInvalid;
    }
    return Status::kOk;
}

}  // namespace

std::vector<uint8_t> encode_multi_sprites(const MultiSpriteModel& model) {
    ByteStreamWriter w;
    w.put_string(kMagic);
    w.put_u32(kVersion);
    w.put_u32(uint32_t(model.types.size()));
    for (const auto& entries : model.types) {
        // Each type writes its count twice, once before the numbers and once before the handles,
        // and read_type compares the two.
        w.put_u32(uint32_t(entries.size()));
        for (const NumberEntry& e : entries) w.put_i32(e.number);
        w.put_u32(uint32_t(entries.size()));
        for (const NumberEntry& e : entries) w.put_u32(e.handle);
    }
    w.put_u32(uint32_t(model.slots.size()));
    for (const auto& slot : model.slots) {
        w.put_bool(slot.has_value());
        if (slot) put_record(w, *slot);
    }
    // Pads to whole 32-bit ints; decoding stops after the last slot and never reads the pad.
    w.pad4();
    return w.bytes();
}

MultiSpriteDecodeStatus decode_multi_sprites(std::span<const uint8_t> bytes, MultiSpriteModel& out) {
    ByteStreamReader in(bytes);
    std::string magic;
    if (!in.read_string(magic) || magic != kMagic) return Status::kMagicWrong;
    uint32_t version, type_count, slot_count;
    if (!in.read_u32(version)) return Status::kDataTruncated;
    if (version != kVersion) return Status::kVersionUnsupported;

    // Built apart from out, so that any failure below leaves out as it was.
    MultiSpriteModel model;
    // A type entry takes at least its two counts.
    if (!in.read_count(type_count, 8)) return Status::kDataTruncated;
    // The saved type count replaces the default one.
    model.types.assign(type_count, {});
    for (auto& entries : model.types)
        if (Status s = read_type(in, entries); s != Status::kOk) return s;

    // A slot takes at least its flag.
    if (!in.read_count(slot_count, 4)) return Status::kDataTruncated;
    model.slots.resize(slot_count);
    for (auto& slot : model.slots) {
        bool present;
        // The same split as in read_record: too few bytes is truncation, and a present flag other
        // than 0 and 1 is damage.
        if (in.remaining() < 4) return Status::kDataTruncated;
        if (!in.read_bool(present)) return Status::kFlagInvalid;
        if (!present) continue;
        MultiSpriteRecord record;  // the neutral defaults; every saved field is read over them
        if (Status s = read_record(in, record); s != Status::kOk) return s;
        slot = std::move(record);
    }
    // Handles are checked only now, since every slot comes after all the types in the stream.
    if (Status s = check_handles(model); s != Status::kOk) return s;
    out = std::move(model);
    return Status::kOk;
}

}  // namespace vesperkit::adv
