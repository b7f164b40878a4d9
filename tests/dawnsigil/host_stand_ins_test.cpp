// The reference host's pieces behind the logo: the drawing table of Lattix, the sound channels of
// Chimewell2, the keyboard device and the frame clock.
#include <gtest/gtest.h>

#include <cstring>

#include "host/event_log.h"
#include "host/frame_clock.h"
#include "host/keyboard_device.h"
#include "host/sound_file_writer.h"
#include "host/surface.h"
#include "interfaces/guids.h"
#include "interfaces/logo_graphics.h"
#include "interfaces/sound.h"
#include "platform/clock.h"
#include "platform/modules.h"

namespace {

// The table slot of a virtual operation (Itanium ABI: a pointer to a virtual member holds one plus
// its byte offset in the table).
template <class F>
size_t slot_of(F f) {
    // Refuses to compile unless the member pointer is two words wide, the layout this ABI uses;
    // only the first word is read below.
    static_assert(sizeof(F) == 2 * sizeof(void*));
    uintptr_t ptr;
    std::memcpy(&ptr, &f, sizeof ptr);
    // Worked example with 8-byte pointers: an operation in slot 3 is stored as 1 + 3 * 8 = 25, and
    // (25 - 1) / 8 gives 3 back.
    return (ptr - 1) / sizeof(void*);
}

// Pins the table index of chosen operations so that an insertion or a reordering in an interface
// header fails here.
TEST(LogoGraphTable, OperationsStandInTheirSlots) {
    EXPECT_EQ(slot_of(&ILogoGraph::AddRef), 0u);
    EXPECT_EQ(slot_of(&ILogoGraph::Release), 1u);
    EXPECT_EQ(slot_of(&ILogoGraph::Init), 2u);
    EXPECT_EQ(slot_of(&ILogoGraph::SetSetting), 3u);
    EXPECT_EQ(slot_of(&ILogoGraph::Copy), 4u);
    EXPECT_EQ(slot_of(&ILogoGraph::BlendConst), 7u);
    EXPECT_EQ(slot_of(&ILogoGraph::BlendAlpha), 10u);
    EXPECT_EQ(slot_of(&ILogoGraph::BlendAlphaOpacity), 14u);
    EXPECT_EQ(slot_of(&ILogoGraph::Fill), 21u);
    EXPECT_EQ(slot_of(&ILogoGraph::BlendFill), 23u);
    EXPECT_EQ(slot_of(&ILogoGraph::StretchBlendAlpha), 32u);
    EXPECT_EQ(slot_of(&ILogoGraph::StretchCopy), 44u);
    EXPECT_EQ(slot_of(&ILogoGraph::StretchCopyAlpha), 46u);
    EXPECT_EQ(slot_of(&IMusic::Prepare), 2u);
    EXPECT_EQ(slot_of(&IMusic::QueryFacet), 7u);
    EXPECT_EQ(slot_of(&IMusicFade::Fade), 0u);
    EXPECT_EQ(slot_of(&IMusicMemory::PrepareFromMemory), 0u);
    EXPECT_EQ(slot_of(&IKeyboardDevice::IsKeyDown), 3u);
}

template <class Interface>
Interface* create(const char* module, const GUID& iid) {
    // EXPECT, not ASSERT, since fatal gtest assertions need a void function; a failed load is
    // recorded and the lookup still runs, returning nullptr for the fixture's SetUp to stop on.
    EXPECT_TRUE(platform::load_module(std::string(VK_LIB_DIR) + "/lib" + module + ".so"));
    auto fn = reinterpret_cast<CreateInterfaceFn>(platform::find_export(platform::find_module(module), "CreateInterface"));
    return fn ? static_cast<Interface*>(fn(&iid)) : nullptr;
}

// A surface of one colour with an optional alpha plane.
struct TestSurface {
    ISurface* s;
    // Colour is written only at 32 bits per pixel, since otherwise the inner loop's condition
    // fails at once; the alpha plane is never filled here.
    TestSurface(int w, int h, uint32_t bgra, bool alpha = false, int bpp = 32) : s(host::Surface::create(w, h, bpp, alpha)) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w && bpp == 32; ++x) std::memcpy(s->GetPixelAddress(x, y), &bgra, 4);
    }
    ~TestSurface() { s->Release(); }
    uint32_t at(int x, int y) const {
        uint32_t v;
        std::memcpy(&v, s->GetPixelAddress(x, y), 4);
        return v;
    }
    void set(int x, int y, uint32_t v) { std::memcpy(s->GetPixelAddress(x, y), &v, 4); }
    ISurface* operator->() const { return s; }
};

