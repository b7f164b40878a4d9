#pragma once
// Where decoded sound goes: 16-bit signed PCM, channels interleaved. The movie pipeline writes from
// its streaming thread while the script thread may change the attenuation, so an implementation
// must accept calls from both.
#include <cstdint>

class IAudioSink {
public:
    virtual ~IAudioSink() = default;
    // Starts a stream of `channels` (1 or 2) interleaved channels at `sample_rate` frames a second;
    // false when the sink cannot take it (the stream then plays silent).
    virtual bool Open(int sample_rate, int channels) = 0;
    // `frames` frames of `channels` samples each.
    virtual void Write(const int16_t* samples, int frames) = 0;
    // Gain in hundredths of a decibel: 0 is full volume, -10000 silence.
    virtual void SetAttenuation(int hundredths_db) = 0;
    virtual void Close() = 0;
};
