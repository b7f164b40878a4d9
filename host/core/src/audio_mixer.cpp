/*
 * Mixes voices into interleaved stereo 16-bit samples at kMixRate. Each render zeroes a float
 * accumulator of frames × 2 samples, lets every registered voice add into it, converts the sum to
 * int16, counts the frames and passes them to the sink if one is set. render_until turns
 * milliseconds since restart_at into a frame count and renders only the frames still owed. Voices
 * made by add_stream are owned by the mixer in streams_ and found by id; voices given to add are
 * only referenced.
 */
#include "host/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "host/pcm_voice.h"

namespace host {

void add_scaled(float* out, const float* in, size_t samples, float gain) {
    for (size_t i = 0; i < samples; ++i) out[i] += in[i] * gain;
}

void mix_to_pcm16(const float* in, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        // A float sum of 1.0 scales to 32768, which the clamp lowers to 32767; -1.0 stays at
        // -32768, and louder mixes saturate instead of wrapping.
        const float scaled = std::nearbyint(in[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
}

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::add(Voice* voice) {
    // Null and voices already present are ignored, so a voice is mixed at most once per render.
    if (voice && std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void Mixer::remove(Voice* voice) { std::erase(voices_, voice); }

int Mixer::add_stream(PcmStream* stream, int volume) {
    // A rejected stream answers 0 instead of an id.
    if (!stream || stream->rate() < 1 || stream->rate() > 384000 || stream->channels() < 1 || stream->channels() > 2)
        return 0;
    // Volume 0 to 100 becomes a gain of 0.0 to 1.0: 75 gives 0.75, and 150 is clamped to 1.0.
    auto voice = std::make_unique<PcmVoice>(stream, std::clamp(volume, 0, 100) / 100.0f);
    if (!voice->ready()) return 0;
    add(voice.get());
    streams_.push_back({next_stream_id_++, std::move(voice)});
    return streams_.back().id;
}

void Mixer::remove_stream(int id) {
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const Stream& s) { return s.id == id; });
    if (it == streams_.end()) return;
    // The voice leaves voices_ before erase destroys it, so render never reaches a freed voice.
    remove(it->voice.get());
    streams_.erase(it);
}

void Mixer::render(int16_t* out, size_t frames) {
    accumulator_.assign(frames * 2, 0.0f);
    for (Voice* voice : voices_) voice->mix_into(accumulator_.data(), frames);
    mix_to_pcm16(accumulator_.data(), out, frames * 2);
    frames_rendered_ += frames;
    if (sink_) sink_->write(std::span<const int16_t>(out, frames * 2));
}

void Mixer::restart_at(uint32_t tick_ms) {
    started_ = true;
    start_ms_ = tick_ms;
    frames_rendered_ = 0;
}

void Mixer::render_until(uint32_t tick_ms) {
    if (!started_) restart_at(tick_ms);
    // Unsigned subtraction still gives the elapsed time when the tick wraps; 250 ms after start
    // makes kMixRate / 4 frames due.
    const uint64_t due = static_cast<uint64_t>(tick_ms - start_ms_) * kMixRate / 1000;
    // A tick at or before what has been rendered yields nothing.
    if (due <= frames_rendered_) return;
    std::vector<int16_t> block;
    // In blocks of at most a tenth of a second, so that a long pause does not need one huge buffer.
    while (frames_rendered_ < due) {
        const size_t frames = static_cast<size_t>(std::min<uint64_t>(due - frames_rendered_, kMixRate / 10));
        block.resize(frames * 2);
        render(block.data(), frames);
    }
}

Mixer& mixer() {
    // Built on the first call and shared by every caller afterwards.
    static Mixer the_mixer;
    return the_mixer;
}

}  // namespace host
