// The stand-in image decoder: PNG, JPEG and BMP into 32-bit surfaces, and nothing but null for
// bytes that are not a whole image.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "interfaces/image_codec.h"
#include "support/service_module.h"
#include "support/image_files.h"
#include "support/jpeg_file.h"

namespace {

using test_support::BmpLayout;
using test_support::Held;
using test_support::Pixels;

// VK_SOURCE_DIR is a build-time macro naming the source tree that holds the test images.
const std::string kSuite = std::string(VK_SOURCE_DIR) + "/tests/data/pngsuite/";

class Decoder : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(decoder_) << "libUngild.so"; }

    // The byte count goes to Decode as an int, and the result, null included, is held for the rest
    // of the test.
    Held<ISurface> decode(const std::vector<uint8_t>& bytes) {
        return Held<ISurface>(decoder_->Decode(bytes.data(), int(bytes.size())));
    }
    Held<ISurface> decode_file(const std::string& name) { return decode(test_support::read_file(kSuite + name)); }

    // Checks the invariants every decoded surface keeps, whatever the format.
    static void expect_well_formed(ISurface* s, const std::string& what) {
        // Every format must come out at 32 bits per pixel with pixels present.
        EXPECT_EQ(s->GetBitsPerPixel(), 32) << what;
        EXPECT_TRUE(s->HasPixel()) << what;
        const Pixels p = test_support::read_pixels(s);
        // With a map, each map byte must equal the fourth byte of its pixel. Without one, every
        // fourth byte must be 255.
        if (s->HasAlphaMap()) {
            std::vector<uint8_t> fourth;
            for (uint32_t v : p.argb) fourth.push_back(uint8_t(v >> 24));
            EXPECT_EQ(test_support::read_alpha_map(s), fourth) << what << ": the alpha map is the fourth bytes";
        } else {
            EXPECT_TRUE(std::all_of(p.argb.begin(), p.argb.end(), [](uint32_t v) { return v >> 24 == 0xFF; }))
                << what << ": an opaque image has 255 in every fourth byte";
        }
    }

    Held<IUngild> decoder_{test_support::create_service<IUngild>("Ungild", IID_IUngild)};
};

// Lists the .png files in the suite directory, sorted so that runs visit them in the same order.
std::vector<std::string> suite_files() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kSuite))
        if (entry.path().extension() == ".png") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Colour types 4 and 6 carry alpha; the "ftb*" and "ftp1*" files a tRNS chunk.
bool suite_file_has_transparency(const std::string& name) {
    // A leading 'i' is dropped first, so the interlaced twin of a file is classed with the plain
    // one. rfind(p, 0) == 0 is a prefix test.
    const std::string base = name[0] == 'i' ? name.substr(1) : name;
    return base.rfind("basn4a", 0) == 0 || base.rfind("basn6a", 0) == 0 || base.rfind("ftb", 0) == 0 ||
           base.rfind("ftp1", 0) == 0;
}

TEST_F(Decoder, EverySuiteImageDecodesWithTheRightAlphaMap) {
    const auto names = suite_files();
    // More than 40 files are required, so a missing or empty directory fails here rather than
    // passing with no checks.
    ASSERT_GT(names.size(), 40u);
    for (const auto& name : names) {
        Held<ISurface> s = decode_file(name);
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->GetWidth(), 32) << name;
        EXPECT_EQ(s->GetHeight(), 32) << name;
        // A map must appear exactly for the files with alpha or transparency, and be absent for
        // the rest.
        EXPECT_EQ(s->HasAlphaMap(), suite_file_has_transparency(name)) << name;
        expect_well_formed(s.get(), name);
    }
}

TEST_F(Decoder, InterlacedImagesDecodeToTheSamePixelsAsTheirPlainTwins) {
    int pairs = 0;
    for (const auto& name : suite_files()) {
        // Interlaced files carry an 'i' before their plain twin's name, so dropping it names the
        // file to compare.
        if (name[0] != 'i') continue;
        Held<ISurface> interlaced = decode_file(name), plain = decode_file(name.substr(1));
        ASSERT_TRUE(interlaced && plain) << name;
        EXPECT_EQ(test_support::read_pixels(interlaced.get()), test_support::read_pixels(plain.get())) << name;
        ++pairs;
    }
    // At least 20 pairs must be found, so a renamed set cannot pass unnoticed.
    EXPECT_GE(pairs, 20);
}

