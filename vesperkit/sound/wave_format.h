#pragma once
// A channel's sample format as the music system fills it in. Callers make it on their own stack with
// a count of 1, so the final Release never deletes it.
#include "interfaces/sound_channel.h"

class CWaveFormat final : public IWaveFormat {
public:
    int AddRef() override { return ++ref_count_; }
    int Release() override { return --ref_count_ > 0 ? ref_count_ : 0; }
    uint16_t GetFormatTag() override { return format_tag_; }
    uint16_t GetChannels() override { return channels_; }
    uint32_t GetSamplesPerSec() override { return samples_per_sec_; }
    uint32_t GetAvgBytesPerSec() override { return avg_bytes_per_sec_; }
    uint16_t GetBlockAlign() override { return block_align_; }
    uint16_t GetBitsPerSample() override { return bits_per_sample_; }
    void SetFormatTag(uint16_t tag) override { format_tag_ = tag; }
    void SetChannels(uint16_t channels) override { channels_ = channels; }
    void SetSamplesPerSec(uint32_t rate) override { samples_per_sec_ = rate; }
    void SetAvgBytesPerSec(uint32_t rate) override { avg_bytes_per_sec_ = rate; }
    void SetBlockAlign(uint16_t bytes) override { block_align_ = bytes; }
    void SetBitsPerSample(uint16_t bits) override { bits_per_sample_ = bits; }

private:
    int ref_count_ = 1;
    uint16_t format_tag_ = 0;
    uint16_t channels_ = 0;
    uint32_t samples_per_sec_ = 0;
    uint32_t avg_bytes_per_sec_ = 0;
    uint16_t block_align_ = 0;
    uint16_t bits_per_sample_ = 0;
};
