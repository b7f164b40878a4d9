/*
 * A channel is a voice of the host's mixer from construction to destruction. Prepare and
 * PrepareFromMemory decode a sound into a clip resampled to the mix rate, and position_ counts mix
 * frames into that clip. Play, Stop, Pause, loops and loop points steer what mix_into copies. A
 * fade is not stepped by a timer: the volume is derived from the tick count whenever it is asked
 * for, and settle() ends a fade whose time has passed. Calls are recorded as events, and
 * platform::should_fail lets a test refuse any of them.
 */
#include "host/audio_channel.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host/event_log.h"
#include "platform/clock.h"
#include "platform/faults.h"

namespace host {
namespace {

// The bytes a channel was prepared with, as the event shows them: the size and up to the first 16
// bytes in hex, enough for a test to tell which sound was handed over.
std::string describe(const uint8_t* bytes, size_t size) {
    // For three bytes 01 02 03 the text is "3 010203": the size, a space, then the hex with no
    // separators. An empty buffer gives just "0".
    std::string text = std::to_string(size);
    if (size) text += ' ';
    char hex[3];
    for (size_t i = 0; i < size && i < 16; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
        text += hex;
    }
    return text;
}

// Gives the facet's name so that QueryFacet can build the fault key that withholds it.
std::string facet_name(const GUID& iid) {
    const std::pair<GUID, const char*> names[] = {
        {IID_IMusicLoop, "IMusicLoop"},         {IID_IMusicFade, "IMusicFade"},
        {IID_IMusicPause, "IMusicPause"},       {IID_IMusicTime, "IMusicTime"},
        {IID_IMusicMemory, "IMusicMemory"},     {IID_IMusicWave, "IMusicWave"},
        {IID_IMusicSampleTime, "IMusicSampleTime"}, {IID_IMusicLoopPos, "IMusicLoopPos"},
        {IID_IMusicSeek, "IMusicSeek"},
    };
    for (const auto& [id, name] : names)
        if (id == iid) return name;
    return "unknown";
}

// Converts frames to milliseconds as frames * 1000 / kMixRate, rounded down. The 64-bit product
// cannot overflow, and the result is capped at INT_MAX.
int mix_frames_to_ms(size_t frames) { return static_cast<int>(std::min<uint64_t>(uint64_t{frames} * 1000 / kMixRate, INT_MAX)); }

}  // namespace

AudioChannel::AudioChannel(std::string service, int number, Source source, GroupGain group_gain)
    : service_(std::move(service)), number_(number), source_(std::move(source)), group_gain_(std::move(group_gain)) {
    // From here on the mixer holds a pointer to this channel, so the destructor must remove it
    // again.
    mixer().add(this);
}

AudioChannel::~AudioChannel() { mixer().remove(this); }

void AudioChannel::record(const std::string& operation, const std::string& details) const {
    std::string event = service_ + "." + operation + " " + std::to_string(number_);
    if (!details.empty()) event += " " + details;
    host::record(event);
}

// Decodes into a fresh clip first, so a sound that fails to decode leaves the channel's current
// clip and state untouched. On success, position, play, pause, loop count and loop points are
// reset, but volume and any fade carry over.
bool AudioChannel::take(std::vector<uint8_t> bytes) {
    auto clip = std::make_unique<AudioClip>();
    if (decode_clip(bytes, *clip) != ClipError::kNone) return false;
    clip_ = std::move(clip);
    position_ = 0;
    playing_ = paused_ = false;
    loops_ = loop_start_ = loop_end_ = 0;
    return true;
}

bool AudioChannel::Prepare(int data_number) {
    record("Prepare", std::to_string(data_number));
    // The event is recorded before any check, so refused calls still show in the log.
    if (data_number < 0 || platform::should_fail("IMusic.Prepare")) return false;
    std::vector<uint8_t> bytes;
    // An empty source, or one that reports failure, refuses the data number.
    if (!source_ || !source_(data_number, bytes)) return false;
    return take(std::move(bytes));
}

bool AudioChannel::PrepareFromMemory(const void* data, int size) {
    const auto* first = static_cast<const uint8_t*>(data);
    // The event is recorded only once the outcome is known, with "failed" or the described bytes.
    if (!data || size <= 0 || platform::should_fail("IMusicMemory.PrepareFromMemory") ||
        !take(std::vector<uint8_t>(first, first + size))) {
        record("PrepareFromMemory", "failed");
        return false;
    }
    record("PrepareFromMemory", describe(first, static_cast<size_t>(size)));
    return true;
}

bool AudioChannel::Unprepare() {
    record("Unprepare");
    // Reports whether a clip was held, so unpreparing twice returns false the second time.
    const bool was = prepared();
    clip_.reset();
    playing_ = paused_ = fading_ = false;
    position_ = 0;
    return was;
}

bool AudioChannel::Play() {
    record("Play");
    if (!prepared() || platform::should_fail("IMusic.Play")) return false;
    // A channel that played to its loop end starts over from 0. Otherwise, such as after Pause, it
    // continues where it stands.
    if (position_ >= loop_end()) position_ = 0;
    playing_ = true;
    paused_ = false;
    return true;
}

bool AudioChannel::Stop() {
    record("Stop");
    playing_ = paused_ = false;
    position_ = 0;
    return true;
}

bool AudioChannel::IsPlay() {
    settle();
    return playing_;
}

void* AudioChannel::QueryFacet(const GUID& iid) {
    const std::pair<GUID, void*> facets[] = {
        {IID_IMusicLoop, static_cast<IMusicLoop*>(this)},
        {IID_IMusicFade, static_cast<IMusicFade*>(this)},
        {IID_IMusicPause, static_cast<IMusicPause*>(this)},
        {IID_IMusicTime, static_cast<IMusicTime*>(this)},
        {IID_IMusicMemory, static_cast<IMusicMemory*>(this)},
        {IID_IMusicWave, static_cast<IMusicWave*>(this)},
        {IID_IMusicSampleTime, static_cast<IMusicSampleTime*>(this)},
        {IID_IMusicLoopPos, static_cast<IMusicLoopPos*>(this)},
        {IID_IMusicSeek, static_cast<IMusicSeek*>(this)},
    };
    for (const auto& [id, facet] : facets) {
        // GUIDs are compared only with ==, hence the negation.
        if (!(id == iid)) continue;
        // Each facet can be withheld: "IMusic.QueryFacet.IMusicFade" and so on.
        return platform::should_fail("IMusic.QueryFacet." + facet_name(id)) ? nullptr : facet;
    }
    return nullptr;
}

bool AudioChannel::SetCount(int count) {
    if (!prepared()) return false;
    loops_ = count;
    return true;
}

int AudioChannel::GetCount() { return loops_; }

bool AudioChannel::Fade(int time, int volume, bool stop) {
    record("Fade", std::to_string(time) + " " + std::to_string(volume) + " " + std::to_string(stop ? 1 : 0));
    volume = std::clamp(volume, 0, 100);
    if (time <= 0) {
        volume_ = volume;
        fading_ = false;
        if (stop) playing_ = false;
        return true;
    }
    // Starts from the volume as it stands now, so a fade begun during another fade continues from
    // the midpoint rather than jumping.
    fade_from_ = this->volume();
    fade_to_ = volume;
    fade_start_ = platform::tick_count();
    fade_time_ = static_cast<uint32_t>(time);
    fade_stop_ = stop;
    fading_ = true;
    return true;
}

bool AudioChannel::StopFade() {
    volume_ = volume();
    fading_ = false;
    return true;
}

bool AudioChannel::IsFade() {
    settle();
    return fading_;
}

void AudioChannel::settle() {
    // The fade is over once the elapsed ticks reach fade_time_. Its target volume then becomes the
    // fixed volume, and a fade asked to stop also stops playing.
    if (!fading_ || platform::tick_count() - fade_start_ < fade_time_) return;
    fading_ = false;
    volume_ = fade_to_;
    if (fade_stop_) playing_ = false;
}

int AudioChannel::volume() {
    settle();
    if (!fading_) return volume_;
    const int64_t elapsed = platform::tick_count() - fade_start_;
    // Linear between the two volumes. A fade from 100 to 0 over 1000 ticks gives 100 + (-100 * 250
    // / 1000) = 75 after 250 ticks.
    return fade_from_ + static_cast<int>((fade_to_ - fade_from_) * elapsed / fade_time_);
}

bool AudioChannel::Pause() {
    if (!playing_) return false;
    paused_ = true;
    return true;
}

bool AudioChannel::Restart() {
    if (!paused_) return false;
    paused_ = false;
    return true;
}

bool AudioChannel::IsPause() { return paused_; }

int AudioChannel::GetPos() { return mix_frames_to_ms(position_); }

int AudioChannel::GetLength() { return clip_ ? mix_frames_to_ms(clip_->mix_frames()) : 0; }

int AudioChannel::GetSamplePos() {
    if (!clip_) return 0;
    // Maps the mix-frame position back to the clip's own rate, capped at INT_MAX.
    return static_cast<int>(std::min<uint64_t>(uint64_t{position_} * static_cast<uint64_t>(clip_->rate) / kMixRate, INT_MAX));
}

int AudioChannel::GetSampleLength() {
    return clip_ ? static_cast<int>(std::min<size_t>(clip_->frames(), INT_MAX)) : 0;
}

size_t AudioChannel::to_mix_frames(int64_t source_frames) const {
    if (!clip_ || source_frames <= 0) return 0;
    // Truncates toward zero, so a source frame lands on the mix frame at or before it.
    return static_cast<size_t>(source_frames * kMixRate / clip_->rate);
}

size_t AudioChannel::loop_end() const {
    if (!clip_) return 0;
    const size_t end = clip_->mix_frames();
    // A loop end of 0 means the whole clip. Any other value is capped at the clip's end.
    return loop_end_ > 0 ? std::min(end, to_mix_frames(loop_end_)) : end;
}

// Never past the loop end, so mix_into can compare the two to detect an empty loop.
size_t AudioChannel::loop_start() const { return std::min(to_mix_frames(loop_start_), loop_end()); }

bool AudioChannel::SetStartPos(int frame) {
    // The start must lie inside the clip, while the end may equal the frame count, meaning the
    // clip's last frame.
    if (!clip_ || frame < 0 || static_cast<size_t>(frame) >= clip_->frames()) return false;
    loop_start_ = frame;
    return true;
}

bool AudioChannel::SetEndPos(int frame) {
    if (!clip_ || frame < 0 || static_cast<size_t>(frame) > clip_->frames()) return false;
    loop_end_ = frame;
    return true;
}

bool AudioChannel::Seek(int ms) {
    if (!clip_ || ms < 0) return false;
    // Converts milliseconds to mix frames. Seeking exactly to the clip's end is allowed; the next
    // mix then loops or stops.
    const size_t frame = static_cast<size_t>(int64_t{ms} * kMixRate / 1000);
    if (frame > clip_->mix_frames()) return false;
    position_ = frame;
    return true;
}

bool AudioChannel::GetSampleData(void* buffer, int byte_offset, int byte_count, int* bytes_got) {
    if (bytes_got) *bytes_got = 0;
    if (!clip_ || !buffer || !bytes_got || byte_offset < 0 || byte_count < 0) return false;
    const size_t total = clip_->samples.size() * sizeof(int16_t);
    // An offset at or past the end succeeds with 0 bytes read.
    if (static_cast<size_t>(byte_offset) >= total) return true;
    const size_t n = std::min(total - static_cast<size_t>(byte_offset), static_cast<size_t>(byte_count));
    // Copies from the decoded samples in the file's own rate and channels, not the resampled mix.
    std::memcpy(buffer, reinterpret_cast<const uint8_t*>(clip_->samples.data()) + byte_offset, n);
    *bytes_got = static_cast<int>(n);
    return true;
}

bool AudioChannel::GetFormat(IWaveFormat* format) {
    if (!clip_ || !format) return false;
    const auto channels = static_cast<uint16_t>(clip_->channels);
    const auto align = static_cast<uint16_t>(channels * sizeof(int16_t));
    format->SetFormatTag(1);  // integer PCM
    format->SetChannels(channels);
    format->SetSamplesPerSec(static_cast<uint32_t>(clip_->rate));
    format->SetAvgBytesPerSec(static_cast<uint32_t>(clip_->rate) * align);
    format->SetBlockAlign(align);
    format->SetBitsPerSample(16);
    return true;
}

void AudioChannel::mix_into(float* out, size_t frames) {
    settle();
    if (!clip_ || !playing_ || paused_) return;
    int percent = volume();
    // The group gain scales the volume percentage. A volume of 80 with a group at 50 gives 40, so
    // the gain is 0.4.
    if (group_gain_) percent = percent * std::clamp(group_gain_(), 0, 100) / 100;
    const float gain = percent / 100.0f;
    size_t done = 0;
    while (done < frames) {
        const size_t end = loop_end();
        if (position_ >= end) {
            // A loop count of 0 ends playback. A negative count repeats forever, since only
            // positive counts are decremented. A loop start at or past the end leaves nothing to
            // repeat, so playback stops there instead of spinning.
            if (loops_ == 0 || loop_start() >= end) {
                playing_ = false;
                position_ = 0;
                return;
            }
            if (loops_ > 0) --loops_;
            position_ = loop_start();
        }
        const size_t n = std::min(frames - done, end - position_);
        // Both buffers are interleaved stereo, so frame offsets and counts are doubled.
        add_scaled(out + done * 2, clip_->mix.data() + position_ * 2, n * 2, gain);
        position_ += n;
        done += n;
    }
}

}  // namespace host
