// Cantara: the FFT service and the music system.
#include <map>
#include <memory>
#include <vector>

#include "host/audio_channel.h"
#include "host/event_log.h"
#include "host/numbered_files.h"
#include "platform/faults.h"
#include "host/module_export.h"
#include "host/ref_counted.h"
#include "fft.h"
#include "interfaces/guids.h"
#include "interfaces/music.h"

namespace host {
namespace {

// The music system: channels 0 to kChannels - 1 play entries of the host's "bgm" asset folder into
// the host's mixer, scaled by the music group (1) and the master group (0) of the balancer it was
// given. The group values are read again whenever the engine says they changed.
class MusicSystem : public RefCounted<IMusicSystem2> {
public:
    static constexpr int kChannels = 16;
    static constexpr int kMasterGroup = 0;
    static constexpr int kMusicGroup = 1;

    MusicSystem() : RefCounted("IMusicSystem2") {}
    bool Init(IMusicHost* host, ITimer* timer) override {
        record("Cantara.Init");
        return host && timer && !platform::should_fail("IMusicSystem2.Init");
    }
    IMusic* GetIMusic(int channel) override {
        if (channel < 0 || channel >= kChannels || platform::should_fail("IMusicSystem2.GetIMusic")) return nullptr;
        auto& slot = channels_[channel];
        if (!slot)
            slot = std::make_unique<AudioChannel>(
                "Cantara", channel,
                [](int number, std::vector<uint8_t>& bytes) { return read_numbered_asset("bgm", number, bytes); },
                [this] { return group_percent_; });
        return slot.get();
    }
    bool IsExist(int number) override {
        std::vector<uint8_t> bytes;
        return number >= 0 && read_numbered_asset("bgm", number, bytes);
    }
    void SetVolumeValancer(IVolumeValancer* balancer) override {
        record("Cantara.SetVolumeValancer");
        balancer_ = balancer;
        read_groups();
    }
    void OnVolumesChanged() override { read_groups(); }
    void OnMutesChanged() override { read_groups(); }

private:
    void read_groups() {
        if (!balancer_) {
            group_percent_ = 100;
            return;
        }
        auto percent = [&](int group) { return balancer_->GetMute(group) ? 0 : balancer_->GetVolume(group); };
        group_percent_ = percent(kMusicGroup) * percent(kMasterGroup) / 100;
    }
    IVolumeValancer* balancer_ = nullptr;
    int group_percent_ = 100;
    std::map<int, std::unique_ptr<AudioChannel>> channels_;
};

}  // namespace
}  // namespace host

HOST_MODULE_EXPORT IInterface* CreateInterface(const GUID* iid) {
    if (!iid) return nullptr;
    if (*iid == IID_IFFT && !platform::should_fail("Cantara.CreateInterface.IFFT")) return new host::FFT;
    if (*iid == IID_IMusicSystem2 && !platform::should_fail("Cantara.CreateInterface.IMusicSystem2"))
        return new host::MusicSystem;
    return nullptr;
}
