#include <gtest/gtest.h>

#include "dawnsigil/archive/qnt_decoder.h"
#include "fixtures/planes.h"
#include "fixtures/qnt_encoder.h"

namespace {

using namespace dawnsigil::archive;
using namespace dawnsigil_fixtures;

struct Decoded {
    bool ok = false;
    GuardedPlane pixels;
    GuardedPlane alpha;
};

Decoded decode(const std::vector<uint8_t>& file, int width, int height, bool want_alpha_plane) {
    Decoded d{false, GuardedPlane(width, height, 4), GuardedPlane(width, height, 1)};
    const auto header = parse_qnt_header(file);
    if (!header || !qnt_layout_ok(*header, file.size())) return d;
    const Plane8 alpha = d.alpha.plane8();
    d.ok = decode_qnt(file, *header, d.pixels.plane32(), want_alpha_plane ? &alpha : nullptr).ok();
    return d;
}

void expect_colours(const Decoded& d, const Image& image) {
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(d.pixels.pixel(x, y)[c], image.at(x, y)[c]) << "x=" << x << " y=" << y << " c=" << c;
}

// Odd sizes are padded to 6 x 4 in the streams; the sixth column and fourth row carry values of
// their own, which must be decoded (they feed the prediction) and dropped.
TEST(Qnt, OddSizeRoundTripsWithoutAlpha) {
    const Image image = noise_image(5, 3, 11);
    const std::vector<uint8_t> file = encode_qnt(image);
    const auto header = parse_qnt_header(file);
    ASSERT_TRUE(header);
    EXPECT_FALSE(header->has_alpha());
    Decoded d = decode(file, 5, 3, false);
    ASSERT_TRUE(d.ok);
    expect_colours(d, image);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(d.pixels.pixel(x, y)[3], 255) << x << "," << y;
    EXPECT_TRUE(d.pixels.guards_intact());
}

TEST(Qnt, AlphaFillsTheFourthByteAndTheAlphaPlane) {
    for (int version : {0, 1, 2}) {
        SCOPED_TRACE(version);
        const Image image = noise_image(7, 5, 20 + version);
        QntOptions options;
        options.alpha = true;
        options.version = version;
        options.header_size = 60;  // versions 1 and 2 say where the streams start
        Decoded d = decode(encode_qnt(image, options), 7, 5, true);
        ASSERT_TRUE(d.ok);
        expect_colours(d, image);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) {
                EXPECT_EQ(d.pixels.pixel(x, y)[3], image.at(x, y)[3]);
                EXPECT_EQ(*d.alpha.pixel(x, y), image.at(x, y)[3]);
            }
        EXPECT_TRUE(d.pixels.guards_intact());
        EXPECT_TRUE(d.alpha.guards_intact());
    }
}

TEST(Qnt, RoundTripsOverSizesAndCompressionLevels) {
    const int sizes[][2] = {{1, 1}, {2, 2}, {1, 7}, {9, 1}, {33, 17}, {64, 48}};
    uint32_t seed = 100;
    for (const auto& s : sizes)
        for (int level : {0, 9}) {
            SCOPED_TRACE(testing::Message() << s[0] << "x" << s[1] << " level " << level);
            const Image image = noise_image(s[0], s[1], ++seed);
            QntOptions options;
            options.alpha = true;
            options.compression = level;
            Decoded d = decode(encode_qnt(image, options), s[0], s[1], true);
            ASSERT_TRUE(d.ok);
            expect_colours(d, image);
            EXPECT_TRUE(d.pixels.guards_intact());
        }
}

TEST(Qnt, HeaderVersionsAndShortHeaders) {
    const std::vector<uint8_t> good = encode_qnt(noise_image(4, 4, 1));
    EXPECT_TRUE(parse_qnt_header(good));
    std::vector<uint8_t> v3 = good;
    v3[4] = 3;
    EXPECT_FALSE(parse_qnt_header(v3)) << "version 3 is not loaded";
    std::vector<uint8_t> negative = good;
    negative[7] = 0x80;
    EXPECT_FALSE(parse_qnt_header(negative));
    EXPECT_FALSE(parse_qnt_header(std::span(good).first(39))) << "version 0 header needs 40 bytes";
    EXPECT_TRUE(parse_qnt_header(std::span(good).first(40)));
    QntOptions v1;
    v1.version = 1;
    const std::vector<uint8_t> good1 = encode_qnt(noise_image(4, 4, 1), v1);
    EXPECT_FALSE(parse_qnt_header(std::span(good1).first(43))) << "version 1 header needs 44 bytes";
}

// Known answers, independent of the test encoder: pictures written out byte by byte, each stream a
// zlib wrapper around one stored (uncompressed) block, so the values can be read off directly.
// Every stored value is the prediction minus the value (mod 256); the first value of a plane is
// stored as it is.

