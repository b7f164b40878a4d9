#pragma once
// A channel of the sound-effect and music stand-ins that really plays: it decodes what it is
// prepared with, keeps position, loop count and loop points, seeks, pauses, fades on the platform
// clock and adds itself to the host's mixer. It records the calls that change what is heard as
// "<service>.<operation> <channel> ..." so that tests can follow what a plug-in did.
//
// Units: volumes are percent; fades, positions, lengths and seeks are milliseconds; the sample
// facets and the loop points count frames of the sound's own rate.
// Loop count: 0 plays once; n > 0 jumps from the loop end back to the loop start n times; a
// negative count loops for ever.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/audio_clip.h"
#include "host/audio_mixer.h"
#include "interfaces/sound_channel.h"

namespace host {

class AudioChannel final : public IMusic,
                           public IMusicLoop,
                           public IMusicFade,
                           public IMusicPause,
                           public IMusicTime,
                           public IMusicMemory,
                           public IMusicWave,
                           public IMusicSampleTime,
                           public IMusicLoopPos,
                           public IMusicSeek,
                           public Voice {
public:
    // The bytes of a numbered sound; false when there is none.
    using Source = std::function<bool(int number, std::vector<uint8_t>& bytes)>;
    // Percent applied on top of the channel's own volume (the music stand-in's volume groups).
    using GroupGain = std::function<int()>;

    AudioChannel(std::string service, int number, Source source, GroupGain group_gain = {});
    ~AudioChannel() override;
    AudioChannel(const AudioChannel&) = delete;
    AudioChannel& operator=(const AudioChannel&) = delete;

    // The service owns its channels: the counts are kept, but a channel dies with its service.
    int AddRef() override { return ++count_; }
    int Release() override { return --count_; }

    bool Prepare(int data_number) override;
    bool Unprepare() override;
    bool Play() override;
    bool Stop() override;
    bool IsPlay() override;
    void* QueryFacet(const GUID& iid) override;

    bool SetCount(int count) override;
    int GetCount() override;  // jumps back still to come
    // A fade moves the volume linearly from where it stands to the target over `time` ms.
    bool Fade(int time, int volume, bool stop) override;
    bool StopFade() override;
    bool IsFade() override;
    bool Pause() override;
    bool Restart() override;
    bool IsPause() override;
    int GetPos() override;
    int GetLength() override;
    bool PrepareFromMemory(const void* data, int size) override;
    bool GetSampleData(void* buffer, int byte_offset, int byte_count, int* bytes_got) override;
    bool GetFormat(IWaveFormat* format) override;
    int GetSamplePos() override;
    int GetSampleLength() override;
    bool SetStartPos(int frame) override;
    bool SetEndPos(int frame) override;
    bool Seek(int ms) override;

    void mix_into(float* out, size_t frames) override;

    bool prepared() const { return clip_ != nullptr; }
    int volume();  // percent, as the fade stands now

private:
    void record(const std::string& operation, const std::string& details = {}) const;
    bool take(std::vector<uint8_t> bytes);
    void settle();  // ends a fade whose time is up
    size_t loop_end() const;    // in mixer frames
    size_t loop_start() const;  // in mixer frames
    size_t to_mix_frames(int64_t source_frames) const;

    std::string service_;
    int number_;
    Source source_;
    GroupGain group_gain_;
    int count_ = 1;
    std::unique_ptr<AudioClip> clip_;
    size_t position_ = 0;  // mixer frames
    bool playing_ = false;
    bool paused_ = false;
    int loops_ = 0;
    int loop_start_ = 0;  // source frames
    int loop_end_ = 0;    // source frames; 0 is the end
    int volume_ = 100;
    bool fading_ = false;
    int fade_from_ = 100, fade_to_ = 100;
    uint32_t fade_start_ = 0, fade_time_ = 0;
    bool fade_stop_ = false;
};

}  // namespace host
