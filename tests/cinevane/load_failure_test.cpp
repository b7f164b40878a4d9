// Loads that fail: hostile files and every step of building the pipeline made to fail. Each failure
// shows its message (or none), leaves no movie behind and is told apart from the good fixture,
// which loads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "cinevane/draw_plugin.h"
#include "fixtures/movie_rig.h"

namespace {

using cinevane::CDrawPlugin;
using namespace cinevane_test;
using test_support::MovieRecipe;

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Replaces the first occurrence of `from` in the file's bytes; the test fails if it is absent.
std::string patched(const std::string& bytes, const std::string& from, const std::string& to) {
    std::string out = bytes;
    size_t at = out.find(from);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) out.replace(at, from.size(), to);
    return out;
}

class LoadFailure : public MovieRig {
protected:
    // After any failed load the player holds no movie: Run fails without a message, the movie counts
    // as ended and no picture is pending.
    void expect_no_movie(CDrawPlugin& plugin) {
        const size_t shown = message_texts().size();
        EXPECT_FALSE(plugin.run());
        EXPECT_EQ(message_texts().size(), shown) << "Run without a movie shows nothing";
        EXPECT_TRUE(plugin.is_end());
        EXPECT_EQ(plugin.frame_count(), 0);
        EXPECT_FALSE(plugin.draw(1));
    }

    std::string good_movie() {
        MovieRecipe recipe;
        recipe.width = 32;
        recipe.height = 16;
        recipe.frames = 2;
        recipe.channels = 1;
        return movie("good.mkv", recipe);
    }
};

TEST_F(LoadFailure, HostileFilesFailWithTheRenderMessage) {
    const std::string good = good_movie();
    const std::string bytes = read_file(good);
    {
        CDrawPlugin plugin;
        ASSERT_TRUE(plugin.load(good.c_str())) << "the unedited fixture loads";
        EXPECT_TRUE(message_texts().empty());
    }

    // A movie whose Matroska header claims 32767 × 32767 pictures: PixelWidth (0xB0) and PixelHeight
    // (0xBA) of 256 are 2-byte unsigned ints, overwritten in place.
    MovieRecipe large;
    large.width = large.height = 256;
    large.frames = 1;
    const std::string large_bytes = read_file(movie("large.mkv", large));
    const std::string lying = patched(patched(large_bytes, std::string("\xB0\x82\x01\x00", 4), std::string("\xB0\x82\x7F\xFF", 4)),
                                      std::string("\xBA\x82\x01\x00", 4), std::string("\xBA\x82\x7F\xFF", 4));

    MovieRecipe sound_only;
    sound_only.video = false;
    sound_only.channels = 2;

    struct Case {
        const char* why;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"text", "This is not a movie at all.\n"},
        {"header only", bytes.substr(0, 64)},
        {"cut before the first picture", bytes.substr(0, bytes.size() / 4)},
        {"declares 32767 x 32767 pictures", lying},
        {"no video track", read_file(movie("sound-only.mkv", sound_only))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = dir_ / "hostile.mkv";
        write_file(path, c.bytes);
        CDrawPlugin plugin;
        const size_t shown = message_texts().size();
        EXPECT_FALSE(plugin.load(path.c_str()));
        ASSERT_EQ(message_texts().size(), shown + 1);
        EXPECT_EQ(message_texts().back(), sjis(u8"レンダーファイルの設定に失敗しました"));
        expect_no_movie(plugin);
    }

    CDrawPlugin plugin;
    EXPECT_FALSE(plugin.load((dir_ / "missing.mkv").c_str()));
    EXPECT_EQ(message_texts().back(), sjis(u8"レンダーファイルの設定に失敗しました"));
    expect_no_movie(plugin);
}

TEST_F(LoadFailure, EachBuildingStepFailsWithItsMessage) {
    const std::string good = good_movie();
    struct Case {
        const char* fault;
        const char8_t* message;
    };
    const Case cases[] = {
        {"platform.MediaGraph", u8"IGraphBuilderの作成に失敗しました"},
        {"platform.MediaGraph.control", u8"IMediaControlの作成に失敗しました"},
        {"Cinevane.new.CSurfaceRenderer", u8"サーフェスレンダラの作成に失敗しました"},
        {"platform.MediaGraph.add_renderer", u8"サーフェスレンダラの追加に失敗しました"},
        {"platform.MediaGraph.audio", u8"IBasicAudioの作成に失敗しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        platform::fail(c.fault);
        CDrawPlugin plugin;
        const size_t shown = message_texts().size();
        EXPECT_FALSE(plugin.load(good.c_str()));
        ASSERT_EQ(message_texts().size(), shown + 1);
        EXPECT_EQ(message_texts().back(), sjis(c.message));
        expect_no_movie(plugin);
        platform::heal(c.fault);
    }
    const platform::MessageBoxRequest box = messages().back();
    EXPECT_EQ(box.title, "Cinevane.dll");
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_TRUE(box.topmost);
    EXPECT_TRUE(box.foreground);
}

TEST_F(LoadFailure, PathsTooLongOrAbsentAndAMissingHostFailSilently) {
    const std::string good = good_movie();
    CDrawPlugin plugin;
    EXPECT_FALSE(plugin.load(nullptr));
    EXPECT_FALSE(plugin.load(std::string(260, 'a').c_str()));  // 260 units leave no room for the terminator
    platform::fail("host.IVolumeValancer");  // the host offers no volume groups
    EXPECT_FALSE(plugin.load(good.c_str()));
    EXPECT_TRUE(message_texts().empty());
    expect_no_movie(plugin);
    platform::heal("host.IVolumeValancer");
    EXPECT_TRUE(plugin.load(good.c_str()));
}

TEST_F(LoadFailure, RunRefusedByThePlatformShowsItsMessage) {
    const std::string good = good_movie();
    CDrawPlugin plugin;
    ASSERT_TRUE(plugin.load(good.c_str()));
    platform::fail("platform.MediaGraph.run");
    EXPECT_FALSE(plugin.run());
    EXPECT_EQ(message_texts(), std::vector<std::string>{sjis(u8"再生に失敗しました")});
    platform::heal("platform.MediaGraph.run");
    EXPECT_TRUE(plugin.run());
}

}  // namespace