TEST_F(Decoder, GreyImagesHaveEqualChannelsAndPalettedOnesKeepTheirColours) {
    for (const char* name : {"basn0g01.png", "basn0g02.png", "basn0g04.png", "basn0g08.png", "basn0g16.png",
                             "basn4a08.png", "basn4a16.png"}) {
        Held<ISurface> s = decode_file(name);
        ASSERT_TRUE(s) << name;
        const Pixels p = test_support::read_pixels(s.get());
        for (uint32_t v : p.argb) {
            // Red equals green and green equals blue for every pixel, including the
            // grey-with-alpha files.
            ASSERT_EQ(v >> 16 & 0xFF, v >> 8 & 0xFF) << name;
            ASSERT_EQ(v >> 8 & 0xFF, v & 0xFF) << name;
        }
    }
    // A 1-bit grey image holds only black and white.
    const Pixels one_bit = test_support::read_pixels(decode_file("basn0g01.png").get());
    // Opaque black or opaque white, nothing else.
    for (uint32_t v : one_bit.argb) EXPECT_TRUE(v == 0xFF000000u || v == 0xFFFFFFFFu) << std::hex << v;
}

TEST_F(Decoder, PngFilesOfKnownPixelsDecodeExactly) {
    for (bool alpha : {false, true}) {
        // The pattern is 37 × 11, an odd width, drawn with and without alpha.
        const Pixels want = test_support::pattern(37, 11, 5, alpha);
        Held<ISurface> s = decode(test_support::png_file(want, alpha));
        ASSERT_TRUE(s);
        EXPECT_EQ(s->HasAlphaMap(), alpha);
        // Without alpha, the expected pixels are the pattern with every fourth byte forced opaque.
        EXPECT_EQ(test_support::read_pixels(s.get()), alpha ? want : test_support::opaque(want));
        expect_well_formed(s.get(), "pattern");
    }
}

// One BMP variant: its pixel layout, its row order, and whether its alpha must come through.
struct BmpCase {
    BmpLayout layout;
    bool top_down;
    bool alpha;
    const char* what;
};

TEST_F(Decoder, BmpLayoutsDecodeToTheirPixels) {
    const BmpCase cases[] = {
        {BmpLayout::k24, false, false, "24-bit bottom-up"},
        {BmpLayout::k24, true, false, "24-bit top-down"},
        {BmpLayout::k32, false, true, "32-bit with fourth bytes"},
        {BmpLayout::k32AlphaMask, true, true, "32-bit with an alpha mask"},
    };
    for (const auto& c : cases) {
        // Odd widths give padded rows in the 24-bit files.
        const Pixels source = test_support::pattern(13, 7, 11, c.alpha);
        // A non-null result alone is not enough: the pixels and the presence of a map are checked
        // next.
        Held<ISurface> s = decode(test_support::bmp_file(source, c.layout, c.top_down));
        ASSERT_TRUE(s) << c.what;
        EXPECT_EQ(s->HasAlphaMap(), c.alpha) << c.what;
        EXPECT_EQ(test_support::read_pixels(s.get()), c.alpha ? source : test_support::opaque(source)) << c.what;
        expect_well_formed(s.get(), c.what);
    }
}

TEST_F(Decoder, AThirtyTwoBitBmpWhoseFourthBytesAreAllZeroIsOpaque) {
    Pixels source = test_support::pattern(9, 4, 3, false);
    // Clearing every fourth byte makes a 32-bit file that carries no usable alpha.
    for (auto& v : source.argb) v &= 0x00FFFFFF;
    Held<ISurface> s = decode(test_support::bmp_file(source, BmpLayout::k32));
    ASSERT_TRUE(s);
    // Such a file must decode as opaque, with no map and 255 in every fourth byte.
    EXPECT_FALSE(s->HasAlphaMap());
    EXPECT_EQ(test_support::read_pixels(s.get()), test_support::opaque(source));
}

