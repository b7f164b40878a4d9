#pragma once
// The reference host's sound output: every playing voice (a sound-effect or music channel, or a PCM
// stream such as a movie's sound track) is summed into one 44.1 kHz stereo signal. The mixer is
// pulled: a test or the scene player asks for the frames of the time that has passed, and the
// mixer hands them to its sink. Without a sink the frames are mixed and dropped, as a machine
// without a sound card would. Everything runs on the thread that calls in.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "host/audio_clip.h"

namespace host {

// Where mixed frames go: interleaved stereo, 16-bit, kMixRate frames per second.
class AudioSink {
public:
    virtual ~AudioSink() = default;
    virtual void write(std::span<const int16_t> stereo_frames) = 0;
};

// Something that plays: adds its next `frames` stereo frames into `out` (interleaved floats).
class Voice {
public:
    virtual ~Voice() = default;
    virtual void mix_into(float* out, size_t frames) = 0;
};

// A stream of 16-bit PCM in its own rate and channel count (1 or 2), read as the mixer needs it.
// read() fills up to `frames` frames and answers how many; 0 means nothing more for now.
class PcmStream {
public:
    virtual ~PcmStream() = default;
    virtual int rate() const = 0;
    virtual int channels() const = 0;
    virtual size_t read(int16_t* out, size_t frames) = 0;
    // True while more may still come after read() ran dry (a live stream): the mixer then plays
    // silence for the gap instead of finishing the stream's conversion.
    virtual bool more_to_come() const { return false; }
};

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Voices are borrowed: a voice removes itself before it dies.
    void add(Voice* voice);
    void remove(Voice* voice);
    size_t voice_count() const { return voices_.size(); }

    // Plays a PCM stream at `volume` percent until it is removed; the mixer resamples it to its own
    // rate. Answers an id for remove_stream, or 0 when the stream's format cannot be played.
    int add_stream(PcmStream* stream, int volume);
    void remove_stream(int id);

    // Mixes `frames` frames into `out` (interleaved stereo) and hands them to the sink.
    void render(int16_t* out, size_t frames);
    // Renders the frames from the last rendered moment up to `tick_ms` of the host clock.
    void render_until(uint32_t tick_ms);
    void set_sink(AudioSink* sink) { sink_ = sink; }
    // Forgets voices' time: the next render_until starts at `tick_ms`.
    void restart_at(uint32_t tick_ms);
    uint64_t frames_rendered() const { return frames_rendered_; }

private:
    struct Stream {
        int id;
        std::unique_ptr<Voice> voice;
    };
    std::vector<Voice*> voices_;
    std::vector<Stream> streams_;
    std::vector<float> accumulator_;
    AudioSink* sink_ = nullptr;
    int next_stream_id_ = 1;
    uint64_t frames_rendered_ = 0;
    bool started_ = false;
    uint32_t start_ms_ = 0;
};

// The host's mixer: one per process, as there is one sound card.
Mixer& mixer();

// Turns summed floats into 16-bit samples, clipping at full scale; rounds to nearest.
void mix_to_pcm16(const float* in, int16_t* out, size_t samples);

}  // namespace host

namespace host {

// out[i] += in[i] * gain for `samples` floats: the one loop every voice runs.
void add_scaled(float* out, const float* in, size_t samples, float gain);

}  // namespace host
