/*
 * A volume watcher for one group. Every volume or mute change, for any group, is first passed to
 * the music system. Only a change for the watched group is stored and pushed to the owning sound
 * wrapper's channels.
 */
#include "vesperkit/sound/sound_volume.h"

#include "vesperkit/sound/tarn_music.h"
#include "vesperkit/sound/tarn_sound.h"

void CSoundVolume::OnChangeVolume(int group, int volume) {
    if (music_ && music_->music_system()) music_->music_system()->OnVolumesChanged();
    if (group != group_) return;
    volume_ = volume;
    if (owner_) owner_->ApplyAllChannelVolumes();
}

void CSoundVolume::OnChangeMute(int group, bool mute) {
    if (music_ && music_->music_system()) music_->music_system()->OnMutesChanged();
    if (group != group_) return;
    mute_ = mute;
    if (owner_) owner_->ApplyAllChannelVolumes();
}
