// Text typed into sprites: the pen, the glyph lists, and their composition onto the screen.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/graph.h"
#include "interfaces/host.h"
#include "platform/codepage.h"
#include "support/service_module.h"
#include "support/text_stand_ins.h"
#include "text_fixtures.h"
#include "vesperkit/sprites/compositor.h"
#include "vesperkit/text/sprite_text.h"

namespace {

using text_test::MemoryFactory;
using text_test::MemorySurface;
using text_test::RectSource;
namespace vt = vesperkit::text;

class SpriteText : public testing::Test {
protected:
    // Code page 936 makes bytes such as 0xD7 and 0xA1 lead bytes, which the double-byte cases
    // below rely on. The table gets the counting factory and the graph service so that sprites can
    // make and compose images.
    void SetUp() override {
        ASSERT_TRUE(graph_);
        platform::set_ansi_code_page(936);
        table_.set_services(&factory_, graph_.get());
    }
    // The table is cleared and the pool released before the count is read, because the check wants
    // every glyph and image held by sprites or the pool gone. The code page goes back to 932.
    void TearDown() override {
        table_.clear();
        pool_->Release();
        platform::set_ansi_code_page(932);
        EXPECT_EQ(text_test::live_surfaces, 0) << "every glyph and image released";
    }
    // The property of a plain text of one size.
    static vt::TextDrawProperty look(int size, int edge = 0) {
        // Members 0 to 2 are the text colour, 3 the size, 4 the weight, 5 the font, 6 to 9 the
        // edge widths and 10 to 12 the edge colour, as the narrowing and composition tests bear
        // out.
        int32_t m[13] = {255, 255, 255, size, 400, 0, edge, edge, edge, edge, 0, 0, 0};
        return vt::text_draw_property(m);
    }
    void draw(int sprite, const char* text, const vt::TextDrawProperty& p) { vt::draw_text(t_, sprite, text, p); }
    CSprite* sprite(int n) { return table_.find(n); }
    // -1 tells a sprite that was never made from one that exists with no glyphs.
    int glyphs(int n) { return sprite(n) ? vt::glyph_count(*sprite(n)) : -1; }

    MemoryFactory factory_;
    test_support::Held<IGraph3> graph_{test_support::create_service<IGraph3>("Lattix", IID_IGraph3)};
    // Every character inks a 2 × 2 block of output pixels at its top left.
    CTextSurfacePool* pool_ = new CTextSurfacePool(&factory_, std::make_unique<RectSource>(nullptr, RectSource::Rect{0, 0, 8, 8}));
    test_support::TextStyle style_;
    CSpriteTable table_;
    // Members are initialised in declaration order, so t_ comes after the table_, pool_ and style_
    // it is built from.
    vt::SpriteText t_{table_, pool_, &style_};
};

TEST_F(SpriteText, PropertyMembersAreNarrowedToTheirBits) {
    // Each member keeps only its low bits: 0x1FF and -1 give 255 in 8 bits and 256 gives 0. 65536
    // + 24 and 0x10000 | 1700 lose the 0x10000 in 16 bits. An edge width of -1 gives 65535, and an
    // edge colour of 0x180 gives 0x80.
    const int32_t m[13] = {0x1FF, -1, 256, 65536 + 24, 0x10000 | 1700, 0x10001, -1, 3, 4, 5, 0x180, 2, 3};
    const vt::TextDrawProperty p = vt::text_draw_property(m);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 255);
    EXPECT_EQ(p.b, 0);
    EXPECT_EQ(p.size, 24);
    EXPECT_EQ(p.weight, 1700);
    EXPECT_EQ(p.font, 1);
    EXPECT_EQ(p.edge_left, 65535);
    EXPECT_EQ(p.edge_r, 0x80);
}

TEST_F(SpriteText, LinesGrowToTheirTallestCharacterAndAdvanceBySizeAndCharSpace) {
    vt::set_line_space(t_, 1, 3);
    vt::set_char_space(t_, 1, 2);
    vt::set_home(t_, 1, 10, 20);
    vt::home(t_, 1, 16);
    draw(1, "\xD7\xD6", look(16));  // one double-byte character: 16 + 2
    draw(1, "A", look(24));         // half width: 12 + 2
    // From home x 10, the size-16 double-byte character advances 16 + 2 and the size-24 half-width
    // A advances 12 + 2.
    EXPECT_EQ(vt::position_x(t_, 1), 10 + 18 + 14);
    vt::new_line(t_, 1, 16);
    EXPECT_EQ(vt::position_x(t_, 1), 10);
    // The line began 16 high from home() and grew to 24 with the size-24 character. The new line
    // goes down by that 24 plus the line space 3.
    EXPECT_EQ(vt::position_y(t_, 1), 20 + 24 + 3);
    // A new line starts at the size given to new_line, not at the previous line's height.
    EXPECT_EQ(sprite(1)->text().line_height, 16);
    draw(1, "a", look(25));
    EXPECT_EQ(vt::position_x(t_, 1), 10 + 12 + 2) << "size 25 advances 25 / 2 = 12";
    EXPECT_EQ(glyphs(1), 3);
    // The style is put back as it was after every text.
    EXPECT_EQ(style_.size, 20);
    EXPECT_EQ(style_.r, 1);
    EXPECT_EQ(style_.face, "x");
}

