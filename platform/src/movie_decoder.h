#pragma once
// One movie file through FFmpeg: the best video stream decoded and, when a picture is shown,
// converted to bottom-up BGR24 rows in the buffer it is shown from; the best audio stream decoded
// and resampled to interleaved signed 16-bit. Private to the media pipeline.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/media.h"

namespace platform::media {

// The largest picture a movie may declare. A frame of this size is 48 MiB as BGR24; beyond it a
// file is taken to lie about its size rather than trusted with the allocation.
constexpr int kMaxFrameSide = 4096;

// Hostile or damaged files would fill the process's error output with FFmpeg's complaints; the
// pipeline reports failures by status instead.
void quiet_ffmpeg_log();

struct DecodedAudio {
    int sample_rate = 0;
    int channels = 0;  // 1 or 2
};

class MovieDecoder {
public:
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // Opens the file, finds and opens its streams and decodes the first picture, so that a file that
    // cannot show one fails here and not while playing. Sound that cannot be decoded is dropped;
    // the picture still plays.
    static MediaStatus open(const std::string& utf8_path, std::unique_ptr<MovieDecoder>& decoder);

    int width() const;
    int height() const;
    const DecodedAudio& audio() const;

    enum class Event { kPicture, kSound, kEnd };
    // The next thing in the file. kPicture: a picture was decoded, `time_ms` is its presentation time
    // from the first picture; kSound: `sound` holds interleaved samples.
    Event next(int64_t& time_ms, std::vector<int16_t>& sound);
    // Converts the picture next() returned last into `rows`, a frame buffer of `size` bytes: bottom-up
    // rows of rgb24_stride(width) bytes, blue-green-red. False, having written nothing, when the
    // buffer is too small or there is no picture; false as well if the conversion itself fails.
    bool convert_picture(uint8_t* rows, size_t size);

private:
    struct State;
    explicit MovieDecoder(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform::media
