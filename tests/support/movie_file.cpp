/*
 * Encodes a test movie from a MovieRecipe with FFmpeg. Each picture is built in B, G, R, 0 order,
 * converted by swscale to the encoder's pixel format and encoded, and optional PCM sound is
 * encoded in one block after each picture. Writer holds every FFmpeg object, so any early return
 * from write_movie frees them. Each encoder's packets pass through drain, which rescales their
 * timestamps and interleaves them into the container. The order matters: encoders and streams
 * first, then the file and header, then frames, then flushing, then the trailer.
 */
#include "support/movie_file.h"

#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace test_support {
namespace {

struct Writer {
    // Each free function takes the pointer's address and accepts null, so a Writer abandoned at
    // any step tears down.
    ~Writer() {
        avcodec_free_context(&video);
        avcodec_free_context(&sound);
        av_frame_free(&frame);
        av_frame_free(&bgr);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        // avformat_free_context does not close the file, so pb is closed first.
        if (output) {
            if (output->pb) avio_closep(&output->pb);
            avformat_free_context(output);
        }
    }

    // Takes every packet the encoder has ready. EAGAIN (it needs more input) and EOF (it is
    // flushed) both end normally, and any other error fails.
    bool drain(AVCodecContext* codec, AVStream* stream) {
        for (;;) {
            int result = avcodec_receive_packet(codec, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
            if (result < 0) return false;
            // Packets carry the codec's time base (1/fps, or 1/sample_rate for sound), while the
            // muxer may change the stream's time base in avformat_write_header.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(output, packet) < 0) return false;
        }
    }

    AVFormatContext* output = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* sound_stream = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* bgr = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
};

AVPixelFormat format_for(const std::string& codec) {
    return codec == "ffv1" ? AV_PIX_FMT_0RGB32 : AV_PIX_FMT_YUV420P;  // 0RGB32 is B, G, R, 0 in memory
}

}  // namespace

bool write_movie(const std::string& path, const MovieRecipe& recipe) {
    Writer w;
    if (avformat_alloc_output_context2(&w.output, nullptr, recipe.container.c_str(), path.c_str()) < 0) return false;
    // Containers that want codec headers up front need the flag on each encoder before it is
    // opened.
    const bool global_header = w.output->oformat->flags & AVFMT_GLOBALHEADER;

    const AVCodec* video_codec = avcodec_find_encoder_by_name(recipe.codec.c_str());
    if (!video_codec) return false;
    w.video = avcodec_alloc_context3(video_codec);
    // Without video the encoder is still opened and the pictures are still scaled, but no stream
    // receives them.
    w.video_stream = recipe.video ? avformat_new_stream(w.output, nullptr) : nullptr;
    w.video->width = recipe.width;
    w.video->height = recipe.height;
    w.video->time_base = AVRational{1, recipe.fps};
    w.video->framerate = AVRational{recipe.fps, 1};
    w.video->pix_fmt = format_for(recipe.codec);
    w.video->gop_size = 12;
    w.video->thread_count = 1;
    // For example, 320 x 240 x 25 gives 1,920,000 bit/s.
    if (recipe.codec == "mpeg4") w.video->bit_rate = int64_t{recipe.width} * recipe.height * recipe.fps;  // about 1 bit a pixel
    if (global_header) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(w.video, video_codec, nullptr) < 0) return false;
    if (w.video_stream) {
        avcodec_parameters_from_context(w.video_stream->codecpar, w.video);
        w.video_stream->time_base = w.video->time_base;
    }