class LogoGraph : public testing::Test {
protected:
    // graph is made by its member initializer before SetUp runs, so a failed module load stops the
    // test here.
    void SetUp() override { ASSERT_NE(graph, nullptr); }
    void TearDown() override {
        if (graph) graph->Release();
    }
    ILogoGraph* graph = create<ILogoGraph>("Lattix", IID_ILogoGraph);
};

// kGuard marks pixels no call may touch; in these 32-bit values red sits below the top byte, which
// is the fourth byte, as Fill turning 0x12, 0x34, 0x56 into 0xFF123456 shows.
constexpr uint32_t kGuard = 0x11223344, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

TEST_F(LogoGraph, CopyIsClippedToBothSurfaces) {
    TestSurface dst(8, 6, kGuard), src(4, 4, kRed);
    // Traced: x -2 moves the source start to column 2 and leaves width 2, landing in columns 0-1;
    // y 4 with height 4 keeps only rows 4-5 of the 6-row target.
    graph->Copy(dst.s, -2, 4, src.s, 0, 0, 4, 4);  // two columns off the left, two rows off the bottom
    // Traced: y -2 moves the source row from 1 to 3, leaving one source row; x 7 leaves one target
    // column, so only pixel (7,0) is written.
    graph->Copy(dst.s, 7, -2, src.s, 1, 1, 9, 9);  // the source runs out before the rectangle does
    // Source columns 3 and 4 are asked for but the source is 4 wide, so one column lands at (3,0).
    graph->Copy(dst.s, 3, 0, src.s, 3, 0, 2, 1);   // one source column past the edge
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool first = x < 2 && y >= 4, second = x == 7 && y == 0, third = x == 3 && y == 0;
            EXPECT_EQ(dst.at(x, y), first || second || third ? kRed : kGuard) << x << "," << y;
        }
}

TEST_F(LogoGraph, AlphaBlendWeighsByTheAlphaPlaneOrTheFourthByte) {
    TestSurface dst(2, 1, 0xFF000000);  // black
    // planed weighs by its alpha plane while its fourth byte is 0; fourth has no plane and 0x80 in
    // its fourth byte.
    TestSurface planed(2, 1, 0x00FFFFFF, true), fourth(2, 1, 0x80FFFFFF);
    *planed->GetAlphaAddress(0, 0) = 255;
    *planed->GetAlphaAddress(1, 0) = 0;
    graph->BlendAlpha(dst.s, 0, 0, planed.s, 0, 0, 2, 1);
    EXPECT_EQ(dst.at(0, 0), 0xFFFFFFFFu) << "opaque where the plane says 255, fourth byte kept";
    EXPECT_EQ(dst.at(1, 0), 0xFF000000u) << "untouched where it says 0";
    graph->BlendAlphaOpacity(dst.s, 1, 0, fourth.s, 0, 0, 1, 1, 255);
    EXPECT_EQ(dst.at(1, 0), 0xFF808080u) << "0x80 of white over black";
    TestSurface half(1, 1, 0xFF000000);
    graph->BlendAlphaOpacity(half.s, 0, 0, fourth.s, 0, 0, 1, 1, 128);
    // Traced: the weight is 128 * 128 / 255, which gives 64, so each colour channel becomes 0x40.
    EXPECT_EQ(half.at(0, 0), 0xFF404040u) << "alpha times opacity";
}

