#include "host/audio_clip.h"

#include <samplerate.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "sndfile_memory.h"

namespace host {
namespace {

class SoundFile {
public:
    explicit SoundFile(SNDFILE* file) : file_(file) {}
    ~SoundFile() {
        if (file_) sf_close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return file_; }

private:
    SNDFILE* file_;
};

// The file's channels as stereo: mono goes to both sides, more than two keep the first pair.
std::vector<float> to_stereo(const std::vector<int16_t>& samples, int channels) {
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    std::vector<float> stereo(frames * 2);
    for (size_t f = 0; f < frames; ++f) {
        const int16_t* in = &samples[f * static_cast<size_t>(channels)];
        stereo[2 * f] = in[0] / 32768.0f;
        stereo[2 * f + 1] = (channels > 1 ? in[1] : in[0]) / 32768.0f;
    }
    return stereo;
}

uint32_t read_le32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// libsndfile plays a RIFF file whose data chunk runs past the end of the file as far as it goes.
// Such a file was cut short in copying, so it is caught here: the data chunk must fit. A size of 0
// or 0xFFFFFFFF is a writer that did not know the length, not a cut.
bool riff_data_cut_short(std::span<const uint8_t> bytes) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint32_t size = read_le32(bytes.data() + at + 4);
        if (std::memcmp(bytes.data() + at, "data", 4) == 0)
            return size != 0 && size != 0xFFFFFFFFu && uint64_t{size} > bytes.size() - (at + 8);
        at += 8 + uint64_t{size} + (size & 1);
    }
    return false;
}

}  // namespace

std::vector<float> resample(std::span<const float> frames, int channels, int from_rate, int to_rate) {
    if (channels <= 0 || from_rate <= 0 || to_rate <= 0) return {};
    const size_t in_frames = frames.size() / static_cast<size_t>(channels);
    if (from_rate == to_rate) return {frames.begin(), frames.end()};
    const double ratio = static_cast<double>(to_rate) / from_rate;
    const size_t out_frames = static_cast<size_t>(std::ceil(in_frames * ratio)) + 1;
    std::vector<float> out(out_frames * static_cast<size_t>(channels));
    SRC_DATA data{};
    data.data_in = frames.data();
    data.data_out = out.data();
    data.input_frames = static_cast<long>(in_frames);
    data.output_frames = static_cast<long>(out_frames);
    data.src_ratio = ratio;
    if (src_simple(&data, SRC_SINC_MEDIUM_QUALITY, channels) != 0) return {};
    out.resize(static_cast<size_t>(data.output_frames_gen) * static_cast<size_t>(channels));
    return out;
}

ClipError decode_clip(std::span<const uint8_t> bytes, AudioClip& clip) {
    if (riff_data_cut_short(bytes)) return ClipError::kDataTruncated;
    SndfileMemory memory(bytes);
    SF_INFO info{};
    SoundFile file(memory.open(SFM_READ, info));
    if (!file.get()) return ClipError::kFormatUnsupported;
    if (info.channels < 1 || info.channels > 8 || info.samplerate < 1 || info.samplerate > 384000)
        return ClipError::kFormatUnsupported;
    if (info.frames < 1) return ClipError::kDataTruncated;
    if (info.frames > kMaxClipFrames) return ClipError::kClipTooLong;
    AudioClip decoded;
    decoded.rate = info.samplerate;
    decoded.channels = info.channels;
    // Read in blocks rather than sized from the header: a forged frame count then costs only the
    // memory of the frames that really decode.
    constexpr sf_count_t kBlockFrames = 16384;
    sf_count_t total = 0;
    for (;;) {
        const size_t at = decoded.samples.size();
        decoded.samples.resize(at + static_cast<size_t>(kBlockFrames * info.channels));
        const sf_count_t got = sf_readf_short(file.get(), decoded.samples.data() + at, kBlockFrames);
        decoded.samples.resize(at + static_cast<size_t>(std::max<sf_count_t>(got, 0) * info.channels));
        if (got <= 0) break;
        total += got;
        if (total > info.frames) return ClipError::kClipTooLong;
    }
    // A file cut short decodes fewer frames than its header counts; playing the part would hide the
    // damage, so it is refused like any other broken file.
    if (total != info.frames || sf_error(file.get()) != SF_ERR_NO_ERROR) return ClipError::kDataTruncated;
    decoded.mix = resample(to_stereo(decoded.samples, decoded.channels), 2, decoded.rate, kMixRate);
    if (decoded.mix.empty()) return ClipError::kResampleFailed;
    clip = std::move(decoded);
    return ClipError::kNone;
}

}  // namespace host
