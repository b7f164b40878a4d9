/*
 * Takes PCM pushed by a producer into a locked queue and plays it through the mixer as a voice.
 * Open sets the format, Write appends and keeps at most kMaxQueuedSeconds, and Close marks the
 * end. The mixer calls mix_into, which builds a PcmVoice; that voice pulls queued samples back
 * through read. A format generation counter ties queued data to the voice built for its format: a
 * new rate or channel count clears the queue and makes the next mix_into replace the voice.
 */
#include "host/stream_sink.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

constexpr int kSilentHundredths = -10000;
constexpr int kMaxRate = 384000;

}  // namespace

float attenuation_gain(int hundredths_db) {
    // -100 dB or lower is silence, and no attenuation is full gain.
    if (hundredths_db <= kSilentHundredths) return 0.0f;
    if (hundredths_db >= 0) return 1.0f;
    // -600 hundredths, i.e. -6 dB, gives 10^-0.3, about 0.501.
    return static_cast<float>(std::pow(10.0, hundredths_db / 2000.0));
}

// The sink leaves the mixer before it is destroyed, so render never reaches it.
StreamSink::~StreamSink() { mixer().remove(this); }

bool StreamSink::Open(int sample_rate, int channels) {
    if (sample_rate < 1 || sample_rate > kMaxRate || channels < 1 || channels > 2) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    // Reopening with the same format keeps the queued samples.
    if (sample_rate != rate_ || channels != channels_) {
        queue_.clear();
        rate_ = sample_rate;
        channels_ = channels;
        ++format_generation_;
    }
    return true;
}

void StreamSink::Write(const int16_t* samples, int frames) {
    if (!samples || frames < 1) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (rate_ == 0) return;  // never opened
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    queue_.insert(queue_.end(), samples, samples + count);
    // The limit counts samples (seconds × rate × channels); the oldest samples beyond it are
    // dropped and the newest kept.
    const size_t limit = static_cast<size_t>(kMaxQueuedSeconds) * static_cast<size_t>(rate_) * channels_;
    if (queue_.size() > limit) queue_.erase(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(queue_.size() - limit));
}

void StreamSink::SetAttenuation(int hundredths_db) {
    // Computed outside the lock, which guards only the stored value.
    const float gain = attenuation_gain(hundredths_db);
    std::lock_guard<std::mutex> lock(mutex_);
    gain_ = gain;
}

void StreamSink::Close() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = false;
}

bool StreamSink::more_to_come() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // True while open, so a PcmVoice waits through a gap instead of flushing its converter.
    return open_;
}

size_t StreamSink::queued_frames() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // No format yet gives 0.
    return channels_ ? queue_.size() / static_cast<size_t>(channels_) : 0;
}

void StreamSink::mix_into(float* out, size_t frames) {
    float gain = 0.0f;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (format_generation_ != voice_generation_) {
            // A voice converts one format; a new one gets a fresh voice, without the old one's
            // half-converted samples.
            voice_.reset();
            voice_generation_ = format_generation_;
            voice_rate_ = rate_;
            voice_channels_ = channels_;
        }
        // Nothing queued and no voice means there is nothing to mix.
        if (queue_.empty() && !voice_) return;
        gain = gain_;
    }
    // The voice's mix_into calls back into read, which takes mutex_, so the voice is built and run
    // after the lock is released.
    if (!voice_) {
        auto voice = std::make_unique<PcmVoice>(static_cast<PcmStream*>(this), gain);
        if (!voice->ready()) return;
        voice_ = std::move(voice);
    }
    voice_->set_gain(gain);
    voice_->mix_into(out, frames);
}

size_t StreamSink::read(int16_t* out, size_t frames) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A stream of another format opened since the voice was built: its samples wait for their voice.
    if (format_generation_ != voice_generation_ || voice_channels_ == 0) return 0;
    const size_t channels = static_cast<size_t>(voice_channels_);
    // Only whole frames are handed out; a partial frame stays queued.
    const size_t taken = std::min(frames, queue_.size() / channels);
    std::copy_n(queue_.begin(), taken * channels, out);
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<ptrdiff_t>(taken * channels));
    return taken;
}

StreamSink& stream_sink() {
    // The mixer is made first, so that it outlives the sink that removes itself from it.
    static Mixer& the_mixer = mixer();
    static StreamSink sink;
    // Static initialisation adds the sink to the mixer once, on the first call.
    static const bool added = (the_mixer.add(&sink), true);
    (void)added;
    return sink;
}

}  // namespace host