TEST_F(LogoGraph, ConstantBlendAndFills) {
    TestSurface dst(4, 4, 0xFF000000), white(4, 4, 0x00FFFFFF);
    graph->BlendConst(dst.s, 0, 0, white.s, 0, 0, 1, 1, 1);
    EXPECT_EQ(dst.at(0, 0), 0xFF010101u);
    // The 10x10 rectangle at (1,1) is cut to the 4x4 surface; opacity 254 of white over black
    // yields 0xFE, and column 0 stays black.
    graph->BlendFill(dst.s, 1, 1, 10, 10, 255, 255, 255, 254);
    EXPECT_EQ(dst.at(3, 3), 0xFFFEFEFEu);
    EXPECT_EQ(dst.at(0, 1), 0xFF000000u);
    graph->Fill(dst.s, -5, -5, 6, 6, 0x12, 0x34, 0x56);
    EXPECT_EQ(dst.at(0, 0), 0xFF123456u);
    EXPECT_EQ(dst.at(1, 1), 0xFFFEFEFEu);
    graph->BlendFill(dst.s, 0, 0, 4, 4, 255, 0, 0, 1000);  // opacity is kept to 0-255
    EXPECT_EQ(dst.at(2, 2), 0xFFFF0000u);
}

TEST_F(LogoGraph, StretchingSamplesTheNearestPixelAndClips) {
    TestSurface src(2, 2, kRed, true);
    src.set(1, 0, kBlue);
    // A 2x2 checkerboard, red on the diagonal, with alpha 77 at (1,1) and, as the checks below
    // expect, 0 elsewhere.
    src.set(0, 1, kBlue);
    *src->GetAlphaAddress(1, 1) = 77;
    TestSurface dst(4, 4, kGuard, true);
    // Doubling in both directions: target pixel (x,y) takes source pixel (x/2, y/2), so each
    // source pixel fills a 2x2 block.
    graph->StretchCopy(dst.s, 0, 0, 4, 4, src.s, 0, 0, 2, 2);
    graph->StretchCopyAlpha(dst.s, 0, 0, 4, 4, src.s, 0, 0, 2, 2);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(dst.at(x, y), (x < 2) == (y < 2) ? kRed : kBlue) << x << "," << y;
            EXPECT_EQ(*dst->GetAlphaAddress(x, y), x >= 2 && y >= 2 ? 77 : 0);
        }
    TestSurface small(3, 3, kGuard);
    // Traced: target pixels 0-1 fall at stretched positions 2-3, which is source pixel (1,1), red;
    // the rectangle ends at 2, so column 2 and row 2 keep kGuard.
    graph->StretchCopy(small.s, -2, -2, 4, 4, src.s, 0, 0, 2, 2);  // only the bottom-right quarter lands
    EXPECT_EQ(small.at(0, 0), kRed);
    EXPECT_EQ(small.at(1, 1), kRed);
    EXPECT_EQ(small.at(2, 0), kGuard);
    EXPECT_EQ(small.at(0, 2), kGuard);
    TestSurface blend(2, 2, 0xFF000000);
    graph->StretchBlendAlpha(blend.s, 0, 0, 2, 2, src.s, 1, 1, 1, 1);  // one pixel of alpha 77 everywhere
    EXPECT_EQ(blend.at(1, 1), 0xFF4D0000u) << "red at 77 / 255 over black";
}

