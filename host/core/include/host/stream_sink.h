#pragma once
// The host's end of the platform's audio sink: a movie's sound track arrives as 16-bit PCM from the
// media pipeline's streaming thread and plays as one voice of the host's mixer, at the attenuation
// the player sets. Samples are queued as they are decoded and taken as the mixer renders, so the
// two threads meet only at the queue.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "host/audio_mixer.h"
#include "host/pcm_voice.h"
#include "interfaces/audio_sink.h"

namespace host {

// Gain of an attenuation in hundredths of a decibel: 10^(h / 2000); -10000 and below are silence,
// 0 and above full scale.
float attenuation_gain(int hundredths_db);

class StreamSink final : public IAudioSink, public Voice, private PcmStream {
public:
    // At most this much sound waits in the queue; beyond it the oldest is dropped, as a sound card
    // would skip what it had no time to play. A stream that decodes far ahead of the clock (a test's
    // runaway clock) then cannot fill memory.
    static constexpr int kMaxQueuedSeconds = 30;

    StreamSink() = default;
    ~StreamSink() override;
    StreamSink(const StreamSink&) = delete;
    StreamSink& operator=(const StreamSink&) = delete;

    // Any thread. A stream in a new format drops what the previous one left queued; one in the same
    // format (a movie resumed after a stop) continues it.
    bool Open(int sample_rate, int channels) override;
    void Write(const int16_t* samples, int frames) override;
    void SetAttenuation(int hundredths_db) override;
    // No more samples come; what was written still plays out.
    void Close() override;

    // The mixer's thread.
    void mix_into(float* out, size_t frames) override;

    size_t queued_frames() const;

private:
    // What the voice reads, on the mixer's thread: the format it was built for, then the queue.
    int rate() const override { return voice_rate_; }
    int channels() const override { return voice_channels_; }
    size_t read(int16_t* out, size_t frames) override;
    bool more_to_come() const override;

    mutable std::mutex mutex_;
    int rate_ = 0;      // of the stream last opened; 0 before any
    int channels_ = 0;
    bool open_ = false;  // between Open and Close: samples may still come
    uint64_t format_generation_ = 0;  // counts the format changes
    std::deque<int16_t> queue_;       // interleaved samples of the current format
    float gain_ = 1.0f;

    // The mixer's thread only.
    std::unique_ptr<PcmVoice> voice_;
    uint64_t voice_generation_ = 0;
    int voice_rate_ = 0;
    int voice_channels_ = 0;
};

// The process's one sink for streamed sound, playing through mixer() (added at first use).
StreamSink& stream_sink();

}  // namespace host