void put32(std::vector<uint8_t>& file, size_t offset, int32_t value) {
    if (file.size() < offset + 4) file.resize(offset + 4);
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(uint32_t(value) >> (8 * i));
}

// 2 x 2, version 0, no alpha. Pixels (blue, green, red):
//   (0,0) 10 20 30    (1,0) 50 60 70
//   (0,1) 5 100 200   (1,1) 0 255 128
// Blue: 10 as it is; (0,1) 10 - 5 = 5; (1,0) 10 - 50 = 216; (1,1) ((5 + 50) >> 1) - 0 = 27; in the
// block order top-left, bottom-left, top-right, bottom-right: 10 5 216 27. Green: 20 176 216 81.
// Red: 30 86 216 7.
TEST(QntKnownAnswer, TwoByTwoWithoutAlpha) {
    std::vector<uint8_t> file = {'Q', 'N', 'T', 0};
    put32(file, 4, 0);    // version
    put32(file, 8, 0);    // x
    put32(file, 12, 0);   // y
    put32(file, 16, 2);   // width
    put32(file, 20, 2);   // height
    put32(file, 24, 24);  // bits per pixel
    const std::vector<uint8_t> colour = {0x78, 0x01, 0x01, 0x0C, 0x00, 0xF3, 0xFF,                          // 12 bytes
                                         10,   5,    216,  27,   20,   176,  216, 81, 30, 86, 216, 7,  //
                                         0x19, 0x64, 0x04, 0x43};                                        // Adler-32
    put32(file, 32, int32_t(colour.size()));
    put32(file, 36, 0);  // no alpha
    file.resize(48);     // the colour stream of version 0 starts at 48
    file.insert(file.end(), colour.begin(), colour.end());

    Decoded d = decode(file, 2, 2, false);
    ASSERT_TRUE(d.ok);
    const uint8_t expected[2][2][4] = {{{10, 20, 30, 255}, {50, 60, 70, 255}}, {{5, 100, 200, 255}, {0, 255, 128, 255}}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int c = 0; c < 4; ++c) EXPECT_EQ(d.pixels.pixel(x, y)[c], expected[y][x][c]) << x << "," << y << " byte " << c;
    EXPECT_TRUE(d.pixels.guards_intact());
}

// 3 x 1 with alpha, version 1 with its streams at 52: padded to 4 x 2, so the colour stream holds
// two blocks per channel and the alpha stream 8 bytes, row by row (no blocks). Visible pixels:
//   (0,0) 255 0 128 alpha 0    (1,0) 1 2 3 alpha 128    (2,0) 200 100 50 alpha 255
// The padding column and row (77 77 77; 9.., 8.., 7.., 6..; alpha 17; 33 44 55 66) are decoded and
// dropped. Blue, first block: 255, 255 - 9 = 246, 255 - 1 = 254, ((9 + 1) >> 1) - 8 = 253.
TEST(QntKnownAnswer, OddWidthWithAlphaDropsThePadding) {
    std::vector<uint8_t> file = {'Q', 'N', 'T', 0};
    put32(file, 4, 1);    // version
    put32(file, 8, 52);   // where the colour stream starts
    put32(file, 12, 0);   // x
    put32(file, 16, 0);   // y
    put32(file, 20, 3);   // width
    put32(file, 24, 1);   // height
    put32(file, 28, 24);  // bits per pixel
    const std::vector<uint8_t> colour = {
        0x78, 0x01, 0x01, 0x18, 0x00, 0xE7, 0xFF,           // 24 bytes
        255,  246,  254,  253,  57,   97,   123,  36,       // blue
        0,    247,  254,  253,  158,  47,   23,   36,       // green
        128,  119,  125,  254,  209,  22,   229,  36,       // red
        0xB8, 0xC6, 0x0D, 0x86};                            // Adler-32
    const std::vector<uint8_t> alpha = {0x78, 0x01, 0x01, 0x08, 0x00, 0xF7, 0xFF,  // 8 bytes
                                        0,    128,  129,  238,  223,  36,   94, 226,
                                        0x10, 0xBA, 0x04, 0x33};
    put32(file, 36, int32_t(colour.size()));
    put32(file, 40, int32_t(alpha.size()));
    file.resize(52);  // four bytes between the header and the streams
    file.insert(file.end(), colour.begin(), colour.end());
    file.insert(file.end(), alpha.begin(), alpha.end());

    Decoded d = decode(file, 3, 1, true);
    ASSERT_TRUE(d.ok);
    const uint8_t expected[3][4] = {{255, 0, 128, 0}, {1, 2, 3, 128}, {200, 100, 50, 255}};
    for (int x = 0; x < 3; ++x) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(d.pixels.pixel(x, 0)[c], expected[x][c]) << x << " byte " << c;
        EXPECT_EQ(*d.alpha.pixel(x, 0), expected[x][3]) << x;
    }
    EXPECT_TRUE(d.pixels.guards_intact());
    EXPECT_TRUE(d.alpha.guards_intact());
}

}  // namespace
