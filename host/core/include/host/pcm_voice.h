#pragma once
// A PCM stream played as a voice of the mixer: read in its own rate and channel count, widened to
// stereo floats and brought to the mixer's rate block by block by a converter that keeps its state
// between blocks. A stream already at the mixer's rate is added as it is, sample for sample.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/audio_mixer.h"

typedef struct SRC_STATE_tag SRC_STATE;

namespace host {

class PcmVoice final : public Voice {
public:
    // The stream is borrowed. `gain` scales every sample (1 is full scale).
    PcmVoice(PcmStream* stream, float gain);
    ~PcmVoice() override;
    PcmVoice(const PcmVoice&) = delete;
    PcmVoice& operator=(const PcmVoice&) = delete;

    // False when the rate converter could not be made; such a voice must not be mixed.
    bool ready() const { return converter_ != nullptr; }
    void set_gain(float gain) { gain_ = gain; }
    void mix_into(float* out, size_t frames) override;

private:
    void mix_unconverted(float* out, size_t frames);
    // Reads up to `frames` frames from the stream into pending_ as stereo floats.
    void fill_pending(size_t frames);

    PcmStream* stream_;
    float gain_;
    SRC_STATE* converter_ = nullptr;
    std::vector<int16_t> pcm_;
    std::vector<float> pending_;  // stereo frames read but not yet converted
    std::vector<float> buffer_;
};

}  // namespace host
