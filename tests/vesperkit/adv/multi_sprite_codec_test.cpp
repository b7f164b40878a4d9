// The multi-sprite save data byte for byte: hand-laid fixtures decode to the models they describe
// and those models encode to the fixtures; every prefix and a table of forged streams fail and
// leave the target untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "vesperkit/adv/multi_sprite_codec.h"

namespace {

using vesperkit::adv::decode_multi_sprites;
using vesperkit::adv::encode_multi_sprites;
using vesperkit::adv::make_record;
using vesperkit::adv::MultiSpriteDecodeStatus;
using vesperkit::adv::MultiSpriteModel;
using vesperkit::adv::MultiSpriteRecord;
using Bytes = std::vector<uint8_t>;

// Fixture pieces, written out here rather than through the encoder's writer.
void le(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void text(Bytes& b, const std::string& s) {
    b.insert(b.end(), s.begin(), s.end());
    b.push_back(0);
}

// "MST", version 0, seven types with no numbers, no slots: 72 bytes.
Bytes empty_fixture() {
    Bytes b = {'M', 'S', 'T', 0};
    le(b, 0);
    le(b, 7);
    for (int t = 0; t < 7; ++t) le(b, 0), le(b, 0);
    le(b, 0);
    return b;
}

// Record 3 of type 5 in slot 0 with the given text, slot 1 empty: 185 bytes and the text, padded.
// Byte offsets (for the forgeries): type 5's N at 52, its number at 56, M at 60, handle at 64; K at
// 76; slot 0's flag at 80; the record from 84: type, CG, X, Y, Z, alpha, default X, default Y,
// visible at 116, origin mode at 120, text at 124.
Bytes record_fixture(const std::string& s) {
    Bytes b = {'M', 'S', 'T', 0};
    le(b, 0);
    le(b, 7);
    for (int t = 0; t < 7; ++t) {
        if (t == 5) {
            le(b, 1), le(b, 3), le(b, 1), le(b, 0);
        } else {
            le(b, 0), le(b, 0);
        }
    }
    le(b, 2);
    le(b, 1);
    for (uint32_t v : {5u, 1200u, uint32_t(-20), 30u, 0u, 255u, 0u, 0u, 1u, 5u}) le(b, v);
    text(b, s);
    le(b, 0);                                         // look type
    le(b, 16);                                        // size
    b.insert(b.end(), {255, 255, 255, 255, 0, 0, 0, 255});  // colour, edge colour
    le(b, 0x3fc00000);                                // bold 1.5
    le(b, 0);                                         // edge 0
    for (uint32_t v : {2u, 1u, 0u, uint32_t(-1), 1u, 200u, 77u, 1u}) le(b, v);
    le(b, 0);  // slot 1 is empty
    while (b.size() % 4) b.push_back(0);
    return b;
}

MultiSpriteModel record_model(const std::string& s) {
    MultiSpriteModel m;
    MultiSpriteRecord r;
    r.type = 5, r.cg = 1200, r.x = -20, r.y = 30, r.z = 0, r.origin_mode = 5;
    r.text = s;
    r.look.bold_weight = 1.5f;
    r.char_space = 2;
    r.move_time = 77;
    r.moving = true;  // saved as it was; the moves themselves are not saved
    m.types[5] = {{3, 0}};
    m.slots = {r, std::nullopt};
    return m;
}

struct Golden {
    const char* name;
    Bytes bytes;
    MultiSpriteModel model;
    size_t unpadded;  // the bytes the decoder reads
};

std::vector<Golden> goldens() {
    return {
        {"empty", empty_fixture(), MultiSpriteModel{}, 72},
        {"abc", record_fixture("abc"), record_model("abc"), 188},
        {"ab", record_fixture("ab"), record_model("ab"), 187},
        {"no text", record_fixture(""), record_model(""), 185},
        {"lone lead byte", record_fixture("\x82"), record_model("\x82"), 186},
    };
}

TEST(MultiSpriteCodec, FixtureSizes) {
    EXPECT_EQ(empty_fixture().size(), 72u);  // 18 ints
    // Texts of 0 to 3 bytes all pad to the same 188 bytes, 47 ints.
    for (const char* s : {"", "ab", "abc"}) EXPECT_EQ(record_fixture(s).size(), 188u) << s;
}

TEST(MultiSpriteCodec, FixturesDecodeToTheirModelsAndModelsEncodeToTheirFixtures) {
    for (const Golden& g : goldens()) {
        MultiSpriteModel decoded;
        decoded.slots.resize(9);  // whatever was there is replaced
        ASSERT_EQ(decode_multi_sprites(g.bytes, decoded), MultiSpriteDecodeStatus::kOk) << g.name;
        EXPECT_EQ(decoded, g.model) << g.name;
        EXPECT_EQ(encode_multi_sprites(g.model), g.bytes) << g.name;
        EXPECT_EQ(encode_multi_sprites(decoded), g.bytes) << g.name;
    }
}

TEST(MultiSpriteCodec, RoundTripKeepsEveryField) {
    MultiSpriteModel m;
    m.slots = {make_record(0), make_record(0), std::nullopt, make_record(99), make_record(3)};
    m.types[0] = {{4, 1}, {2, 0}};
    m.types[3] = {{9, 4}};  // slot 3 is named by no number, which is harmless
    MultiSpriteRecord& r = *m.slots[1];
    r.text = "\x82\xa0x";
    r.look = {1, 40, {1, 2, 3, 4}, -2.5f, 1e9f, {5, 6, 7, 8}};
    r.visible = false, r.show_message_frame = false, r.linked_message_frame = true;
    r.parent_message_frame = 12, r.transition_a = -5, r.transition_b = 6;
    MultiSpriteModel back;
    ASSERT_EQ(decode_multi_sprites(encode_multi_sprites(m), back), MultiSpriteDecodeStatus::kOk);
    EXPECT_EQ(back, m);
}

void put(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Each row edits the "abc" fixture (or encodes a model the encoder does not judge) for one reason.
TEST(MultiSpriteCodec, ForgedStreams) {
    using S = MultiSpriteDecodeStatus;
    struct Row {
        const char* name;
        std::function<Bytes()> make;
        S expected;
    };
    auto edited = [](std::function<void(Bytes&)> edit) {
        return [edit] {
            Bytes b = record_fixture("abc");
            edit(b);
            return b;
        };
    };
    auto encoded = [](std::function<void(MultiSpriteModel&)> edit) {
        return [edit] {
            MultiSpriteModel m = record_model("abc");
            edit(m);
            return encode_multi_sprites(m);
        };
    };
    const Row rows[] = {
        {"unedited", edited([](Bytes&) {}), S::kOk},
        {"magic", edited([](Bytes& b) { b[2] = 'U'; }), S::kMagicWrong},
        {"magic not ended", edited([](Bytes& b) { b[3] = 'X'; }), S::kMagicWrong},
        {"version", edited([](Bytes& b) { put(b, 4, 1); }), S::kVersionUnsupported},
        {"type count beyond the data", edited([](Bytes& b) { put(b, 8, 0xFFFFFFFF); }), S::kDataTruncated},
        {"number count beyond the data", edited([](Bytes& b) { put(b, 52, 0x40000000); }), S::kDataTruncated},
        {"handles fewer than numbers", edited([](Bytes& b) { put(b, 60, 0); }), S::kHandleCountMismatch},
        {"handles more than numbers", edited([](Bytes& b) { put(b, 60, 2); }), S::kHandleCountMismatch},
        {"handle past the table", edited([](Bytes& b) { put(b, 64, 2); }), S::kHandleInvalid},
        {"handle to an empty slot", edited([](Bytes& b) { put(b, 64, 1); }), S::kHandleInvalid},
        {"handle far out", edited([](Bytes& b) { put(b, 64, 0x80000000); }), S::kHandleInvalid},
        {"number 0", edited([](Bytes& b) { put(b, 56, 0); }), S::kNumberInvalid},
        {"negative number", edited([](Bytes& b) { put(b, 56, uint32_t(-3)); }), S::kNumberInvalid},
        {"slot count beyond the data", edited([](Bytes& b) { put(b, 76, 0x7FFFFFFF); }), S::kDataTruncated},
        {"slot flag 2", edited([](Bytes& b) { put(b, 80, 2); }), S::kFlagInvalid},
        {"visible 2", edited([](Bytes& b) { put(b, 116, 2); }), S::kFlagInvalid},
        {"moving 0x100", edited([](Bytes& b) { put(b, 180, 0x100); }), S::kFlagInvalid},
        {"empty slot flag 1 with nothing after", edited([](Bytes& b) { put(b, 184, 1); }), S::kDataTruncated},
        {"one slot named twice",
         encoded([](MultiSpriteModel& m) { m.types[0] = {{1, 0}}; }), S::kHandleInvalid},
        {"one number twice",
         encoded([](MultiSpriteModel& m) {
             m.slots[1] = make_record(5);
             m.types[5] = {{3, 0}, {3, 1}};
         }),
         S::kNumberInvalid},
        // Values the view copes with are data, not damage.
        {"type outside the table", edited([](Bytes& b) { put(b, 84, 1000); }), S::kOk},
        {"origin mode outside the table", edited([](Bytes& b) { put(b, 120, 42); }), S::kOk},
        {"alpha and Z the setters refuse", edited([](Bytes& b) { put(b, 100, uint32_t(-5)), put(b, 104, 300); }),
         S::kOk},
        {"fewer types than the engine's", encoded([](MultiSpriteModel& m) { m.types.resize(6); }), S::kOk},
    };
    const MultiSpriteModel before = record_model("kept");
    for (const Row& row : rows) {
        MultiSpriteModel target = before;
        EXPECT_EQ(decode_multi_sprites(row.make(), target), row.expected) << row.name;
        if (row.expected != S::kOk) {
            EXPECT_EQ(target, before) << row.name;
        }
    }
}

TEST(MultiSpriteCodec, EveryPrefixFailsAndLeavesTheTargetAlone) {
    const MultiSpriteModel before = record_model("kept");
    for (const Golden& g : goldens()) {
        for (size_t n = 0; n < g.unpadded; ++n) {
            MultiSpriteModel target = before;
            EXPECT_NE(decode_multi_sprites(std::span(g.bytes.data(), n), target), MultiSpriteDecodeStatus::kOk)
                << g.name << " prefix " << n;
            EXPECT_EQ(target, before) << g.name << " prefix " << n;
        }
    }
}

}  // namespace
