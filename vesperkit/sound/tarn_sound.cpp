/*
 * Manages sound-effect channels. Each channel number maps to a SoundChannel record holding its
 * music object, its group, its script volume, its rate from the table and whether its fade stops
 * it. effective_volume derives a channel's heard volume from its own volume, its group's state,
 * the sub-master and master watchers, and its rate. That volume is pushed to the music object as
 * an instant fade on play, on preparing from memory, and on every group or watcher change. Init
 * runs first: it takes references and loads the table named after the wave archive.
 */
#include "vesperkit/sound/tarn_sound.h"

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/cp932_literal.h"
#include "platform/debug_output.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "vesperkit/base/allocate.h"
#include "vesperkit/sound/sound_volume.h"

using namespace platform::literals;

namespace {

// A release that throws must not stop the teardown.
template <class T>
void guarded_release(T*& object, const char* note) {
    if (!object) return;
    try {
        object->Release();
    } catch (...) {
        platform::output_debug_string(note);
    }
    // Nulled even after a throw, so the object is never released twice.
    object = nullptr;
}

template <class Facet>
Facet* facet(IMusic* music, const GUID& iid) {
    return music ? static_cast<Facet*>(music->QueryFacet(iid)) : nullptr;
}

// Percent scaling in 64 bits: a script may hand any int as a volume, and the product of two of them
// does not fit in 32. Each step truncates toward zero, as the integer formula always has.
int64_t scale(int64_t value, int64_t percent) { return value * percent / 100; }

}  // namespace

// Releases the table, the sound system, the wave archive and the reporter in that order; a throw
// from the two middle releases is caught and noted.
CTarnSound::~CTarnSound() {
    groups_.clear();
    if (wai_) wai_->Release();
    wai_ = nullptr;
    guarded_release(m_pISound2, "[TARN]★CTarnSound::~CTarnSound() m_pISound2->Release() で例外発生\n"_cp932);
    guarded_release(m_pIVLTFileWAVE, "[TARN]★CTarnSound::~CTarnSound() m_pIVLTFileWAVE->Release() で例外発生\n"_cp932);
    if (m_pIErrorMessage) m_pIErrorMessage->Release();
    m_pIErrorMessage = nullptr;
    channels_.clear();
}

// The table's name is the archive name with its extension replaced by .wai. data/se.vlt gives
// data/se.wai, and data.v1/se gives data.v1/se.wai. A null or empty name gives an empty string.
std::string CTarnSound::wai_name(const char* archive_name) {
    if (!archive_name || !*archive_name) return {};
    std::string name = archive_name;
    // A dot in a folder name is no extension: only the last component's dot counts.
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && (separator == std::string::npos || dot > separator)) name.resize(dot);
    return name + ".wai";
}

// Each of the three objects may be null and is referenced only when present. The table object is
// always created but is loaded only when the .wai entry exists and is not a folder. A missing
// entry is noted in debug output, and the result is true in every case.
bool CTarnSound::Init(IErrorMessage* errors, ISound2* sound, IVLTFile* wave, IXXILoader2* loader) {
    m_pIErrorMessage = errors;
    m_pISound2 = sound;
    m_pIVLTFileWAVE = wave;
    if (errors) errors->AddRef();
    if (sound) sound->AddRef();
    if (wave) wave->AddRef();
    wai_ = vesperkit::allocate<CTarnWAI>("CTarnWAI", errors);
    const std::string name = wai_name(wave ? wave->GetLinkFileName() : nullptr);
    if (name.empty()) return true;
    platform::EntryInfo info;
    const std::string host_name = platform::host_path(name.c_str());
    if (platform::file_system().entry_info(host_name, info) != platform::FileError::kNone ||
        info.kind == platform::EntryKind::kFolder) {
        const std::string note = "[TARN]CTarnSound::Init() : ﾌｧｲﾙ["_cp932 + name + "]存在しない\n"_cp932;
        platform::output_debug_string(note.c_str());
        return true;
    }
    if (wai_) wai_->Load(host_name.c_str(), loader);
    return true;
}

// Any reported group gets an entry, even one that no channel uses. An unseen group starts at
// volume 100, unmuted.
void CTarnSound::OnChangeVolume(int group, int volume) {
    groups_[group].volume = volume;
    ApplyAllChannelVolumes();
}

