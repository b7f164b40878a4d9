/*
 * Maps script music channels to music objects of the music system and forwards each script call to
 * the object or to one of its facets. find looks a channel up in channels_ and, when asked,
 * fetches the object from the music system and keeps it there. prepare and the loop setters create
 * channels this way, while every other call works only on channels already known. Failures of
 * prepare, play, fade and the loop setters go to the error reporter; queries on unknown channels
 * or missing facets give false or 0. The constructor and destructor take and drop one reference
 * each on the music system and the reporter.
 */
#include "vesperkit/sound/tarn_music.h"

#include <climits>
#include <cstdint>

#include "platform/cp932_literal.h"
#include "platform/debug_output.h"
#include "vesperkit/sound/wave_format.h"

using namespace platform::literals;

namespace {

// The music object's facet for the interface id, cast to the caller's type. A null music object
// gives null, so a failed find can be passed straight in.
template <class Facet>
Facet* facet(IMusic* music, const GUID& iid) {
    return music ? static_cast<Facet*>(music->QueryFacet(iid)) : nullptr;
}

}  // namespace

CTarnMusic::CTarnMusic(IVLTFile* bgm, IXXILoader* loader, IMusicSystem2* music, IErrorMessage* errors)
    : m_pIMusicSystem(music), m_pIVLTFileBGM(bgm), m_pIXXILoader(loader), m_pIErrorMessage(errors) {
    // Without a music system the object is still built. Later, find, and so every channel call,
    // fails, exists gives false, and the destructor has nothing to release.
    if (!m_pIMusicSystem) {
        if (m_pIErrorMessage)
            m_pIErrorMessage->Open("%s", "m_pIMusicSystem == NULL\n");
        else
            platform::output_debug_string("m_pIMusicSystem == NULL\n");
    } else {
        m_pIMusicSystem->AddRef();
    }
    // The reporter's reference is taken whether or not the music system is present, matching the
    // release in the destructor.
    if (m_pIErrorMessage) m_pIErrorMessage->AddRef();
}

CTarnMusic::~CTarnMusic() {
    if (m_pIMusicSystem) {
        // A release that throws must not stop the teardown.
        try {
            m_pIMusicSystem->Release();
        } catch (...) {
            platform::output_debug_string("[TARN]★CTarnMusic::~CTarnMusic() : m_pIMusicSystem->Release()で例外発生\n"_cp932);
        }
        m_pIMusicSystem = nullptr;
    }
    if (m_pIErrorMessage) m_pIErrorMessage->Release();
    m_pIErrorMessage = nullptr;
    channels_.clear();
}

// The group and the value are not used: any group's change is passed on as a bare notice.
void CTarnMusic::OnChangeVolume(int, int) {
    if (m_pIMusicSystem) m_pIMusicSystem->OnVolumesChanged();
}

void CTarnMusic::OnChangeMute(int, bool) {
    if (m_pIMusicSystem) m_pIMusicSystem->OnMutesChanged();
}

// A channel keeps the object it got on its first lookup. The music system is asked only for a
// channel not yet known, and only when create is true. A failed GetIMusic is reported and stores
// nothing, so the next call asks again.
IMusic* CTarnMusic::find(int channel, bool create) {
    if (!m_pIMusicSystem) {
        platform::output_debug_string("■ERROR - m_pIMusicSystem == NULL - CTarnMusic::GetMusic - TARN2\n"_cp932);
        return nullptr;
    }
    if (auto it = channels_.find(channel); it != channels_.end()) return it->second;
    if (!create) return nullptr;
    IMusic* music = m_pIMusicSystem->GetIMusic(channel);
    if (!music) {
        if (m_pIErrorMessage) m_pIErrorMessage->Open("m_pIMusicSystem->GetIMusic(nCh=%d)失敗\n"_cp932, channel);
        return nullptr;
    }
    channels_.emplace(channel, music);
    return music;
}

// Creates the channel on first use. A failed Prepare is reported, but the channel stays known.
bool CTarnMusic::prepare(int channel, int number) {
    IMusic* music = find(channel, true);
    if (!music) return false;
    if (music->Prepare(number)) return true;
    if (m_pIErrorMessage)
        m_pIErrorMessage->Open("Music_Prepare(nCh=%d, nNum=%d)\npIMusic->Prepare(nCh=%d)失敗\n"_cp932, channel, number,
                               channel);
    return false;
}

