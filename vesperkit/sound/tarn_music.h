#pragma once
// The music manager over the music system, created when music is first used: a table from channel
// number to the system's channel object, and one call on the object or a facet per script operation.
// Streaming, looping, fades and the music volume group are the music system's own.
#include <map>

#include "interfaces/error_message.h"
#include "interfaces/link_file.h"
#include "interfaces/music.h"
#include "interfaces/script_values.h"
#include "interfaces/sound_channel.h"
#include "interfaces/table_loader.h"
#include "vesperkit/sound/volume_link.h"

class CTarnMusic final : public vesperkit::sound::Embedded<IChangeVolumeCallback> {
public:
    // Takes a reference on the music system and the reporter. A missing music system is reported
    // here; every operation then fails.
    CTarnMusic(IVLTFile* bgm, IXXILoader* loader, IMusicSystem2* music, IErrorMessage* errors);
    ~CTarnMusic();
    CTarnMusic(const CTarnMusic&) = delete;
    CTarnMusic& operator=(const CTarnMusic&) = delete;

    // The music system reads group volumes from the balancer itself; it only needs telling.
    void OnChangeVolume(int, int) override;
    void OnChangeMute(int, bool) override;
    void OnChangeThird(int, bool) override {}

    IMusicSystem2* music_system() const { return m_pIMusicSystem; }
    // The "bgm" archive and the table loader the root hands over; kept for the music system's peers.
    IVLTFile* bgm_archive() const { return m_pIVLTFileBGM; }
    IXXILoader* table_loader() const { return m_pIXXILoader; }

    // The script operations; counts, positions, times and volumes pass through unchanged.
    bool prepare(int channel, int number);
    bool unprepare(int channel);
    bool play(int channel);
    bool stop(int channel);
    bool is_play(int channel);
    bool exists(int number);
    bool fade(int channel, int time, int volume, bool stop);
    bool stop_fade(int channel);
    bool is_fade(int channel);
    bool pause(int channel);
    bool restart(int channel);
    bool is_pause(int channel);
    int position(int channel);
    int length(int channel);
    int sample_position(int channel);
    int sample_length(int channel);
    bool seek(int channel, int position);
    bool set_loop_count(int channel, int count);
    int loop_count(int channel);
    bool set_loop_start(int channel, int position);
    bool set_loop_end(int channel, int position);
    // Writes the three values only on success.
    bool format(int channel, int* samples_per_sec, int* bits_per_sample, int* channels);
    // Fills the array's ints with raw sample bytes from sample frame `start`; the frames read.
    int sample_data(int channel, IArray* array, int start);

    bool has_channel(int channel) const { return channels_.count(channel) != 0; }

private:
    IMusic* find(int channel, bool create);

    IMusicSystem2* m_pIMusicSystem;
    IVLTFile* m_pIVLTFileBGM;  // borrowed, never called here
    IXXILoader* m_pIXXILoader;  // borrowed, never called here
    IErrorMessage* m_pIErrorMessage;
    std::map<int, IMusic*> channels_;  // borrowed from the music system
};