TEST_F(Decoder, PalettedAndSixteenBitBmpsExpandTheirColours) {
    // Colours a 5-6-5 pixel holds exactly, so the expansion must give them back.
    Pixels source{6, 3, {}};
    const uint32_t colours[] = {0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF84C610};
    // The six colours repeat across the 6 × 3 image, so each appears three times.
    for (int i = 0; i < 18; ++i) source.argb.push_back(colours[i % 6]);
    // A top-down 5-6-5 file and a bottom-up 8-bit paletted file must both give back the same
    // colours exactly.
    Held<ISurface> sixteen = decode(test_support::bmp_file(source, BmpLayout::k16Bitfields565, true));
    ASSERT_TRUE(sixteen);
    EXPECT_EQ(test_support::read_pixels(sixteen.get()), source);
    Held<ISurface> eight = decode(test_support::bmp_file(source, BmpLayout::k8Palette));
    ASSERT_TRUE(eight);
    EXPECT_EQ(test_support::read_pixels(eight.get()), source);

    Pixels two{11, 2, {}};
    // A 1-bit palette holds two colours: every third pixel, from the first, is 0xFFF0E0D0 and the
    // rest 0xFF102030.
    for (int i = 0; i < 22; ++i) two.argb.push_back(i % 3 ? 0xFF102030 : 0xFFF0E0D0);
    Held<ISurface> one = decode(test_support::bmp_file(two, BmpLayout::k1Palette));
    ASSERT_TRUE(one);
    EXPECT_EQ(test_support::read_pixels(one.get()), two);
}

// A smooth picture, which a JPEG at high quality keeps within a few levels.
Pixels smooth(int width, int height) {
    Pixels p{width, height, {}};
    // x * 4 and y * 4 fit a byte only while both sides are at most 64, and so does (x + y) * 2,
    // which peaks at 252. At 48 × 40, red peaks at 188 and blue at 172.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.argb.push_back(0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | uint32_t((x + y) * 2));
    return p;
}

// b must have at least as many pixels as a. All four bytes are compared, so a decoded fourth byte
// that is not 255 counts against an opaque source.
int largest_difference(const Pixels& a, const Pixels& b) {
    int most = 0;
    for (size_t i = 0; i < a.argb.size(); ++i)
        for (int shift : {0, 8, 16, 24})
            most = std::max(most, std::abs(int(a.argb[i] >> shift & 0xFF) - int(b.argb[i] >> shift & 0xFF)));
    return most;
}

TEST_F(Decoder, JpegDecodesOpaqueColourAndGrey) {
    const Pixels source = smooth(48, 40);
    Held<ISurface> colour = decode(test_support::jpeg_file(source, false, 98));
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->GetWidth(), 48);
    EXPECT_EQ(colour->GetHeight(), 40);
    EXPECT_FALSE(colour->HasAlphaMap());
    // At quality 98, no channel of the smooth picture may move more than 8 levels.
    EXPECT_LE(largest_difference(test_support::read_pixels(colour.get()), source), 8);
    expect_well_formed(colour.get(), "colour JPEG");

    // The grey encoding must decode with red, green and blue equal in each pixel.
    Held<ISurface> grey = decode(test_support::jpeg_file(source, true, 98));
    ASSERT_TRUE(grey);
    for (uint32_t v : test_support::read_pixels(grey.get()).argb) {
        ASSERT_EQ(v >> 16 & 0xFF, v & 0xFF);
        ASSERT_EQ(v >> 8 & 0xFF, v & 0xFF);
    }
}

TEST_F(Decoder, EveryCutShortFileIsRefused) {
    const Pixels p = test_support::pattern(20, 9, 2, true);
    // Each file here must decode whole, which shows that every refusal below comes from the cut
    // alone.
    const std::pair<const char*, std::vector<uint8_t>> files[] = {
        {"png", test_support::png_file(p, true)},
        {"interlaced png", test_support::read_file(kSuite + "ibasn6a08.png")},
        {"jpeg", test_support::jpeg_file(smooth(24, 24), false, 98)},
        {"bmp", test_support::bmp_file(p, BmpLayout::k32)},
    };
    for (const auto& [what, bytes] : files) {
        ASSERT_FALSE(bytes.empty()) << what;
        ASSERT_TRUE(decode(bytes)) << what << " whole";
        // Every prefix, from one byte to one short of the whole, must give null.
        for (size_t size = 1; size < bytes.size(); ++size)
            ASSERT_EQ(decoder_->Decode(bytes.data(), int(size)), nullptr) << what << " cut to " << size;
    }
}