// An unknown channel gives false with no report.
bool CTarnMusic::unprepare(int channel) {
    IMusic* music = find(channel, false);
    return music && music->Unprepare();
}

// Play never creates a channel: an unknown one is reported as not prepared.
bool CTarnMusic::play(int channel) {
    IMusic* music = find(channel, false);
    if (!music) {
        if (m_pIErrorMessage) m_pIErrorMessage->Open("Music_Play(nCh=%d)\nPrepareされていません\n"_cp932, channel);
        return false;
    }
    if (music->Play()) return true;
    if (m_pIErrorMessage) m_pIErrorMessage->Open("Music_Play(nCh=%d)\n再生エラー\n"_cp932, channel);
    return false;
}

bool CTarnMusic::stop(int channel) {
    IMusic* music = find(channel, false);
    return music && music->Stop();
}

bool CTarnMusic::is_play(int channel) {
    IMusic* music = find(channel, false);
    return music && music->IsPlay();
}

// Asks the music system about a data number; no channel is involved.
bool CTarnMusic::exists(int number) {
    if (!m_pIMusicSystem) {
        platform::output_debug_string("■m_pIMusicSystem == NULL - CTarnMusic::IsExit - TARN2\n"_cp932);
        return false;
    }
    return m_pIMusicSystem->IsExist(number);
}

// An unknown channel or a music object without the fade facet gives false silently. Only a Fade
// that itself fails is reported, with all four arguments.
bool CTarnMusic::fade(int channel, int time, int volume, bool stop) {
    auto* fade = facet<IMusicFade>(find(channel, false), IID_IMusicFade);
    if (!fade) return false;
    if (fade->Fade(time, volume, stop)) return true;
    if (m_pIErrorMessage)
        m_pIErrorMessage->Open("Music_Fade(nCh=%d, nTime=%d, nVolume=%d, bStop=%d)\n", channel, time, volume, stop ? 1 : 0);
    return false;
}

bool CTarnMusic::stop_fade(int channel) {
    auto* fade = facet<IMusicFade>(find(channel, false), IID_IMusicFade);
    return fade && fade->StopFade();
}

bool CTarnMusic::is_fade(int channel) {
    auto* fade = facet<IMusicFade>(find(channel, false), IID_IMusicFade);
    return fade && fade->IsFade();
}

// Pause, restart and is_pause go through the pause facet and give false for an unknown channel or
// one without it.
bool CTarnMusic::pause(int channel) {
    auto* pause = facet<IMusicPause>(find(channel, false), IID_IMusicPause);
    return pause && pause->Pause();
}

bool CTarnMusic::restart(int channel) {
    auto* pause = facet<IMusicPause>(find(channel, false), IID_IMusicPause);
    return pause && pause->Restart();
}

bool CTarnMusic::is_pause(int channel) {
    auto* pause = facet<IMusicPause>(find(channel, false), IID_IMusicPause);
    return pause && pause->IsPause();
}

// 0 also comes back for an unknown channel or one without the time facet.
int CTarnMusic::position(int channel) {
    auto* time = facet<IMusicTime>(find(channel, false), IID_IMusicTime);
    return time ? time->GetPos() : 0;
}

int CTarnMusic::length(int channel) {
    auto* time = facet<IMusicTime>(find(channel, false), IID_IMusicTime);
    return time ? time->GetLength() : 0;
}

// Sample counts come through a separate facet from the time facet, so a music object may answer
// one pair and not the other.
int CTarnMusic::sample_position(int channel) {
    auto* time = facet<IMusicSampleTime>(find(channel, false), IID_IMusicSampleTime);
    return time ? time->GetSamplePos() : 0;
}

int CTarnMusic::sample_length(int channel) {
    auto* time = facet<IMusicSampleTime>(find(channel, false), IID_IMusicSampleTime);
    return time ? time->GetSampleLength() : 0;
}

bool CTarnMusic::seek(int channel, int position) {
    auto* seek = facet<IMusicSeek>(find(channel, false), IID_IMusicSeek);
    return seek && seek->Seek(position);
}