TEST_F(LogoGraph, SurfacesOfOtherDepthsAreLeftAlone) {
    TestSurface dst(2, 2, kGuard);
    ISurface* eight = host::Surface::create(2, 2, 8, false);
    std::memset(eight->GetPixelAddress(0, 0), 0xEE, size_t(eight->GetPitch()) * 2);
    graph->Copy(dst.s, 0, 0, eight, 0, 0, 2, 2);
    graph->Copy(eight, 0, 0, dst.s, 0, 0, 2, 2);
    EXPECT_EQ(dst.at(1, 1), kGuard);
    EXPECT_EQ(*eight->GetPixelAddress(1, 1), 0xEE);
    eight->Release();
    // These pass if the calls return without crashing; nothing is checked afterwards.
    graph->Copy(nullptr, 0, 0, dst.s, 0, 0, 2, 2);
    graph->Copy(dst.s, 0, 0, nullptr, 0, 0, 2, 2);
}

class SoundChannels : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(sound, nullptr);
        // The stepped clock makes fade timing follow clock.advance alone; TearDown unsets it so no
        // later test sees this clock.
        platform::set_clock(&clock);
        host::clear_events();
    }
    void TearDown() override {
        sound->Release();
        platform::set_clock(nullptr);
    }
    platform::SteppedClock clock;
    ISound2* sound = create<ISound2>("Chimewell2", IID_ISound2);
};

// Channels 0-63 exist; asking twice for one returns the same object, and -1 or 64 gives nullptr.
TEST_F(SoundChannels, ChannelsAreMadeOnceAndOnlyInRange) {
    IMusic* zero = sound->GetIMusic(0);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(sound->GetIMusic(0), zero);
    EXPECT_NE(sound->GetIMusic(63), nullptr);
    EXPECT_EQ(sound->GetIMusic(64), nullptr);
    EXPECT_EQ(sound->GetIMusic(-1), nullptr);
    EXPECT_NE(zero->QueryFacet(IID_IMusicFade), nullptr);
    EXPECT_NE(zero->QueryFacet(IID_IMusicMemory), nullptr);
    EXPECT_NE(zero->QueryFacet(IID_IMusicSeek), nullptr);
}

TEST_F(SoundChannels, PrepareFromMemoryKeepsACopy) {
    IMusic* channel = sound->GetIMusic(0);
    auto* memory = static_cast<IMusicMemory*>(channel->QueryFacet(IID_IMusicMemory));
    EXPECT_FALSE(channel->Play()) << "nothing prepared";
    std::vector<uint8_t> wav =
        host::encode_sound(host::SoundFileFormat::kWav16, 8000, 1, host::sine_wave(440, 0.5, 8000, 1, 80));
    ASSERT_TRUE(memory->PrepareFromMemory(wav.data(), static_cast<int>(wav.size())));
    const std::string prepared = host::events().back();
    // Play succeeding after the caller's bytes are zeroed shows the channel holds its own copy.
    std::fill(wav.begin(), wav.end(), 0);  // the caller frees its buffer
    EXPECT_EQ(sound->GetUnuseChannel(), 1);
    EXPECT_TRUE(channel->Play());
    EXPECT_TRUE(channel->IsPlay());
    EXPECT_TRUE(channel->Unprepare());
    EXPECT_FALSE(channel->IsPlay());
    EXPECT_EQ(sound->GetUnuseChannel(), 0);
    char not_a_sound[] = "RIFF";
    EXPECT_FALSE(memory->PrepareFromMemory(not_a_sound, 4));
    EXPECT_FALSE(memory->PrepareFromMemory(nullptr, 4));
    EXPECT_FALSE(memory->PrepareFromMemory(wav.data(), 0));
    // rfind with position 0 is a starts-with test; wav.size() is still the original length because
    // std::fill leaves the size alone.
    EXPECT_EQ(prepared.rfind("Chimewell2.PrepareFromMemory 0 " + std::to_string(wav.size()) + " 52494646", 0), 0u);
    // Failures are logged in order along with successes; IsPlay and GetUnuseChannel leave no
    // entry.
    EXPECT_EQ(host::events(), std::vector<std::string>({"Chimewell2.Play 0", prepared, "Chimewell2.Play 0",
                                                        "Chimewell2.Unprepare 0", "Chimewell2.PrepareFromMemory 0 failed",
                                                        "Chimewell2.PrepareFromMemory 0 failed",
                                                        "Chimewell2.PrepareFromMemory 0 failed"}));
}

