#pragma once
// The sound-effect manager over the sound system: which volume group each channel belongs to and
// at what volume the script wants it, turned into an effective volume from the balancer's groups.
// The channel objects, decoding and mixing belong to the sound system.
#include <cstdint>
#include <map>
#include <string>

#include "interfaces/error_message.h"
#include "interfaces/link_file.h"
#include "interfaces/sound.h"
#include "interfaces/table_loader.h"
#include "vesperkit/sound/tarn_wai.h"
#include "vesperkit/sound/volume_link.h"

class CSoundVolume;

class CTarnSound final : public vesperkit::sound::Embedded<IChangeVolumeCallback> {
public:
    struct SoundChannel {
        IMusic* music = nullptr;  // borrowed from the sound system, never released here
        int group = 0;
        int volume = 100;  // percent, as the script last asked
        // The table's rate of the data the channel holds. Kept per channel: a rate that belonged to
        // the manager would hand every channel the rate of whatever was prepared last anywhere.
        int rate = 100;
        bool fade_stops = false;  // the channel's last script fade ends by stopping it
    };
    struct SoundGroupState {
        bool mute = false;
        int volume = 100;
    };

    explicit CTarnSound(int default_group) : default_group_(default_group) {}
    ~CTarnSound();
    CTarnSound(const CTarnSound&) = delete;
    CTarnSound& operator=(const CTarnSound&) = delete;

    // Takes a reference on the reporter, the sound system and the wave archive, and loads the table
    // named after the wave archive when there is one. Always true.
    bool Init(IErrorMessage* errors, ISound2* sound, IVLTFile* wave, IXXILoader2* loader);
    void SetVolumeWatchers(CSoundVolume* master, CSoundVolume* sub_master) {
        master_ = master;
        sub_master_ = sub_master;
    }

    void OnChangeVolume(int group, int volume) override;
    void OnChangeMute(int group, bool mute) override;
    void OnChangeThird(int, bool) override {}

    // Re-applies the effective volume of every channel, in ascending channel order, cutting short
    // any running fade.
    void ApplyAllChannelVolumes();

    // The script operations. Bools are the exports' results.
    bool prepare(int channel, int number);
    bool prepare_from_file(int channel, const char* path);
    bool prepare_from_memory(int channel, const void* data, int size);
    bool unprepare(int channel);
    bool play(int channel);
    bool stop(int channel);
    bool is_play(int channel);
    bool fade(int channel, int time, int volume, bool stop);
    bool is_fade(int channel);
    bool stop_fade(int channel);
    int time_length(int channel);
    int group_of_channel(int channel);      // 0 for a channel never prepared
    int group_of_data(int number) const;    // the table's group, or the default group
    int unused_channel();
    bool exists(int number);

    // The volume the channel plays at, percent: its own volume scaled by its group, the
    // sub-master for groups from 4, the master and the table's rate.
    int effective_volume(const SoundChannel& channel) const;

    // The table's file name for a wave archive name: the extension of the last path component
    // becomes ".wai". Empty for a null or empty name, which means no table.
    static std::string wai_name(const char* archive_name);

    const std::map<int, SoundGroupState>& groups() const { return groups_; }
    const SoundChannel* find(int channel) const;
    int default_group() const { return default_group_; }

private:
    static constexpr int kFirstSubMasteredGroup = 4;
    SoundChannel* find_or_create(int channel);
    SoundChannel* find_playable(int channel);
    void apply_volume(SoundChannel& channel);

    IErrorMessage* m_pIErrorMessage = nullptr;
    ISound2* m_pISound2 = nullptr;
    IVLTFile* m_pIVLTFileWAVE = nullptr;
    CTarnWAI* wai_ = nullptr;
    std::map<int, SoundChannel> channels_;
    std::map<int, SoundGroupState> groups_;
    int default_group_;
    CSoundVolume* master_ = nullptr;
    CSoundVolume* sub_master_ = nullptr;
};