TEST_F(SpriteText, GlyphsRememberThePenAndBackSpaceReturnsToTheLastOne) {
    vt::set_position(t_, 2, 5, 7);
    draw(2, "AB", look(16));
    ASSERT_EQ(glyphs(2), 2);
    ITextSurface* b = vt::glyph_at(*sprite(2), 1);
    // A and B are half width at size 16 with no char space, so B's pen is 5 + 8.
    EXPECT_EQ(b->GetPenX(), 13);
    EXPECT_EQ(b->GetPenY(), 7);
    EXPECT_EQ(vt::glyph_at(*sprite(2), 2), nullptr);
    EXPECT_EQ(vt::glyph_at(*sprite(2), -1), nullptr);
    // Removing B puts the pen back where B was drawn.
    EXPECT_TRUE(vt::back_space(t_, 2));
    EXPECT_EQ(glyphs(2), 1);
    EXPECT_EQ(vt::position_x(t_, 2), 13);
    EXPECT_TRUE(vt::back_space(t_, 2));
    EXPECT_TRUE(vt::back_space(t_, 2)) << "an empty list answers 1 and changes nothing";
    EXPECT_EQ(vt::position_x(t_, 2), 5);
    // A sprite that does not exist answers false.
    EXPECT_FALSE(vt::back_space(t_, 99));
}

TEST_F(SpriteText, LeadBytesFollowTheCodePageAndALoneOneAtTheEndDrawsNothing) {
    // 0xD7 is a lead byte in 936 with no trail byte after it, so only A is drawn and the pen stops
    // after its 8 pixels.
    draw(3, "A\xD7", look(16));
    EXPECT_EQ(glyphs(3), 1);
    EXPECT_EQ(vt::position_x(t_, 3), 8);
    platform::set_ansi_code_page(932);  // 0xA1 is a one-byte character there, a lead byte in 936
    draw(4, "\xA1\xA1", look(16));
    EXPECT_EQ(glyphs(4), 2);
}

TEST_F(SpriteText, ACharacterWithoutGlyphIsDroppedAndThePenStays) {
    int32_t m[13] = {0, 0, 0, 600, 400, 0, 0, 0, 0, 0, 0, 0, 0};  // beyond the pool's sizes
    draw(5, "AB", vt::text_draw_property(m));
    EXPECT_EQ(vt::position_x(t_, 5), 0);
    EXPECT_EQ(glyphs(5), -1) << "nothing drawn, no sprite made";
    // With the factory failing, no glyph surface can be made. The sprite exists by now, so the
    // count is 0, and the pen keeps the 1 it was set to.
    factory_.fail = true;
    vt::set_position(t_, 5, 1, 1);
    draw(5, "A", look(16));
    EXPECT_EQ(glyphs(5), 0);
    EXPECT_EQ(vt::position_x(t_, 5), 1);
}

TEST_F(SpriteText, NegativeEdgesCountAsZeroAndPenSumsWrap) {
    vt::set_position(t_, 6, INT32_MAX - 3, 0);
    // The negative values are edge widths. They count as 0, so the image is only the half-width
    // body.
    vt::draw_character(t_, 6, 0, 'A', -5, -5, -1, -1, 0, 0, 0);
    ITextSurface* a = vt::glyph_at(*sprite(6), 0);
    EXPECT_EQ(a->GetEdgeLeft(), 0);
    EXPECT_EQ(a->GetSurface()->GetWidth(), 10) << "size 20, half width, no edges";
    // The pen sum wraps as unsigned arithmetic: INT32_MAX - 3 plus the 10-pixel advance goes past
    // INT32_MAX.
    EXPECT_EQ(vt::position_x(t_, 6), int(uint32_t(INT32_MAX - 3) + 10u));
    vt::set_line_space(t_, 6, INT32_MAX);
    vt::set_position(t_, 6, 0, INT32_MAX);
    vt::new_line(t_, 6, 10);
    // The height added is 20, from the size-20 character, not the 10 given to new_line. Adding the
    // line space INT32_MAX wraps the same way.
    EXPECT_EQ(vt::position_y(t_, 6), int(uint32_t(INT32_MAX) + 20u + uint32_t(INT32_MAX)));
}