TEST_F(Decoder, BytesThatAreNoImageAreRefused) {
    // Null data, a zero size and a negative size must each give null without reading.
    EXPECT_EQ(decoder_->Decode(nullptr, 100), nullptr);
    const uint8_t one = 'B';
    EXPECT_EQ(decoder_->Decode(&one, 0), nullptr);
    EXPECT_EQ(decoder_->Decode(&one, -5), nullptr);
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        // 1 to 400 random bytes, reused behind each signature in heads below.
        std::vector<uint8_t> noise(1 + random() % 400);
        for (auto& b : noise) b = uint8_t(random());
        // Each format's signature in front of noise, and noise alone.
        const std::vector<std::vector<uint8_t>> heads = {
            {}, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, {0xFF, 0xD8, 0xFF}, {'B', 'M'}};
        for (const auto& head : heads) {
            std::vector<uint8_t> bytes = head;
            bytes.insert(bytes.end(), noise.begin(), noise.end());
            // A valid signature followed by noise must still be refused.
            ASSERT_EQ(decoder_->Decode(bytes.data(), int(bytes.size())), nullptr) << round;
        }
    }
}

// Header fields of a BMP that promise more than the file holds, or more than is sensible.
TEST_F(Decoder, BmpHeadersThatLieAreRefused) {
    // An 8 × 8 paletted file that decodes, as the base for every forged header below.
    const std::vector<uint8_t> good = test_support::bmp_file(test_support::pattern(8, 8, 1, false), BmpLayout::k8Palette);
    ASSERT_TRUE(decode(good));
    // A 4-byte little-endian value written at a byte offset into the file.
    struct Patch {
        size_t at;
        uint32_t value;
    };
    const struct {
        std::vector<Patch> patches;
        const char* what;
    } lies[] = {
        {{{10, 0xFFFFFFF0u}}, "pixel offset beyond the file"},
        {{{14, 41}}, "unknown header size"},
        {{{14, 0xFFFFFFFFu}}, "header larger than the file"},
        {{{18, 0}}, "zero width"},
        {{{18, 0x80000000u}}, "negative width"},
        {{{18, 100000}}, "width beyond the side limit"},
        {{{22, 0}}, "zero height"},
        {{{22, 0x80000000u}}, "smallest int height"},
        {{{18, 16384}, {22, 16384}}, "sides within the limit, pixels beyond it"},
        {{{18, 64}}, "rows longer than the pixel data"},
        {{{28, 12}}, "12 bits per pixel"},
        {{{30, 1}}, "run-length compression"},
        {{{46, 257}}, "more colours than 8 bits can index"},
        {{{46, 0x40000000u}}, "colour table far beyond the file"},
    };
    for (const auto& lie : lies) {
        // Each lie starts from a fresh copy of the good file, so exactly one set of patches
        // differs from it.
        std::vector<uint8_t> bytes = good;
        for (const Patch& patch : lie.patches)
            for (int i = 0; i < 4; ++i) bytes[patch.at + i] = uint8_t(patch.value >> (8 * i));
        EXPECT_EQ(decoder_->Decode(bytes.data(), int(bytes.size())), nullptr) << lie.what;
    }
}

