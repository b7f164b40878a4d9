#pragma once
// The media pipeline: one movie file demultiplexed and decoded on a streaming thread of its own,
// its pictures handed to a renderer as 24-bit frames at their presentation times on the clock in
// force, its sound sent to the audio sink in force. It stands where a filter graph would: a graph
// is built, a renderer added, the file rendered into it, then run and stopped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "interfaces/audio_sink.h"

namespace platform {

// The picture format a renderer is offered, with the fields a renderer's type test looks at.
enum class MediaMajorType { kVideo, kAudio };
enum class MediaSubtype { kRgb24, kRgb32, kOther };
enum class MediaFormatType { kVideoInfo, kOther };
constexpr uint32_t kBitmapRgb = 0;  // uncompressed bitmap rows

struct VideoMediaType {
    MediaMajorType major = MediaMajorType::kVideo;
    MediaSubtype subtype = MediaSubtype::kRgb24;
    MediaFormatType format_type = MediaFormatType::kVideoInfo;
    int width = 0;        // pixels
    int height = 0;       // pixels; positive: rows bottom-up, negative: top-down
    int bit_count = 24;   // bits per pixel
    uint32_t compression = kBitmapRgb;
};

// Bytes per row of a 24-bit frame: 3 bytes a pixel, padded to a multiple of 4.
inline int64_t rgb24_stride(int width) { return (int64_t{3} * width + 3) & ~int64_t{3}; }

// Writes one picture into the frame buffer it is handed, `size` bytes: bottom-up rows of
// rgb24_stride(width) bytes, blue-green-red. False when no whole picture was written; the buffer
// then holds nothing worth showing.
using SampleWriter = std::function<bool(uint8_t* frame, size_t size)>;

// Receives the pictures. The type calls come on the caller's thread while the file is rendered;
// render_sample and end_of_stream come on the streaming thread.
class VideoRenderer {
public:
    virtual ~VideoRenderer() = default;
    virtual bool check_media_type(const VideoMediaType& type) = 0;
    // The accepted type of the connection; false when the renderer cannot take it after all.
    virtual bool set_media_type(const VideoMediaType& type) = 0;
    // One frame, due now: the renderer lends its frame buffer to `write`, so that a picture is
    // converted straight into the buffer it is shown from and never copied on its way.
    virtual void render_sample(const SampleWriter& write) = 0;
    virtual void end_of_stream() = 0;
};

enum class MediaStatus {
    kOk,
    kNoRenderer,          // no renderer was added before the file was rendered
    kFileUnreadable,      // missing, unreadable or not a container the pipeline knows
    kNoVideoStream,
    kCodecUnavailable,
    kFrameSizeInvalid,    // sizes out of range, or the pictures do not have the declared size
    kNoPicture,           // no picture decodes (a truncated or damaged file)
    kTypeRefused,         // the renderer refused the picture format
    kAlreadyRendered,
};

// Parts of a graph that a player asks for before it uses them. A graph offers both unless the fault
// point "platform.MediaGraph.control" or "platform.MediaGraph.audio" is armed.
enum class MediaGraphPart { kControl, kAudio };

class MediaGraph {
public:
    virtual ~MediaGraph() = default;  // stops the stream first

    virtual bool offers(MediaGraphPart part) = 0;

    // The renderer is borrowed; it must outlive the graph or be removed first.
    virtual bool add_renderer(VideoRenderer* renderer, const std::string& name) = 0;
    virtual void remove_renderer(VideoRenderer* renderer) = 0;
    // Opens and checks the file (UTF-16 path, '\' or '/' separators) and connects its picture to
    // the renderer. A failure leaves nothing of the file open.
    virtual MediaStatus render_file(const std::u16string& path) = 0;
    // Starts (or resumes) the streaming thread; false when no file is rendered or the thread cannot
    // start.
    virtual bool run() = 0;
    // Stops streaming and joins the thread; the position is kept for the next run.
    virtual void stop() = 0;
    // The sound's gain in hundredths of a decibel (0 full, -10000 silent), passed to the sink.
    virtual void set_volume(int hundredths_db) = 0;
};

// A new graph; null when the pipeline is unavailable (fault point "platform.MediaGraph").
std::unique_ptr<MediaGraph> create_media_graph();

// Waits until every running stream has delivered what is due at the clock's present time: each is
// stopped, at its end, or waiting for a picture that is not yet due. On a stepped clock this makes
// what a movie has shown at a given time certain. False when `timeout_ms` of real time passed
// first; the limit only turns a stream that hangs into a failure.
bool wait_for_streams(uint32_t timeout_ms);

// The sink that movie sound goes to; null (the default) plays movies silent. The sink is borrowed
// and must outlive every graph that runs while it is set.
void set_audio_sink(IAudioSink* sink);
IAudioSink* audio_sink();

}  // namespace platform
