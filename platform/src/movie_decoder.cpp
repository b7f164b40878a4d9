#include "movie_decoder.h"

#include <deque>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace platform::media {
namespace {

// Sound decoded before the first picture is held until that picture is found; beyond this many
// samples a file without pictures is not worth buffering.
constexpr size_t kMaxHeldSamples = size_t{1} << 22;
// A picture time beyond a day is damage, not a movie; capping it keeps the arithmetic in range.
constexpr int64_t kMaxTimeMs = int64_t{24} * 60 * 60 * 1000;
constexpr int kMaxSampleRate = 384000;

}  // namespace

void quiet_ffmpeg_log() { av_log_set_level(AV_LOG_QUIET); }

struct MovieDecoder::State {
    ~State() {
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_frame_free(&picture);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        avformat_close_input(&format);
    }

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;  // null when the file has no usable sound
    int video_index = -1;
    int sound_index = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;    // what the decoders hand out, sound or picture
    AVFrame* picture = nullptr;  // the picture next() returned last, decoded and not yet converted

    int width = 0;
    int height = 0;
    DecodedAudio audio;

    bool input_done = false;  // the demuxer is exhausted and the decoders were told to flush
    bool video_done = false;
    bool sound_done = false;
    int64_t first_pts = AV_NOPTS_VALUE;
    int64_t last_time_ms = 0;
    bool saw_wrong_size = false;

    // What open() decoded ahead: sound up to the first picture, then that picture (in `picture`).
    std::deque<std::vector<int16_t>> held_sound;
    size_t held_samples = 0;
    bool picture_held = false;
    int64_t held_time_ms = 0;

    Event step(int64_t& time_ms, std::vector<int16_t>& samples);
    bool take_picture(int64_t& time_ms);
    bool convert(uint8_t* rows, size_t size);
    bool resample(std::vector<int16_t>& samples);
    bool open_sound();
};

namespace {

AVCodecContext* open_codec(const AVStream* stream, const AVCodec* codec) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->thread_count = 0;  // as many as FFmpeg finds useful
    context->pkt_timebase = stream->time_base;
    if (avcodec_open2(context, codec, nullptr) < 0) avcodec_free_context(&context);
    return context;
}

}  // namespace

bool MovieDecoder::State::open_sound() {
    const AVCodec* codec = nullptr;
    sound_index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, video_index, &codec, 0);
    if (sound_index < 0 || !codec) return false;
    sound = open_codec(format->streams[sound_index], codec);
    if (!sound) return false;
    const int in_channels = sound->ch_layout.nb_channels;
    if (sound->sample_rate < 1 || sound->sample_rate > kMaxSampleRate || in_channels < 1) return false;

    AVChannelLayout in_layout{};
    if (sound->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in_layout, in_channels);
    else if (av_channel_layout_copy(&in_layout, &sound->ch_layout) < 0)
        return false;
    AVChannelLayout out_layout{};
    av_channel_layout_default(&out_layout, in_channels >= 2 ? 2 : 1);
    int result = swr_alloc_set_opts2(&resampler, &out_layout, AV_SAMPLE_FMT_S16, sound->sample_rate, &in_layout,
                                     sound->sample_fmt, sound->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in_layout);
    av_channel_layout_uninit(&out_layout);
    if (result < 0 || swr_init(resampler) < 0) return false;
    audio = {sound->sample_rate, in_channels >= 2 ? 2 : 1};
    return true;
}

// Keeps the decoded picture in `frame` as the current one, with its time; false (and the picture is
// dropped) when it does not have the stream's size.
bool MovieDecoder::State::take_picture(int64_t& time_ms) {
    if (frame->width != width || frame->height != height || frame->format < 0) {
        saw_wrong_size = true;  // a stream that changes size mid-way would overrun the renderer
        av_frame_unref(frame);
        return false;
    }
    av_frame_unref(picture);
    av_frame_move_ref(picture, frame);

    const int64_t pts = picture->best_effort_timestamp;
    if (pts == AV_NOPTS_VALUE) {
        time_ms = last_time_ms;
    } else {
        if (first_pts == AV_NOPTS_VALUE) first_pts = pts;
        int64_t offset = 0;
        if (__builtin_sub_overflow(pts, first_pts, &offset) || offset < 0) offset = 0;
        time_ms = av_rescale_q(offset, format->streams[video_index]->time_base, AVRational{1, 1000});
        if (time_ms < 0 || time_ms > kMaxTimeMs) time_ms = last_time_ms;
    }
    last_time_ms = time_ms;
    return true;
}