// Unlike the other facet calls, the loop setters create the channel, so a loop count or loop
// points can be set before prepare.
bool CTarnMusic::set_loop_count(int channel, int count) {
    auto* loop = facet<IMusicLoop>(find(channel, true), IID_IMusicLoop);
    if (!loop) return false;
    if (loop->SetCount(count)) return true;
    if (m_pIErrorMessage)
        m_pIErrorMessage->Open("Music_SetLoopCount(nCh=%d, nCount=%d)\npIMusicLoop->SetCount(nCount=%d)失敗\n"_cp932,
                               channel, count, count);
    return false;
}

int CTarnMusic::loop_count(int channel) {
    auto* loop = facet<IMusicLoop>(find(channel, false), IID_IMusicLoop);
    return loop ? loop->GetCount() : 0;
}

// Same pattern as the loop count: create, query the loop-position facet, report a failed set.
bool CTarnMusic::set_loop_start(int channel, int position) {
    auto* loop = facet<IMusicLoopPos>(find(channel, true), IID_IMusicLoopPos);
    if (!loop) return false;
    if (loop->SetStartPos(position)) return true;
    if (m_pIErrorMessage)
        m_pIErrorMessage->Open("Music_SetLoopStartPos(nCh=%d, dwPos=%d)\n"
                               "pIMusicLoopPos->SetStartPos(dwPos=%d)失敗\n"_cp932,
                               channel, position, position);
    return false;
}

bool CTarnMusic::set_loop_end(int channel, int position) {
    auto* loop = facet<IMusicLoopPos>(find(channel, true), IID_IMusicLoopPos);
    if (!loop) return false;
    if (loop->SetEndPos(position)) return true;
    if (m_pIErrorMessage)
        m_pIErrorMessage->Open("Music_SetLoopEndPos(nCh=%d, dwPos=%d)\npIMusicLoopPos->SetEndPos(dwPos=%d)失敗\n"_cp932,
                               channel, position, position);
    return false;
}

// Each out-pointer is optional and may be null. When the facet is missing or GetFormat fails,
// nothing is written.
bool CTarnMusic::format(int channel, int* samples_per_sec, int* bits_per_sample, int* channels) {
    auto* wave = facet<IMusicWave>(find(channel, false), IID_IMusicWave);
    CWaveFormat format;
    if (!wave || !wave->GetFormat(&format)) return false;
    if (samples_per_sec) *samples_per_sec = static_cast<int>(format.GetSamplesPerSec());
    if (bits_per_sample) *bits_per_sample = format.GetBitsPerSample();
    if (channels) *channels = format.GetChannels();
    return true;
}

// Reads raw wave bytes into the script array's ints, starting at frame start, and returns how many
// whole frames arrived. The array gives room for count × 4 bytes.
int CTarnMusic::sample_data(int channel, IArray* array, int start) {
    if (!array) return 0;
    const int count = array->GetNumof();
    // The request is refused before the music system sees it when it cannot be stated in the
    // 32-bit byte offsets and counts of the call.
    if (count <= 0 || count > INT_MAX / 4 || start < 0) return 0;
    void* buffer = array->GetElement(0);
    if (!buffer) return 0;
    auto* wave = facet<IMusicWave>(find(channel, false), IID_IMusicWave);
    CWaveFormat format;
    if (!wave || !wave->GetFormat(&format)) return 0;
    // frame is the size of one frame in bytes. A format without a block alignment falls back to
    // channels × bits / 8, taking 2 channels and 16 bits for zero fields; with both fields zero
    // that gives 2 × 16 / 8 = 4.
    unsigned frame = format.GetBlockAlign();
    if (frame == 0) {
        const unsigned channels = format.GetChannels() ? format.GetChannels() : 2;
        const unsigned bits = format.GetBitsPerSample() ? format.GetBitsPerSample() : 16;
        frame = channels * bits / 8;
    }
    // Still zero when channels × bits is below 8, for example 1 channel of 4 bits: 4 / 8 = 0.
    if (frame == 0) return 0;
    // start counts frames: start 1000 with 4-byte frames asks for byte offset 4000. An offset
    // beyond INT_MAX is refused rather than wrapped.
    const int64_t offset = static_cast<int64_t>(start) * frame;
    if (offset > INT_MAX) return 0;
    int got = 0;
    wave->GetSampleData(buffer, static_cast<int>(offset), count * 4, &got);
    // A failed or empty read gives 0 frames.
    if (got <= 0) return 0;
    // Bytes back to frames, dropping a trailing partial frame: 4002 bytes with 4-byte frames give
    // 1000.
    return static_cast<int>(static_cast<unsigned>(got) / frame);
}
