// How the engine connects its volume listeners to the balancer at start-up and when music starts,
// seen through a balancer that records every call in the host's event log.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/event_log.h"
#include "sound_assets.h"
#include "support/engine_host.h"

namespace {

class RecordingBalancer final : public IVolumeValancer {
public:
    ~RecordingBalancer() {
        for (IChangeVolumeCallback* l : listeners) l->Release();
    }
    int AddRef() override { return 2; }
    int Release() override { return 1; }
    int GetNumofGroup() override { return note("GetNumofGroup"), 5; }
    int GetVolume(int g) override { return note("GetVolume " + std::to_string(g)), 90 - g; }
    bool GetMute(int g) override { return note("GetMute " + std::to_string(g)), g == 4; }
    bool GetThird(int g) override { return note("GetThird " + std::to_string(g)), false; }
    void AddCallback(IChangeVolumeCallback* callback) override {
        note("AddCallback");
        callback->AddRef();
        listeners.push_back(callback);
    }
    std::vector<IChangeVolumeCallback*> listeners;

private:
    static void note(const std::string& what) { host::record("IVolumeValancer." + what); }
};

std::vector<std::string> wiring_events() {
    std::vector<std::string> out;
    for (const std::string& e : host::events())
        if (e.rfind("IVolumeValancer.", 0) == 0 || e.rfind("Mapsel.", 0) == 0 || e.rfind("Cantara.", 0) == 0)
            out.push_back(e.rfind("Mapsel.Load", 0) == 0 ? "Mapsel.Load" : e);  // the path is the test's
    return out;
}

class Wiring : public testing::Test {
protected:
    void SetUp() override { engine.host().provide(IID_IVolumeValancer, &balancer, "IVolumeValancer"); }
    RecordingBalancer balancer;  // outlives the engine, as the host's does
    sound_test::SoundAssets assets;
    test_support::EngineHost engine{host::HostConfig{800, 600, 32, assets.dir.path()}};
};

TEST_F(Wiring, WatchersThenTheTableThenTheSoundManagerWithEveryGroup) {
    ASSERT_TRUE(engine.init());
    std::vector<std::string> want = {
        "IVolumeValancer.AddCallback", "IVolumeValancer.GetVolume 0", "IVolumeValancer.GetMute 0",
        "IVolumeValancer.AddCallback", "IVolumeValancer.GetVolume 3", "IVolumeValancer.GetMute 3",
        "Mapsel.Load",                 "IVolumeValancer.AddCallback", "IVolumeValancer.GetNumofGroup",
    };
    for (int g = 0; g < 5; ++g) {
        want.push_back("IVolumeValancer.GetVolume " + std::to_string(g));
        want.push_back("IVolumeValancer.GetMute " + std::to_string(g));
        want.push_back("IVolumeValancer.GetThird " + std::to_string(g));
        want.push_back("IVolumeValancer.GetNumofGroup");
    }
    // The loop asks for the group count before every round and once more to end.
    EXPECT_EQ(wiring_events(), want);
    host::clear_events();
    ASSERT_EQ(engine.vk.Music_IsPlay(0), 0);
    // The music stand-in reads the balancer itself whenever it is told of a change; what the engine
    // does is the order of these steps and the two reads after the music manager is registered.
    const auto seen = wiring_events();
    const auto at = [&](const std::string& e) { return std::find(seen.begin(), seen.end(), e) - seen.begin(); };
    const auto add = at("IVolumeValancer.AddCallback");
    EXPECT_LT(at("Cantara.SetVolumeValancer"), at("Cantara.Init")) << "the balancer before Init";
    EXPECT_LT(at("Cantara.Init"), add);
    ASSERT_LT(add + 2, static_cast<long>(seen.size()));
    EXPECT_EQ(seen[static_cast<size_t>(add + 1)], "IVolumeValancer.GetVolume 1");
    EXPECT_EQ(seen[static_cast<size_t>(add + 2)], "IVolumeValancer.GetMute 1");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "IVolumeValancer.AddCallback"), 1);
    EXPECT_EQ(balancer.listeners.size(), 4u);
}

TEST_F(Wiring, TheGroupValuesReadAtTheStartReachTheChannels) {
    ASSERT_TRUE(engine.init());
    ASSERT_EQ(engine.vk.Sound_Prepare(0, 0), 1);  // group 2: 100 x 88 / 100 x master 90 / 100
    ASSERT_EQ(engine.vk.Sound_Play(0), 1);
    EXPECT_NEAR(sound_test::mixed_peak(4410), sound_test::kFullSine * 0.79, sound_test::kFullSine * 0.01);
    for (IChangeVolumeCallback* l : balancer.listeners) l->OnChangeMute(2, true);
    EXPECT_EQ(sound_test::mixed_peak(4410), 0);
}

}  // namespace
