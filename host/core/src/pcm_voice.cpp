/*
 * Pulls 16-bit PCM from a PcmStream, turns it into float stereo and adds it with a gain into the
 * mixer's buffer; mono is copied to both channels. At kMixRate samples go straight through. Any
 * other rate goes through a two-channel libsamplerate converter, whose unused input stays in
 * pending_ between calls.
 */
#include "host/pcm_voice.h"

#include <samplerate.h>

#include <algorithm>

namespace host {

PcmVoice::PcmVoice(PcmStream* stream, float gain) : stream_(stream), gain_(gain) {
    int error = 0;
    converter_ = src_new(SRC_SINC_MEDIUM_QUALITY, 2, &error);
}

PcmVoice::~PcmVoice() {
    if (converter_) src_delete(converter_);
}

void PcmVoice::fill_pending(size_t frames) {
    const size_t channels = static_cast<size_t>(stream_->channels());
    pcm_.resize(frames * channels);
    // The min guards against a stream that reports more frames than were asked for.
    const size_t got = std::min(stream_->read(pcm_.data(), frames), frames);
    pending_.resize(got * 2);
    for (size_t f = 0; f < got; ++f) {
        const int16_t* in = &pcm_[f * channels];
        // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
        pending_[2 * f] = in[0] / 32768.0f;
        pending_[2 * f + 1] = (channels > 1 ? in[1] : in[0]) / 32768.0f;
    }
}

void PcmVoice::mix_unconverted(float* out, size_t frames) {
    size_t produced = 0;
    while (produced < frames) {
        fill_pending(frames - produced);
        if (pending_.empty()) return;  // the stream has nothing more for now
        add_scaled(out + produced * 2, pending_.data(), pending_.size(), gain_);
        // pending_ holds two floats per frame.
        produced += pending_.size() / 2;
    }
    pending_.clear();
}

void PcmVoice::mix_into(float* out, size_t frames) {
    if (stream_->rate() == kMixRate) return mix_unconverted(out, frames);
    // A 22050 Hz stream at a mix rate of 44100 gives a ratio of 2: two output frames per input
    // frame.
    const double ratio = static_cast<double>(kMixRate) / stream_->rate();
    size_t produced = 0;
    while (produced < frames) {
        // Asks for the input the owed output needs, plus 16 frames to feed the filter, and at
        // least one: 1000 owed frames at ratio 2 ask for 516.
        if (pending_.empty()) fill_pending(static_cast<size_t>(std::max(1.0, (frames - produced) / ratio + 16)));
        const bool ended = pending_.empty();
        // A gap in a live stream: the converter keeps its state for the samples still to come.
        if (ended && stream_->more_to_come()) return;
        buffer_.resize((frames - produced) * 2);
        SRC_DATA data{};
        data.data_in = pending_.data();
        data.input_frames = static_cast<long>(pending_.size() / 2);
        data.data_out = buffer_.data();
        data.output_frames = static_cast<long>(frames - produced);
        data.src_ratio = ratio;
        data.end_of_input = ended ? 1 : 0;
        if (src_process(converter_, &data) != 0) return;
        // Only the input the converter used is dropped; the rest waits for the next pass.
        pending_.erase(pending_.begin(), pending_.begin() + data.input_frames_used * 2);
        add_scaled(out + produced * 2, buffer_.data(), static_cast<size_t>(data.output_frames_gen) * 2, gain_);
        produced += static_cast<size_t>(data.output_frames_gen);
        // Once ended, the converter flushes its tail; when it produces nothing more, mixing stops.
        if (ended && data.output_frames_gen == 0) return;  // the stream has nothing more for now
    }
}

}  // namespace host
