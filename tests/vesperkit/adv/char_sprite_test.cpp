// The character sprites on their own, over a stage that records what they ask of the engine: the
// render-once rule, release and rebuild, and their save data.
#include <gtest/gtest.h>

#include <bit>
#include <map>

#include "save_data_checks.h"
#include "vesperkit/adv/char_sprite_codec.h"

namespace {

using adv_test::Ints;
namespace va = vesperkit::adv;
namespace vt = vesperkit::text;

// A sprite table in miniature: numbers in use, what each shows and where.
class CountingStage final : public va::CharSpriteStage {
public:
    // A setter called before render creates a map entry with these defaults: alpha 255 and shown.
    struct Shown {
        std::string character;
        vt::CharSpriteProperty look;
        int x = 0, y = 0, z = 0, alpha = 255;
        bool show = true;
    };
    // Returns the lowest unused number at or above first. With 2000 and 2001 taken, a request for
    // 2000 returns 2002.
    int free_number(int first) override {
        while (sprites.count(first)) ++first;
        return first;
    }
    // Counts renders so that tests can tell whether the manager drew again or kept the sprite it
    // had.
    void render(int sprite, const vt::CharSpriteProperty& look, const std::string& character) override {
        ++renders;
        sprites[sprite].character = character;
        sprites[sprite].look = look;
    }
    void set_pos(int sprite, int x, int y) override { sprites[sprite].x = x, sprites[sprite].y = y; }
    void set_z(int sprite, int z) override { sprites[sprite].z = z; }
    void set_blend_rate(int sprite, int alpha) override { sprites[sprite].alpha = alpha; }
    void set_show(int sprite, bool show) override { sprites[sprite].show = show; }
    // Counts removals and drops the sprite's record, so an empty map means that no engine sprite
    // remains.
    void remove(int sprite) override {
        ++removals;
        sprites.erase(sprite);
    }
    std::map<int, Shown> sprites;
    int renders = 0, removals = 0;
};

// Builds a look whose colour alpha is 40 and edge alpha is 80, so tests can see the manager render
// both as opaque while keeping them stored.
vt::CharSpriteProperty look(int size) {
    vt::CharSpriteProperty p;
    p.type = 1;
    p.size = size;
    p.color = {10, 20, 30, 40};
    p.bold_weight = 1.5f;
    p.edge_weight = 2.0f;
    p.edge_color = {50, 60, 70, 80};
    return p;
}

// A second set_char with the same text and look leaves renders at 1. Changing the size from 24 to
// 25 renders again, onto the same sprite 2000.
TEST(CharSprites, TheSameCharacterAndLookRenderOnce) {
    CountingStage stage;
    va::CharSpriteManager chars;
    const int h = chars.create_handle();
    chars.set_char(stage, h, "\x82\xa0\x82\xa2", look(24));
    chars.set_char(stage, h, "\x82\xa0\x82\xa2", look(24));
    EXPECT_EQ(stage.renders, 1);
    ASSERT_EQ(stage.sprites.count(2000), 1u);
    EXPECT_EQ(stage.sprites[2000].character, "\x82\xa0");  // only the first of two characters
    EXPECT_EQ(chars.text(h), "\x82\xa0\x82\xa2");          // the whole text is kept
    // Rendered opaque, whatever alphas the look has; the look is kept as given.
    EXPECT_EQ(stage.sprites[2000].look.color.a, 255);
    EXPECT_EQ(stage.sprites[2000].look.edge_color.a, 255);
    EXPECT_EQ(chars.find(h)->look.color.a, 40);
    chars.set_char(stage, h, "\x82\xa0\x82\xa2", look(25));
    EXPECT_EQ(stage.renders, 2);
    EXPECT_EQ(chars.find(h)->sprite, 2000);  // the same engine sprite
}

// A lead byte takes the next byte with it, so "\x81x" stays whole, while "\x80" is not a lead
// byte. "\x81" with nothing after it is shown as that one byte.
TEST(CharSprites, TheCharacterShownIsOneOrTwoBytes) {
    struct Case {
        std::string text, shown;
    };
    const Case cases[] = {{"ab", "a"}, {"\x81", "\x81"}, {"\x81x", "\x81x"}, {"\x80y", "\x80"}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(va::first_character(c.text), c.shown) << c.text;
}

TEST(CharSprites, SettersStoreAndApplyOnlyChangesAndReleaseKeepsTheHandle) {
    CountingStage stage;
    va::CharSpriteManager chars;
    const int h = chars.create_handle();
    chars.set_pos(stage, h, 5, 6);  // before there is a sprite: stored only
    chars.set_alpha(stage, h, 128);
    EXPECT_TRUE(stage.sprites.empty());
    chars.set_char(stage, h, "A", look(16));
    EXPECT_EQ(stage.sprites[2000].x, 5);
    EXPECT_EQ(stage.sprites[2000].alpha, 128);
    chars.set_z(stage, h, 3);
    chars.set_show(stage, h, false);
    EXPECT_EQ(stage.sprites[2000].z, 3);
    EXPECT_FALSE(stage.sprites[2000].show);

    // Release removes the engine sprite and resets the slot to a default CharSprite, so alpha
    // reads 255 again. The handle itself stays valid.
    chars.release(stage, h);
    EXPECT_TRUE(stage.sprites.empty());
    ASSERT_NE(chars.find(h), nullptr);
    EXPECT_EQ(*chars.find(h), va::CharSprite{});
    EXPECT_EQ(chars.alpha(h), 255);

    // Handles: the lowest empty slot is reused; invalid ones do nothing.
    const int h2 = chars.create_handle();
    // A handle can be released once. After that, and for an index past the slots, release_handle
    // returns false.
    EXPECT_TRUE(chars.release_handle(stage, h));
    EXPECT_FALSE(chars.release_handle(stage, h));
    EXPECT_FALSE(chars.release_handle(stage, 99));
    // h2 took a new slot while h was still held. Once h is released, its slot is the lowest empty
    // one and is handed out again.
    EXPECT_EQ(chars.create_handle(), h);
    // Calls on the invalid handles -3 and 42 change nothing, and reads of them give a fresh
    // sprite's values.
    chars.set_pos(stage, -3, 1, 1);
    chars.set_char(stage, 42, "x", look(16));
    EXPECT_EQ(chars.alpha(-3), 255);
    EXPECT_EQ(chars.text(42), "");
    EXPECT_NE(h2, h);
}

TEST(CharSprites, SaveClearLoadRebuildRestoresEveryCharacterOnNewNumbers) {
    CountingStage stage;
    va::CharSpriteManager chars;
    const int a = chars.create_handle();
    const int empty = chars.create_handle();
    const int b = chars.create_handle();
    // Releasing the middle handle leaves the slots as a, empty and b. This checks that an empty
    // slot survives the save as empty.
    chars.release_handle(stage, empty);
    chars.set_char(stage, a, "\x82\xa0", look(24));
    chars.set_pos(stage, a, 10, 20);
    chars.set_z(stage, a, 4);
    chars.set_alpha(stage, a, 100);
    chars.set_char(stage, b, "z", look(16));
    chars.set_show(stage, b, false);
    const auto before = chars.slots();
    const Ints saved = va::encode_char_sprites(chars.slots());

    chars.clear(stage);
    EXPECT_TRUE(stage.sprites.empty());
    // The sprite table was reset and its low numbers are taken by something else now.
    stage.sprites[2000];
    stage.sprites[2001];
    auto loaded = va::decode_char_sprites(saved);
    ASSERT_TRUE(loaded);
    chars.replace(stage, std::move(*loaded));
    // replace takes over the stored sprite numbers unchanged. Only rebuild asks the stage for
    // fresh numbers and draws again.
    EXPECT_EQ(chars.slots(), before);  // the stored numbers are taken over as they are
    chars.rebuild(stage);

    const va::CharSprite& ra = *chars.find(a);
    const va::CharSprite& rb = *chars.find(b);
    EXPECT_GE(ra.sprite, 2002);
    EXPECT_GE(rb.sprite, 2002);
    EXPECT_NE(ra.sprite, rb.sprite);
    EXPECT_EQ(chars.find(empty), nullptr);
    const auto& sa = stage.sprites[ra.sprite];
    EXPECT_EQ(sa.character, "\x82\xa0");
    EXPECT_EQ(sa.x, 10);
    EXPECT_EQ(sa.y, 20);
    EXPECT_EQ(sa.z, 4);
    EXPECT_EQ(sa.alpha, 100);
    EXPECT_FALSE(stage.sprites[rb.sprite].show);
    EXPECT_EQ(ra.text, before[a]->text);
    EXPECT_EQ(ra.look.tie(), before[a]->look.tie());
}

// Builds the save data for a fresh sprite whose text is "\x82", followed by an empty slot. The
// field indexes are: 6 the slot flag, 11 to 14 the colour, 17 to 20 the edge colour, 21 to 26 the
// placement fields, and 27 the empty slot's flag.
Ints fresh_record_fixture() {
    // "CSM" 0, version 0, two slots: a fresh character sprite given "\x82" by its look's defaults,
    // and an empty slot.
    return {67, 83, 77, 0, 0, 2,
            1,  -126, 0,                // text
            0,  16,                     // type, size
            255, 255, 255, 255,         // colour
            0,  0,                      // bold and edge weights: the bits of 0.0f
            0,  0,  0,  255,            // edge colour
            0,  0,  0,  255, 1, -1,     // X, Y, Z, alpha, show, no sprite
            0};
}

TEST(CharSprites, SaveDataMatchesTheGoldenFixtures) {
    EXPECT_EQ(va::encode_char_sprites({}), (Ints{67, 83, 77, 0, 0, 0}));
    va::CharSpriteSlots slots(2);
    slots[0].emplace();
    slots[0]->text = "\x82";
    EXPECT_EQ(va::encode_char_sprites(slots), fresh_record_fixture());
    const auto loaded = va::decode_char_sprites(fresh_record_fixture());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, slots);

    va::CharSpriteSlots weights(1);
    weights[0].emplace();
    weights[0]->look.bold_weight = 1.5f;
    const Ints data = va::encode_char_sprites(weights);
    // The offset skips 6 header values, the slot flag, the text length (0, so there are no text
    // bytes), type and size, and the four colour values, which lands on the bold weight at index
    // 14.
    EXPECT_EQ(data[6 + 1 + 1 + 2 + 4], std::bit_cast<int32_t>(1.5f));
}

TEST(CharSprites, AStoredSpriteNumberBelowTheBaseLoadsAsNone) {
    for (int32_t number : {0, -5, 1, 1999, INT32_MIN}) {
        Ints data = fresh_record_fixture();
        // The second to last value is the first slot's sprite number, just before the empty slot's
        // flag. Any number below 2000 loads as -1, while 2345 is kept.
        data[data.size() - 2] = number;
        const auto loaded = va::decode_char_sprites(data);
        ASSERT_TRUE(loaded) << number;
        EXPECT_EQ((*loaded)[0]->sprite, -1) << number;
    }
    Ints data = fresh_record_fixture();
    data[data.size() - 2] = 2345;
    EXPECT_EQ((*va::decode_char_sprites(data))[0]->sprite, 2345);
}

bool decodes(std::span<const int32_t> data) { return va::decode_char_sprites(data).has_value(); }

TEST(CharSprites, EveryPrefixFailsAndForgedDataFails) {
    adv_test::expect_every_prefix_fails(Ints{67, 83, 77, 0, 0, 0}, decodes);
    adv_test::expect_every_prefix_fails(fresh_record_fixture(), decodes);
    // Each entry changes one value in the fixture, and every changed copy must fail to decode.
    adv_test::expect_mutations_fail(fresh_record_fixture(),
                                    {
                                        {"magic", 2, 76},
                                        {"version", 4, -1},
                                        {"slot count beyond the data", 5, 100},
                                        {"negative slot count", 5, -1},
                                        {"slot flag 2", 6, 2},
                                        {"text byte -129", 7, -129},
                                        {"colour red 256", 11, 256},
                                        {"colour alpha -1", 14, -1},
                                        {"edge blue 300", 19, 300},
                                        {"show 2", 25, 2},
                                        {"empty slot flag 3", 27, 3},
                                    },
                                    decodes);
}

}  // namespace
