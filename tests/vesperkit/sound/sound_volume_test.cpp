// The master and sub-master watchers: what they keep, whom they tell, and in which order.
#include <gtest/gtest.h>

#include <fstream>

#include "recording_services.h"
#include "vesperkit/sound/sound_volume.h"
#include "vesperkit/sound/tarn_music.h"
#include "vesperkit/sound/tarn_sound.h"

namespace {

using namespace sound_test;

TEST(SoundVolume, KeepsItsOwnGroupAndTellsTheMusicSystemOfEveryChange) {
    Log log;
    RecordingMusicSystem system(log);
    RecordingSound service(log);
    FakeArchive wave("");  // outlives the manager, which releases it
    CTarnMusic music(nullptr, nullptr, &system, nullptr);
    CTarnSound sound(2);
    ASSERT_TRUE(sound.Init(nullptr, &service, &wave, nullptr));
    CSoundVolume master;
    master.group_ = 0;
    sound.SetVolumeWatchers(&master, nullptr);
    ASSERT_TRUE(sound.prepare(1, 0));

    master.OnChangeVolume(5, 30);  // before music and the owner: nothing to tell
    EXPECT_EQ(master.volume_, 100);
    master.owner_ = &sound;
    master.music_ = &music;
    log.clear();
    master.OnChangeVolume(5, 30);
    EXPECT_EQ(log, (Log{"OnVolumesChanged"})) << "another group: told, not kept";
    log.clear();
    master.OnChangeVolume(0, 30);
    EXPECT_EQ(log, (Log{"OnVolumesChanged", "IsFade 1", "Fade 1 0 30 0"}));
    log.clear();
    master.OnChangeMute(0, true);
    EXPECT_EQ(log, (Log{"OnMutesChanged", "IsFade 1", "Fade 1 0 0 0"}));
    EXPECT_TRUE(master.mute_);
    log.clear();
    master.OnChangeThird(0, true);
    EXPECT_TRUE(log.empty());
    master.OnChangeMute(0, false);
    EXPECT_EQ(log.back(), "Fade 1 0 30 0") << "unmuting restores the volume at once";
}

// The sub-master has no owner: channels of groups from 4 are brought up to date by the sound
// manager's own notification, which the balancer sends after the watcher's.
TEST(SoundVolume, TheSubMasterScalesOnlyGroupsFromFour) {
    Log log;
    RecordingSound service(log);
    FakeArchive wave("");
    CTarnSound sound(2);
    ASSERT_TRUE(sound.Init(nullptr, &service, &wave, nullptr));
    CSoundVolume master, sub;
    master.group_ = 0;
    sub.group_ = 3;
    sound.SetVolumeWatchers(&master, &sub);
    ASSERT_TRUE(sound.prepare(1, 0));  // group 2
    ASSERT_TRUE(sound.prepare_from_memory(4, "x", 1));
    sub.OnChangeVolume(3, 50);
    log.clear();
    sound.OnChangeVolume(3, 50);
    EXPECT_EQ(log, (Log{"IsFade 1", "Fade 1 0 100 0", "IsFade 4", "Fade 4 0 100 0"}));
    sound.OnChangeVolume(2, 100);  // keep group 2 as it was
    CTarnSound::SoundChannel high;
    high.group = 4;
    EXPECT_EQ(sound.effective_volume(high), 50);
}

}  // namespace