// A 32-bit BMP whose info header is header_bytes long, written field by field. The bit-field masks
// (red, green, blue, alpha) start 40 bytes into the header and run past its end when it is too short
// to hold them, as they follow a 40-byte header. A 12-byte header is the old core one; other sizes
// below 40 get the fields of the 40-byte one, for the forged files.
std::vector<uint8_t> bmp_with_header(uint32_t header_bytes, uint32_t compression, const Pixels& p) {
    // Compression 6 carries four masks, 3 carries three, and anything else none.
    const size_t masks = compression == 6 ? 4 : compression == 3 ? 3 : 0;
    // Room for every field written, also when the header claims fewer bytes than they take.
    std::vector<uint8_t> info(header_bytes == 12 ? 12 : std::max<size_t>(header_bytes, 40 + masks * 4), 0);
    // Writes v little-endian in 1 to 4 bytes at offset at of the info header.
    auto put = [&](size_t at, uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) info[at + i] = uint8_t(v >> (8 * i));
    };
    // The declared header size is written as given, even when the buffer is larger.
    put(0, header_bytes, 4);
    if (header_bytes == 12) {
        // The core header holds 2-byte width, height, plane count and bit depth; the others hold
        // 4-byte sides.
        put(4, uint32_t(p.width), 2), put(6, uint32_t(p.height), 2), put(8, 1, 2), put(10, 32, 2);
    } else {
        put(4, uint32_t(p.width), 4), put(8, uint32_t(p.height), 4), put(12, 1, 2), put(14, 32, 2);
        put(16, compression, 4);
        const uint32_t mask_values[] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
        // Example: a 52-byte header with compression 6 has a 56-byte buffer, so its alpha mask
        // sits at 52..55, past the declared header. From 56 bytes up, all four masks are written
        // whatever the compression.
        for (size_t i = 0; i < std::max<size_t>(masks, header_bytes >= 56 ? 4 : 0); ++i) put(40 + i * 4, mask_values[i], 4);
    }
    // The pixels follow every byte written, so masks outside the declared header still lie before
    // the pixel data.
    const uint32_t offset = uint32_t(14 + info.size());
    std::vector<uint8_t> out = {'B', 'M'};
    // File size, two reserved zero words, then the pixel offset, each 4 bytes little-endian.
    for (uint32_t v : {offset + uint32_t(p.argb.size()) * 4, 0u, offset})
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    out.insert(out.end(), info.begin(), info.end());
    // Rows are written bottom-up, as the positive height promises, each pixel as blue, green, red,
    // then the fourth byte.
    for (int y = p.height - 1; y >= 0; --y)
        for (int x = 0; x < p.width; ++x)
            for (int shift : {0, 8, 16, 24}) out.push_back(uint8_t(p.at(x, y) >> shift));
    return out;
}