void CTarnSound::OnChangeMute(int group, bool mute) {
    groups_[group].mute = mute;
    ApplyAllChannelVolumes();
}

// Scales the channel's volume by percentages in turn: its group (0 when muted), the sub-master for
// groups from kFirstSubMasteredGroup on, the master, then the rate. For example, volume 80, group
// 50, master 90, rate 100: 80 × 50 / 100 = 40, then 40 × 90 / 100 = 36, then 36. An unknown group
// or a missing watcher counts as 100.
int CTarnSound::effective_volume(const SoundChannel& channel) const {
    auto watched = [](const CSoundVolume* watcher) -> int64_t {
        if (!watcher) return 100;
        return watcher->mute_ ? 0 : watcher->volume_;
    };
    int64_t group = 100;
    if (auto it = groups_.find(channel.group); it != groups_.end()) group = it->second.mute ? 0 : it->second.volume;
    int64_t a = scale(channel.volume, group);
    if (channel.group >= kFirstSubMasteredGroup) a = scale(a, watched(sub_master_));
    a = scale(a, watched(master_));
    a = scale(a, channel.rate);
    // The 64-bit result of large script values can lie outside int, so it is clamped.
    return static_cast<int>(std::clamp<int64_t>(a, INT_MIN, INT_MAX));
}

void CTarnSound::apply_volume(SoundChannel& channel) {
    // A zero-time fade sets the volume at once without stopping the channel. A channel without the
    // fade facet keeps its level.
    if (auto* fade = facet<IMusicFade>(channel.music, IID_IMusicFade)) fade->Fade(0, effective_volume(channel), false);
}

// Covers every known channel, playing or not, and skips those without the fade facet.
void CTarnSound::ApplyAllChannelVolumes() {
    for (auto& [number, channel] : channels_) {
        auto* fade = facet<IMusicFade>(channel.music, IID_IMusicFade);
        if (!fade) continue;
        // A fade that was to stop the channel still stops it: the new volume cuts the fade short, and
        // a script waiting for the end would otherwise wait for ever.
        bool stops = false;
        // A running fade is stopped first so that the zero-time fade replaces it.
        if (fade->IsFade()) {
            fade->StopFade();
            stops = channel.fade_stops;
        }
        fade->Fade(0, effective_volume(channel), stops);
    }
}

const CTarnSound::SoundChannel* CTarnSound::find(int channel) const {
    auto it = channels_.find(channel);
    return it == channels_.end() ? nullptr : &it->second;
}

CTarnSound::SoundChannel* CTarnSound::find_playable(int channel) {
    auto it = channels_.find(channel);
    // A record without a music object counts as absent.
    return it == channels_.end() || !it->second.music ? nullptr : &it->second;
}

// A new record starts on the default group. A failed GetIMusic is reported and stores nothing.
CTarnSound::SoundChannel* CTarnSound::find_or_create(int channel) {
    if (auto it = channels_.find(channel); it != channels_.end()) return &it->second;
    IMusic* music = m_pISound2 ? m_pISound2->GetIMusic(channel) : nullptr;
    if (!music) {
        if (m_pIErrorMessage)
            m_pIErrorMessage->Open("GetIMusic(nCh=%d, bCreate=%d)\nSound_? チャンネル取得失敗\n"_cp932, channel, 1);
        return nullptr;
    }
    SoundChannel record;
    record.music = music;
    record.group = default_group_;
    return &channels_.emplace(channel, record).first->second;
}

bool CTarnSound::prepare(int channel, int number) {
    SoundChannel* record = find_or_create(channel);
    if (!record) return false;
    // On failure the record keeps its previous group and rate.
    if (!record->music->Prepare(number)) {
        if (m_pIErrorMessage)
            m_pIErrorMessage->Open("Sound_Prepare(nCh=%d, nNum=%d)\npIMusic->Preapare(nNum=%d) 失敗\n"_cp932, channel,
                                   number, number);
        return false;
    }
    // A group listed in the table replaces the default, and a rate of 0 or less becomes 100; a
    // rate of -5, for example, gives 100. The volume is applied later, by play.
    int group = default_group_;
    int rate = 100;
    if (wai_) {
        const int listed = wai_->group_of(number);
        if (listed != -1) group = listed;
        rate = wai_->rate_of(number);
        if (rate <= 0) rate = 100;
    }
    record->group = group;
    record->rate = rate;
    return true;
}

