#include "host/audio_mixer.h"

#include <samplerate.h>

#include <algorithm>
#include <cmath>

namespace host {

void add_scaled(float* out, const float* in, size_t samples, float gain) {
    for (size_t i = 0; i < samples; ++i) out[i] += in[i] * gain;
}

void mix_to_pcm16(const float* in, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        const float scaled = std::nearbyint(in[i] * 32768.0f);
        out[i] = static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
    }
}

// A PCM stream turned into a voice: read in its own format, widened to stereo floats and resampled
// block by block with a converter that keeps its state between blocks.
class Mixer::StreamVoice final : public Voice {
public:
    StreamVoice(PcmStream* stream, int volume) : stream_(stream), gain_(volume / 100.0f) {
        int error = 0;
        converter_ = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
    }
    ~StreamVoice() override {
        if (converter_) src_delete(converter_);
    }
    bool ready() const { return converter_ != nullptr; }
    int id = 0;

    void mix_into(float* out, size_t frames) override {
        const double ratio = static_cast<double>(kMixRate) / stream_->rate();
        size_t produced = 0;
        while (produced < frames) {
            if (pending_.empty()) fill_pending((frames - produced) / ratio + 16);
            const bool ended = pending_.empty();
            buffer_.resize((frames - produced) * 2);
            SRC_DATA data{};
            data.data_in = pending_.data();
            data.input_frames = static_cast<long>(pending_.size() / 2);
            data.data_out = buffer_.data();
            data.output_frames = static_cast<long>(frames - produced);
            data.src_ratio = ratio;
            data.end_of_input = ended ? 1 : 0;
            if (src_process(converter_, &data) != 0) return;
            pending_.erase(pending_.begin(), pending_.begin() + data.input_frames_used * 2);
            add_scaled(out + produced * 2, buffer_.data(), static_cast<size_t>(data.output_frames_gen) * 2, gain_);
            produced += static_cast<size_t>(data.output_frames_gen);
            if (ended && data.output_frames_gen == 0) return;  // the stream has nothing more for now
        }
    }

private:
    void fill_pending(double wanted) {
        const size_t frames = static_cast<size_t>(std::max(1.0, wanted));
        const int channels = stream_->channels();
        pcm_.resize(frames * static_cast<size_t>(channels));
        const size_t got = std::min(stream_->read(pcm_.data(), frames), frames);
        pending_.resize(got * 2);
        for (size_t f = 0; f < got; ++f) {
            const int16_t* in = &pcm_[f * static_cast<size_t>(channels)];
            pending_[2 * f] = in[0] / 32768.0f;
            pending_[2 * f + 1] = (channels > 1 ? in[1] : in[0]) / 32768.0f;
        }
    }

    PcmStream* stream_;
    float gain_;
    SRC_STATE* converter_ = nullptr;
    std::vector<int16_t> pcm_;
    std::vector<float> pending_;  // stereo frames read but not yet converted
    std::vector<float> buffer_;
};

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::add(Voice* voice) {
    if (voice && std::find(voices_.begin(), voices_.end(), voice) == voices_.end()) voices_.push_back(voice);
}

void Mixer::remove(Voice* voice) { std::erase(voices_, voice); }

int Mixer::add_stream(PcmStream* stream, int volume) {
    if (!stream || stream->rate() < 1 || stream->rate() > 384000 || stream->channels() < 1 || stream->channels() > 2)
        return 0;
    auto voice = std::make_unique<StreamVoice>(stream, std::clamp(volume, 0, 100));
    if (!voice->ready()) return 0;
    voice->id = next_stream_id_++;
    add(voice.get());
    streams_.push_back(std::move(voice));
    return streams_.back()->id;
}

void Mixer::remove_stream(int id) {
    auto it = std::find_if(streams_.begin(), streams_.end(), [&](const auto& s) { return s->id == id; });
    if (it == streams_.end()) return;
    remove(it->get());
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
    const uint64_t due = static_cast<uint64_t>(tick_ms - start_ms_) * kMixRate / 1000;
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
    static Mixer the_mixer;
    return the_mixer;
}

}  // namespace host