    if (recipe.channels > 0) {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        w.sound = avcodec_alloc_context3(pcm);
        w.sound->sample_rate = recipe.sample_rate;
        w.sound->sample_fmt = AV_SAMPLE_FMT_S16;
        av_channel_layout_default(&w.sound->ch_layout, recipe.channels);
        w.sound->time_base = AVRational{1, recipe.sample_rate};
        if (global_header) w.sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(w.sound, pcm, nullptr) < 0) return false;
        w.sound_stream = avformat_new_stream(w.output, nullptr);
        avcodec_parameters_from_context(w.sound_stream->codecpar, w.sound);
        w.sound_stream->time_base = w.sound->time_base;
    }

    // The file is opened only after every stream exists, because avformat_write_header reads the
    // streams' parameters.
    if (avio_open(&w.output->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(w.output, nullptr) < 0) return false;

    w.packet = av_packet_alloc();
    w.frame = av_frame_alloc();
    w.bgr = av_frame_alloc();
    w.frame->format = w.video->pix_fmt;
    w.frame->width = recipe.width;
    w.frame->height = recipe.height;
    w.bgr->format = AV_PIX_FMT_0RGB32;
    w.bgr->width = recipe.width;
    w.bgr->height = recipe.height;
    // Rows may be padded beyond width * 4, so the loops below address them through linesize.
    if (av_frame_get_buffer(w.frame, 0) < 0 || av_frame_get_buffer(w.bgr, 0) < 0) return false;
    w.scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_0RGB32, recipe.width, recipe.height, w.video->pix_fmt,
                              SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr, nullptr);
    if (!w.scaler) return false;

    // For example, 8000 / 25 gives 320 samples per channel for each picture; any remainder is
    // dropped.
    const int samples_per_frame = recipe.sample_rate / recipe.fps;
    int64_t sample_index = 0;
    for (int f = 0; f < recipe.frames; ++f) {
        if (av_frame_make_writable(w.bgr) < 0 || av_frame_make_writable(w.frame) < 0) return false;
        for (int y = 0; y < recipe.height; ++y) {
            uint8_t* row = w.bgr->data[0] + static_cast<ptrdiff_t>(y) * w.bgr->linesize[0];
            for (int x = 0; x < recipe.width; ++x) {
                Bgr c = recipe.picture(f, x, y);
                row[4 * x] = c.b;
                row[4 * x + 1] = c.g;
                row[4 * x + 2] = c.r;
                row[4 * x + 3] = 0;
            }
        }
        sws_scale(w.scaler, w.bgr->data, w.bgr->linesize, 0, recipe.height, w.frame->data, w.frame->linesize);
        // The pts counts pictures, in the time base 1/fps.
        w.frame->pts = f;
        if (w.video_stream && (avcodec_send_frame(w.video, w.frame) < 0 || !w.drain(w.video, w.video_stream)))
            return false;

        if (w.sound) {
            // A new frame is made for each block and freed after it is sent, so the encoder never
            // shares a buffer being refilled.
            AVFrame* block = av_frame_alloc();
            block->format = AV_SAMPLE_FMT_S16;
            block->sample_rate = recipe.sample_rate;
            av_channel_layout_copy(&block->ch_layout, &w.sound->ch_layout);
            block->nb_samples = samples_per_frame;
            bool ok = av_frame_get_buffer(block, 0) >= 0;
            if (ok) {
                auto* out = reinterpret_cast<int16_t*>(block->data[0]);
                // sample() is indexed over interleaved samples: with 2 channels, a block of 320
                // fills 640 values.
                for (int i = 0; i < samples_per_frame * recipe.channels; ++i) out[i] = recipe.sample(sample_index + i);
                // The pts counts samples per channel, so for the second stereo block sample_index
                // 640 gives pts 320.
                block->pts = sample_index / recipe.channels;
                sample_index += int64_t{samples_per_frame} * recipe.channels;
                ok = avcodec_send_frame(w.sound, block) >= 0 && w.drain(w.sound, w.sound_stream);
            }
            av_frame_free(&block);
            if (!ok) return false;
        }
    }
    if (w.video_stream) {
        // A null frame starts flushing, and drain then collects the held packets until EOF.
        avcodec_send_frame(w.video, nullptr);
        if (!w.drain(w.video, w.video_stream)) return false;
    }
    if (w.sound) {
        avcodec_send_frame(w.sound, nullptr);
        if (!w.drain(w.sound, w.sound_stream)) return false;
    }
    return av_write_trailer(w.output) >= 0;
}

}  // namespace test_support