TEST_F(SpriteText, CopySharesGlyphsAndScrollMovesOnlyTheSpritesOwn) {
    draw(7, "AB", look(16));
    draw(8, "XYZ", look(16));
    // The destination comes first: sprite 8 takes sprite 7's glyphs.
    ASSERT_TRUE(vt::copy(t_, 8, 7));
    EXPECT_EQ(glyphs(8), 2) << "the text is replaced";
    EXPECT_EQ(vt::glyph_at(*sprite(8), 0), vt::glyph_at(*sprite(7), 0)) << "shared, not duplicated";
    draw(7, "C", look(16));
    EXPECT_EQ(glyphs(8), 2) << "later drawing into the source leaves the copy";
    EXPECT_TRUE(vt::copy(t_, 7, 7));
    EXPECT_EQ(glyphs(7), 3) << "onto itself: nothing changes";
    // The source 99 is missing, so the copy fails, yet destination 9 is still created empty.
    EXPECT_FALSE(vt::copy(t_, 9, 99));
    EXPECT_EQ(glyphs(9), 0) << "the destination is made all the same";

    // A snapshot shares the glyph objects; scrolling the scene leaves the snapshot's in place.
    CSpriteTable snapshot;
    snapshot.set_services(&factory_, graph_.get());
    ASSERT_TRUE(snapshot.assign_snapshot_of(table_));
    // Sprite 7's glyph pens move from (0, 0) by (5, -2) while sprite 8's and the snapshot's stay
    // put. So sprite 7 now holds glyph objects of its own, whose surfaces are still shared with
    // sprite 8's.
    ASSERT_TRUE(vt::scroll(t_, 7, 5, -2));
    EXPECT_EQ(vt::glyph_at(*sprite(7), 0)->GetPenX(), 5);
    EXPECT_EQ(vt::glyph_at(*sprite(7), 0)->GetPenY(), -2);
    EXPECT_EQ(vt::glyph_at(*sprite(8), 0)->GetPenX(), 0) << "the copy in sprite 8 stays";
    EXPECT_EQ(vt::glyph_at(*snapshot.find(7), 0)->GetPenX(), 0) << "the kept view stays";
    EXPECT_EQ(vt::glyph_at(*sprite(7), 0)->GetSurface(), vt::glyph_at(*sprite(8), 0)->GetSurface());
    // 24 is A, B and C at 8 pixels each.
    EXPECT_EQ(vt::position_x(t_, 7), 24) << "the pen does not move";
    // On a missing sprite a zero scroll counts as done and any other scroll fails.
    EXPECT_TRUE(vt::scroll(t_, 99, 0, 0));
    EXPECT_FALSE(vt::scroll(t_, 99, 5, 0));
    snapshot.clear();
    EXPECT_TRUE(vt::clear(t_, 7));
    EXPECT_EQ(glyphs(7), 0);
    // Clearing drops the glyphs but leaves the pen at 24.
    EXPECT_EQ(vt::position_x(t_, 7), 24);
    EXPECT_FALSE(vt::clear(t_, 99));
}

TEST_F(SpriteText, GettersAnswerZeroForAMissingSprite) {
    // Each getter answers 0 for sprite 42, and asking does not create the sprite.
    for (auto get : {vt::home_x, vt::home_y, vt::position_x, vt::position_y, vt::line_space, vt::char_space})
        EXPECT_EQ(get(t_, 42), 0);
    EXPECT_EQ(table_.find(42), nullptr);
}

TEST_F(SpriteText, TextPiecesAreComposedOverTheSpriteClippedToIt) {
    // A 6 × 4 black sprite at (10, 10) with a 1-pixel edged glyph at pen (4, 2): its 4 × 4 image
    // (2 body + 2 edge wide) starts at (13, 11) and is cut at the sprite's right edge (x 16).
    ISurface* image = factory_.Create(6, 4, 32);
    graph_->FillRect(image, 0, 0, 6, 4, 0, 0, 0);
    CSprite* s = table_.find_or_create(9);
    s->set_surface(image);
    s->set_position(10, 10);
    vt::set_position(t_, 9, 4, 2);
    // Size 4, every edge width 1, edge colour red over white text.
    int32_t m[13] = {255, 255, 255, 4, 400, 0, 1, 1, 1, 1, 255, 0, 0};
    draw(9, "\xD7\xD6", vt::text_draw_property(m));
    ASSERT_EQ(glyphs(9), 1);

    auto* target = static_cast<MemorySurface*>(factory_.Create(32, 32, 32));
    vesperkit::sprites::CompositionContext c;
    c.graph = graph_.get();
    c.target = target;
    const auto counters = vesperkit::sprites::compose(table_, c);
    // The glyph: edge colour in its first row and column, the 2 × 2 body white at (14, 12).
    EXPECT_EQ(target->argb(13, 11) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(target->argb(14, 12) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(target->argb(15, 13) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(target->argb(16, 12) & 0xFFFFFF, 0x000000u) << "outside the sprite: wallpaper";
    // The image spans x 13 to 16 and y 11 to 14, and the sprite spans x 10 to 15 and y 10 to 13.
    // So 3 columns by 3 rows are blended, cut at the bottom as well as the right.
    EXPECT_EQ(counters.blended, 3 * 3) << "the glyph's pixels inside the sprite";

    // At half the rate the glyph is blended at half.
    s->set_blend_rate(128);
    vesperkit::sprites::compose(table_, c);
    // White at rate 128 over the black sprite leaves 128 in the blue byte.
    EXPECT_EQ(target->argb(14, 12) & 0xFF, 128u);
    target->Release();
}

}  // namespace