TEST_F(SoundChannels, FadesRunOnThePlatformClock) {
    IMusic* channel = sound->GetIMusic(2);
    auto* fade = static_cast<IMusicFade*>(channel->QueryFacet(IID_IMusicFade));
    auto* memory = static_cast<IMusicMemory*>(channel->QueryFacet(IID_IMusicMemory));
    const std::vector<uint8_t> wav =
        host::encode_sound(host::SoundFileFormat::kWav16, 8000, 1, host::sine_wave(440, 0.5, 8000, 1, 80));
    ASSERT_TRUE(memory->PrepareFromMemory(wav.data(), static_cast<int>(wav.size())));
    ASSERT_TRUE(channel->Play());
    EXPECT_TRUE(fade->Fade(0, 40, false));
    EXPECT_FALSE(fade->IsFade()) << "time 0 sets the volume at once";
    // The 1000 ms fade to 0 with the stop flag ends exactly when the stepped clock reaches 1000,
    // not a millisecond earlier.
    EXPECT_TRUE(fade->Fade(1000, 0, true));
    clock.advance(999);
    EXPECT_TRUE(fade->IsFade());
    EXPECT_TRUE(channel->IsPlay());
    clock.advance(1);
    EXPECT_FALSE(fade->IsFade());
    EXPECT_FALSE(channel->IsPlay()) << "a fade that stops ends the sound";
}

TEST(FrameClock, EveryReadMovesOnAndDueActionsRunFirst) {
    // Steps 16 ms from 1000 ms. Traced below: each read runs the actions due by the current time,
    // returns that time, then moves on 16 ms.
    host::FrameClock clock(16, 1000);
    std::vector<uint32_t> fired;
    clock.at(1040, [&] { fired.push_back(40); });
    clock.at(1016, [&] {
        fired.push_back(16);
        // An action scheduled from inside another is kept and runs at a later read, here at the
        // 1032 read though it is due at 1020.
        clock.at(1020, [&] { fired.push_back(20); });  // scheduled by an action
    });
    EXPECT_EQ(clock.peek(), 1000u);
    EXPECT_EQ(clock.tick_ms(), 1000u);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(clock.tick_ms(), 1016u);
    EXPECT_EQ(fired, std::vector<uint32_t>({16}));
    EXPECT_EQ(clock.tick_ms(), 1032u);
    EXPECT_EQ(fired, std::vector<uint32_t>({16, 20}));
    EXPECT_EQ(clock.tick_ms(), 1048u);
    EXPECT_EQ(fired, std::vector<uint32_t>({16, 20, 40}));
    EXPECT_EQ(clock.reads(), 4u);
    clock.sleep_ms(100);
    EXPECT_EQ(clock.peek(), 1164u) << "sleeping still moves it";
}

TEST(KeyboardDevice, KeysGoDownAndUpAsTold) {
    host::KeyboardDevice keyboard;
    host::clear_events();
    keyboard.Init();
    EXPECT_EQ(keyboard.init_calls(), 1);
    EXPECT_EQ(host::events(), std::vector<std::string>({"IKeyboardDevice.Init"}));
    EXPECT_FALSE(keyboard.IsKeyDown(13));
    keyboard.set_down(13, true);
    EXPECT_TRUE(keyboard.IsKeyDown(13));
    EXPECT_FALSE(keyboard.IsKeyDown(27));
    keyboard.set_down(13, false);
    EXPECT_FALSE(keyboard.IsKeyDown(13));
    // queries counts the four IsKeyDown calls above; set_down is not counted.
    EXPECT_EQ(keyboard.queries(), 4);
}

}  // namespace