bool MovieDecoder::State::convert(uint8_t* rows, size_t size) {
    const int stride = static_cast<int>(rgb24_stride(width));
    if (!rows || !picture->data[0] || size < static_cast<size_t>(stride) * height) return false;
    scaler = sws_getCachedContext(scaler, width, height, static_cast<AVPixelFormat>(picture->format), width, height,
                                  AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return false;
    // Writing from the last row upward with a negative stride gives the bottom-up layout in one pass,
    // straight into the buffer that is shown.
    uint8_t* planes[4] = {rows + static_cast<size_t>(stride) * (height - 1), nullptr, nullptr, nullptr};
    int strides[4] = {-stride, 0, 0, 0};
    return sws_scale(scaler, picture->data, picture->linesize, 0, height, planes, strides) == height;
}

bool MovieDecoder::State::resample(std::vector<int16_t>& samples) {
    if (frame->sample_rate != sound->sample_rate || frame->format != sound->sample_fmt ||
        frame->ch_layout.nb_channels != sound->ch_layout.nb_channels || frame->nb_samples < 1)
        return false;
    const int capacity = swr_get_out_samples(resampler, frame->nb_samples);
    if (capacity < 1 || capacity > (1 << 22)) return false;
    samples.resize(static_cast<size_t>(capacity) * audio.channels);
    auto* out = reinterpret_cast<uint8_t*>(samples.data());
    const int converted = swr_convert(resampler, &out, capacity, const_cast<const uint8_t**>(frame->extended_data),
                                      frame->nb_samples);
    if (converted < 1) return false;
    samples.resize(static_cast<size_t>(converted) * audio.channels);
    return true;
}

MovieDecoder::Event MovieDecoder::State::step(int64_t& time_ms, std::vector<int16_t>& samples) {
    for (;;) {
        // Drain what the decoders hold before feeding them more.
        if (!video_done) {
            int result = avcodec_receive_frame(video, frame);
            if (result == 0) {
                if (take_picture(time_ms)) return Event::kPicture;
                continue;
            }
            if (result != AVERROR(EAGAIN) || input_done) video_done = true;
        }
        if (sound && !sound_done) {
            int result = avcodec_receive_frame(sound, frame);
            if (result == 0) {
                bool converted = resample(samples);
                av_frame_unref(frame);
                if (converted) return Event::kSound;
                continue;
            }
            if (result != AVERROR(EAGAIN) || input_done) sound_done = true;
        }
        if (input_done) {
            if (video_done && (!sound || sound_done)) return Event::kEnd;
            continue;
        }
        // A read error ends the input as the end of the file does: a truncated movie plays what it has.
        if (av_read_frame(format, packet) < 0) {
            input_done = true;
            avcodec_send_packet(video, nullptr);
            if (sound) avcodec_send_packet(sound, nullptr);
            continue;
        }
        // A packet the decoder rejects is damaged; it is dropped and the stream goes on.
        if (packet->stream_index == video_index && !video_done)
            avcodec_send_packet(video, packet);
        else if (sound && packet->stream_index == sound_index && !sound_done)
            avcodec_send_packet(sound, packet);
        av_packet_unref(packet);
    }
}

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

int MovieDecoder::width() const { return state_->width; }
int MovieDecoder::height() const { return state_->height; }
const DecodedAudio& MovieDecoder::audio() const { return state_->audio; }

MediaStatus MovieDecoder::open(const std::string& utf8_path, std::unique_ptr<MovieDecoder>& decoder) {
    auto state = std::make_unique<State>();
    State& s = *state;
    if (avformat_open_input(&s.format, utf8_path.c_str(), nullptr, nullptr) < 0) return MediaStatus::kFileUnreadable;
    if (avformat_find_stream_info(s.format, nullptr) < 0) return MediaStatus::kFileUnreadable;

    const AVCodec* codec = nullptr;
    s.video_index = av_find_best_stream(s.format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (s.video_index == AVERROR_DECODER_NOT_FOUND) return MediaStatus::kCodecUnavailable;
    if (s.video_index < 0 || !codec) return MediaStatus::kNoVideoStream;
    const AVCodecParameters* parameters = s.format->streams[s.video_index]->codecpar;
    s.width = parameters->width;
    s.height = parameters->height;
    if (s.width < 1 || s.height < 1 || s.width > kMaxFrameSide || s.height > kMaxFrameSide ||
        av_image_check_size(static_cast<unsigned>(s.width), static_cast<unsigned>(s.height), 0, nullptr) < 0)
        return MediaStatus::kFrameSizeInvalid;
    s.video = open_codec(s.format->streams[s.video_index], codec);
    if (!s.video) return MediaStatus::kCodecUnavailable;
    if (!s.open_sound()) {
        avcodec_free_context(&s.sound);
        swr_free(&s.resampler);
        s.audio = {};
    }
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();
    s.picture = av_frame_alloc();
    if (!s.packet || !s.frame || !s.picture) return MediaStatus::kFileUnreadable;

    std::vector<int16_t> samples;
    for (;;) {
        Event event = s.step(s.held_time_ms, samples);
        if (event == Event::kPicture) break;
        if (event == Event::kEnd) return s.saw_wrong_size ? MediaStatus::kFrameSizeInvalid : MediaStatus::kNoPicture;
        if (s.held_samples + samples.size() <= kMaxHeldSamples) {
            s.held_samples += samples.size();
            s.held_sound.push_back(std::move(samples));
            samples = {};
        }
    }
    s.picture_held = true;
    decoder.reset(new MovieDecoder(std::move(state)));
    return MediaStatus::kOk;
}

MovieDecoder::Event MovieDecoder::next(int64_t& time_ms, std::vector<int16_t>& sound) {
    State& s = *state_;
    if (!s.held_sound.empty()) {
        sound = std::move(s.held_sound.front());
        s.held_sound.pop_front();
        return Event::kSound;
    }
    if (s.picture_held) {
        s.picture_held = false;
        time_ms = s.held_time_ms;
        return Event::kPicture;
    }
    return s.step(time_ms, sound);
}

bool MovieDecoder::convert_picture(uint8_t* rows, size_t size) { return state_->convert(rows, size); }

}  // namespace platform::media
