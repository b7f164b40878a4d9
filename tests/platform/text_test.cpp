/*
 * Exercises the text layer end to end. Each test builds a LogicalFont with logical, opens it
 * through a FontHandle, and draws code page 936 bytes with text_out into a byte buffer. It then
 * reads the result through Mask's ink count and ink box. MaskTarget carries the buffer, stride,
 * width, height and bytes per pixel, so the same drawing path is checked on one-byte and four-byte
 * pixels. The fault switch and the face override are set by free functions, so
 * CreationFaultAndOverride heals the fault and resets the override before making its last font.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/faults.h"
#include "platform/text.h"

namespace {

using platform::text::LogicalFont;
using platform::text::MaskTarget;

constexpr const char* kSong = "\xCB\xCE\xCC\xE5";  // 宋体
constexpr const char* kHei = "\xBA\xDA\xCC\xE5";   // 黑体
constexpr const char* kHan = "\xD7\xD6";           // 字

struct Mask {
    int width, height;
    std::vector<uint8_t> bytes;
    Mask(int w, int h) : width(w), height(h), bytes(size_t(w) * h, 0) {}
    // Stride equals width and each pixel is one byte, matching the row-major layout that ink_box
    // indexes as y * width + x.
    MaskTarget target() { return {bytes.data(), width, width, height, 1}; }
    // Bounding box of the ink: x0, y0, x1, y1 (exclusive); all 0 when blank.
    std::array<int, 4> ink_box() const {
        // The box starts inverted, with minimums at the far edge and maximums at 0, so the first
        // inked byte sets all four edges.
        std::array<int, 4> box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (bytes[size_t(y) * width + x]) {
                    box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                    box[2] = std::max(box[2], x + 1), box[3] = std::max(box[3], y + 1);
                }
        // Any ink makes x1 at least 1, so box[2] is still 0 only when every byte is blank.
        if (box[2] == 0) box = {0, 0, 0, 0};
        return box;
    }
    int ink() const {
        int n = 0;
        for (uint8_t b : bytes) n += b != 0;
        return n;
    }
};

// Owns one font for a scope; font is null when creation fails, and the destructor passes it to
// delete_font either way.
struct FontHandle {
    platform::text::Font* font;
    explicit FontHandle(const LogicalFont& logical) : font(platform::text::create_font(logical)) {}
    ~FontHandle() { platform::text::delete_font(font); }
};

LogicalFont logical(const char* face, int em, int weight = 0) {
    LogicalFont s;
    // The em size goes in negated, and the tests then treat em as the glyph cell's height in
    // pixels.
    s.height = -em;
    s.weight = weight;
    s.face = face;
    return s;
}

TEST(TextLayer, BothFacesResolveToTheirFamilies) {
    // simsun checks that a Latin name reaches the serif family, and other checks that an unknown
    // face falls back to the sans family.
    FontHandle serif(logical(kSong, 64)), sans(logical(kHei, 64)), simsun(logical("SimSun", 64)), other(logical("Arial", 64));
    ASSERT_TRUE(serif.font && sans.font && simsun.font && other.font);
    EXPECT_EQ(platform::text::font_family(serif.font), "AR PL SungtiL GB");
    EXPECT_EQ(platform::text::font_family(simsun.font), "AR PL SungtiL GB");
    EXPECT_EQ(platform::text::font_family(sans.font), "WenQuanYi Zen Hei Mono");
    EXPECT_EQ(platform::text::font_family(other.font), "WenQuanYi Zen Hei Mono");
}

TEST(TextLayer, InkStaysInsideTheCellAtEverySize) {
    for (const char* face : {kSong, kHei})
        for (int size = 8; size <= 64; size += 8) {
            // For size 64, em is 256, the mask is 512 by 512 and slack is 256 / 100 + 1 = 3
            // pixels.
            const int em = size * 4;
            FontHandle f(logical(face, em));
            ASSERT_TRUE(f.font);
            // A mask larger than the cell, so ink outside the cell would show.
            Mask m(em * 2, em * 2);
            platform::text::text_out(f.font, 0, 0, kHan, 2, m.target());
            const auto box = m.ink_box();
            EXPECT_GT(m.ink(), 0) << size;
            // The serif face's hooks reach a hair (under 1% of the em) below its em box; the glyph
            // cell is four times the pixel size, so that is less than a quarter pixel there.
            const int slack = em / 100 + 1;
            EXPECT_LE(box[2], em + slack) << face << " " << size;
            EXPECT_LE(box[3], em + slack) << face << " " << size;
            EXPECT_GE(box[0], 0);
        }
}

TEST(TextLayer, AsciiIsHalfWidthAndDoubleByteFullWidth) {
    FontHandle f(logical(kHei, 64));
    Mask m(256, 64);
    // text_out answers the advance: at em 64 "A" moves 32 pixels, half of the 64 that one
    // double-byte character moves.
    EXPECT_EQ(platform::text::text_out(f.font, 0, 0, "A", 1, m.target()), 32);
    EXPECT_EQ(platform::text::text_out(f.font, 0, 0, kHan, 2, m.target()), 64);
    EXPECT_LE(m.ink_box()[2], 64);
}

TEST(TextLayer, LoneLeadByteDrawsNothingAndStopsTheText) {
    FontHandle f(logical(kHei, 64));
    Mask m(256, 64);
    // The byte after the lead byte lies beyond the given length and must not be read.
    const char bytes[] = {'\xD7', '\xD6'};
    // With length 1 only the lead byte is visible, so nothing is drawn and the advance is 0.
    EXPECT_EQ(platform::text::text_out(f.font, 0, 0, bytes, 1, m.target()), 0);
    EXPECT_EQ(m.ink(), 0);
}

TEST(TextLayer, BoldUnderlineAndStrikeOutAddInk) {
    Mask plain(128, 128), bold(128, 128), under(128, 128), strike(128, 128);
    LogicalFont s = logical(kHei, 96);
    { FontHandle f(s); platform::text::text_out(f.font, 0, 0, "I", 1, plain.target()); }
    // Each attribute is switched on alone and the previous one off, so every mask differs from
    // plain in one respect.
    s.weight = 700;
    { FontHandle f(s); platform::text::text_out(f.font, 0, 0, "I", 1, bold.target()); }
    s.weight = 0, s.underline = true;
    { FontHandle f(s); platform::text::text_out(f.font, 0, 0, "I", 1, under.target()); }
    s.underline = false, s.strike_out = true;
    { FontHandle f(s); platform::text::text_out(f.font, 0, 0, "I", 1, strike.target()); }
    EXPECT_GT(bold.ink(), plain.ink());
    // The lines run under the whole advance (48 pixels), below the glyph or through it.
    EXPECT_EQ(under.ink_box()[2], 48);
    // The underline lies below the glyph, so its ink reaches lower, while the strike-out crosses
    // the glyph and leaves the bottom edge unchanged.
    EXPECT_GT(under.ink_box()[3], plain.ink_box()[3]);
    EXPECT_EQ(strike.ink_box()[2], 48);
    EXPECT_EQ(strike.ink_box()[3], plain.ink_box()[3]);
}

TEST(TextLayer, ThirtyTwoBitMasksTakeWhiteAndKeepTheFourthByte) {
    FontHandle f(logical(kHei, 32));
    // Filling with 0x11 tells written bytes apart from untouched ones, including the fourth byte
    // that must survive.
    std::vector<uint8_t> bytes(32 * 32 * 4, 0x11);
    platform::text::text_out(f.font, 0, 0, kHan, 2, {bytes.data(), 32 * 4, 32, 32, 4});
    int white = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        EXPECT_EQ(bytes[i + 3], 0x11);
        if (bytes[i] == 0xFF) {
            EXPECT_EQ(bytes[i + 1], 0xFF);
            EXPECT_EQ(bytes[i + 2], 0xFF);
            ++white;
        }
    }
    EXPECT_GT(white, 0);
}

TEST(TextLayer, DrawsClippedAtEveryEdge) {
    FontHandle f(logical(kSong, 64));
    Mask m(16, 16);
    // Offsets from -40 to 8 push the 64-pixel glyph past each edge of the 16 by 16 mask in turn,
    // so every clipping branch draws.
    for (int x : {-40, -8, 0, 8}) platform::text::text_out(f.font, x, x, kHan, 2, m.target());
    EXPECT_GT(m.ink(), 0);  // nothing was written outside (ASan watches the buffer)
}

TEST(TextLayer, CreationFaultAndOverride) {
    // While the fault is set, create_font answers null instead of a font.
    platform::fail("text.CreateFont");
    EXPECT_EQ(platform::text::create_font(logical(kHei, 16)), nullptr);
    platform::heal("text.CreateFont");
    // An override that names a missing file also makes creation answer null.
    platform::text::override_face("", "/nonexistent/font.ttf");
    EXPECT_EQ(platform::text::create_font(logical(kHei, 16)), nullptr);
    platform::text::override_face("", "");
    FontHandle f(logical(kHei, 16));
    EXPECT_NE(f.font, nullptr);
}

TEST(CodePage936, DecodesSingleAndDoubleBytesAndTheGapsThroughGb18030) {
    EXPECT_EQ(platform::decode_cp936(0, 'A'), U'A');
    EXPECT_EQ(platform::decode_cp936(0xD7, 0xD6), U'字');
    EXPECT_EQ(platform::decode_cp936(0xCB, 0xCE), U'宋');
    EXPECT_EQ(platform::decode_cp936(0xA1, 0xA1), U'\u3000');
    EXPECT_EQ(platform::decode_cp936(0xD7, 0xD6), U'字');  // cached answer
    // A second byte that is not a valid trail byte decodes to 0.
    EXPECT_EQ(platform::decode_cp936(0x81, 0x20), 0u);     // not a trail byte
}

}  // namespace