// Two hex digits per byte; a trailing odd digit is ignored.
std::vector<uint8_t> from_hex(const std::string& hex) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(uint8_t(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// Each header size the decoder reads, with its masks inside the header or after it, gives back the
// pixels, alpha included.
TEST_F(Decoder, BmpsOfEveryHeaderSizeLoad) {
    // A 5 × 3 pattern with alpha, so every header size must carry its fourth bytes through.
    const Pixels source = test_support::pattern(5, 3, 17, true);
    const struct {
        uint32_t header_bytes, compression;
        const char* what;
    } files[] = {
        {12, 0, "core header, fourth bytes"},
        {40, 0, "40 bytes, fourth bytes"},
        {40, 6, "40 bytes, four masks after it"},
        {52, 6, "52 bytes, alpha mask after it"},
        {56, 6, "56 bytes, four masks in it"},
        {108, 3, "108 bytes, alpha mask in it"},
        {124, 3, "124 bytes, alpha mask in it"},
    };
    for (const auto& f : files) {
        Held<ISurface> s = decode(bmp_with_header(f.header_bytes, f.compression, source));
        ASSERT_TRUE(s) << f.what;
        EXPECT_EQ(test_support::read_pixels(s.get()), source) << f.what;
        expect_well_formed(s.get(), f.what);
    }
}

// Headers whose fields, masks or colour tables reach past the end of the file. Each is refused and,
// under the address sanitizer, read only within its bytes.
TEST_F(Decoder, BmpHeadersReachingPastTheFileAreRefused) {
    // A single pixel, so each forged file is mostly header.
    const Pixels one = test_support::pattern(1, 1, 3, true);
    // Takes the bytes by value and keeps the first size of them.
    auto cut = [](std::vector<uint8_t> bytes, size_t size) {
        bytes.resize(size);
        return bytes;
    };
    const struct {
        std::vector<uint8_t> bytes;
        const char* what;
    } forged[] = {
        {from_hex("424d89470d021a6d00000d00000034000000082b0000dc000000010010000600000000000000000b0b7e0b0b0b0b0b0b20fff"
                  "ead004ead00adadad5b4e6b00061100"),
         "52-byte header, alpha bit-fields, the file ends with the header (found by fuzzing)"},
        {cut(bmp_with_header(52, 6, one), 14 + 52), "52-byte header, alpha bit-fields, no alpha mask"},
        {cut(bmp_with_header(40, 3, one), 14 + 48), "40-byte header, bit-fields, two masks of three"},
        {cut(bmp_with_header(40, 6, one), 14 + 52), "40-byte header, alpha bit-fields, three masks of four"},
        {cut(bmp_with_header(124, 3, one), 14 + 123), "124-byte header cut by one byte"},
        {cut(bmp_with_header(56, 6, one), 14 + 56), "56-byte header without pixels"},
        {cut(bmp_with_header(12, 0, one), 14 + 12 + 3), "core header, pixels cut short"},
    };
    // Each forged file must give null.
    for (const auto& f : forged)
        EXPECT_EQ(decoder_->Decode(f.bytes.data(), int(f.bytes.size())), nullptr) << f.what;

    // Every header size from the core one to the largest, claimed by a file that ends with the
    // header or anywhere inside it: nothing beyond the bytes present may be read.
    for (uint32_t header_bytes = 12; header_bytes <= 124; ++header_bytes)
        for (uint32_t compression : {0u, 3u, 6u}) {
            // The whole file is built once per header size and compression, and then cut.
            const std::vector<uint8_t> whole = bmp_with_header(header_bytes, compression, one);
            // Every size from 15 up to the end of the claimed header lies before any pixel, so
            // every prefix must be refused.
            for (size_t size = 15; size <= 14 + header_bytes; ++size) {
                // A copy of exactly that size, so that the sanitizer sees a read past it.
                const std::vector<uint8_t> bytes(whole.begin(), whole.begin() + std::ptrdiff_t(size));
                // With 12 to 124 header bytes and three compressions, this makes several thousand
                // decodes.
                ASSERT_EQ(decoder_->Decode(bytes.data(), int(bytes.size())), nullptr)
                    << "header " << header_bytes << " compression " << compression << " cut to " << size;
            }
        }
}

// A grey PNG of one bit per pixel made by hand, so that a large image stays a small file.
std::vector<uint8_t> blank_png(uint32_t width, uint32_t height) {
    // PNG writes its lengths and sides big-endian, unlike the BMP helpers.
    auto put32 = [](std::vector<uint8_t>& out, uint32_t v) {
        for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(v >> shift));
    };
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // Each chunk is its length, the type and data, then the zlib CRC-32 over type and data only.
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        put32(out, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        put32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
    };
    std::vector<uint8_t> header;
    put32(header, width);
    put32(header, height);
    header.insert(header.end(), {1, 0, 0, 0, 0});  // 1 bit, grey, deflate, no filter, no interlace
    chunk("IHDR", header);
    // Each row is one filter byte plus (width + 7) / 8 zero bytes: 1025 per row at 8192 wide, over
    // 4 MB in all, which deflates to a small file.
    const std::vector<uint8_t> raw(size_t(height) * (1 + (width + 7) / 8), 0);
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<uint8_t> packed(packed_size);
    compress(packed.data(), &packed_size, raw.data(), uLong(raw.size()));
    packed.resize(packed_size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

TEST_F(Decoder, ImagesBeyondThePixelLimitAreRefusedEvenWhenWhole) {
    // 8192 × 4096 is exactly the limit of 2^25 pixels; one row more is beyond it.
    const std::vector<uint8_t> at_limit = blank_png(8192, 4096), beyond = blank_png(8192, 4097);
    Held<ISurface> s = decode(at_limit);
    ASSERT_TRUE(s);
    // The image exactly at the limit decodes whole, with all 4096 rows.
    EXPECT_EQ(s->GetHeight(), 4096);
    EXPECT_EQ(decode(beyond).get(), nullptr);
    // 16385 × 1 has few pixels, but is one column past the 16384 the header lies treat as within
    // the side limit.
    EXPECT_EQ(decode(blank_png(16385, 1)).get(), nullptr);
}

}  // namespace