bool CTarnSound::prepare_from_memory(int channel, const void* data, int size) {
    if (!data || size < 1) return false;
    SoundChannel* record = find_or_create(channel);
    if (!record) return false;
    auto* memory = facet<IMusicMemory>(record->music, IID_IMusicMemory);
    if (!memory || !memory->PrepareFromMemory(data, size)) return false;
    record->group = default_group_;
    record->rate = 100;  // data from memory has no row in the table
    apply_volume(*record);
    return true;
}

// Reads the whole file and hands it on. A missing, empty, or larger-than-INT_MAX file is refused.
bool CTarnSound::prepare_from_file(int channel, const char* path) {
    if (!path) return false;
    std::vector<uint8_t> bytes;
    if (platform::file_system().read_file(platform::host_path(path), bytes) != platform::FileError::kNone) return false;
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    return prepare_from_memory(channel, bytes.data(), static_cast<int>(bytes.size()));
}

bool CTarnSound::unprepare(int channel) {
    SoundChannel* record = find_playable(channel);
    return record && record->music->Unprepare();
}

bool CTarnSound::play(int channel) {
    SoundChannel* record = find_playable(channel);
    if (!record) return false;
    // The volume is set before Play so the sound starts at its effective level.
    apply_volume(*record);
    if (!record->music->Play()) {
        if (m_pIErrorMessage) m_pIErrorMessage->Open("Sound_Play(nCh=%d)\npIMusic->Play() 失敗\n"_cp932, channel);
        return false;
    }
    return true;
}

bool CTarnSound::stop(int channel) {
    SoundChannel* record = find_playable(channel);
    return record && record->music->Stop();
}

bool CTarnSound::is_play(int channel) {
    SoundChannel* record = find_playable(channel);
    return record && record->music->IsPlay();
}

// The target is kept as the channel's script volume and scaled through effective_volume, so a
// later group change rescales it. It is kept even if Fade then fails. fade_stops lets
// ApplyAllChannelVolumes preserve a stopping fade's stop.
bool CTarnSound::fade(int channel, int time, int volume, bool stop) {
    SoundChannel* record = find_playable(channel);
    auto* fade = record ? facet<IMusicFade>(record->music, IID_IMusicFade) : nullptr;
    if (!fade) return false;
    record->volume = volume;
    record->fade_stops = stop;
    return fade->Fade(time, effective_volume(*record), stop);
}

bool CTarnSound::is_fade(int channel) {
    SoundChannel* record = find_playable(channel);
    auto* fade = record ? facet<IMusicFade>(record->music, IID_IMusicFade) : nullptr;
    return fade && fade->IsFade();
}

bool CTarnSound::stop_fade(int channel) {
    SoundChannel* record = find_playable(channel);
    auto* fade = record ? facet<IMusicFade>(record->music, IID_IMusicFade) : nullptr;
    return fade && fade->StopFade();
}

int CTarnSound::time_length(int channel) {
    SoundChannel* record = find_playable(channel);
    auto* time = record ? facet<IMusicTime>(record->music, IID_IMusicTime) : nullptr;
    return time ? time->GetLength() : 0;
}

// Uses find rather than find_playable, so any known record answers. An unknown channel gives 0.
int CTarnSound::group_of_channel(int channel) {
    const SoundChannel* record = find(channel);
    return record ? record->group : 0;
}

// The table's group for a data number, or the default group when there is no table or it answers
// -1.
int CTarnSound::group_of_data(int number) const {
    const int listed = wai_ ? wai_->group_of(number) : -1;
    return listed == -1 ? default_group_ : listed;
}

// 0 when there is no sound system.
int CTarnSound::unused_channel() { return m_pISound2 ? m_pISound2->GetUnuseChannel() : 0; }

// Asks the wave archive, not the sound system, whether the data number exists.
bool CTarnSound::exists(int number) { return m_pIVLTFileWAVE && m_pIVLTFileWAVE->IsExistSound(number); }
