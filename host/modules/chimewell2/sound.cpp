// Chimewell2: the sound-effect system. Channels 0 to kChannels - 1 play into the host's mixer; data
// numbers are entries of the host's "wave" asset folder.
#include <map>
#include <memory>

#include "host/audio_channel.h"
#include "host/module_export.h"
#include "host/numbered_files.h"
#include "host/ref_counted.h"
#include "interfaces/guids.h"
#include "interfaces/sound.h"
#include "platform/faults.h"

namespace host {
namespace {

class Sound : public RefCounted<ISound2> {
public:
    static constexpr int kChannels = 64;

    Sound() : RefCounted("ISound2") {}
    bool Init(IHostcore* host) override { return host && !platform::should_fail("ISound2.Init"); }
    IMusic* GetIMusic(int channel) override {
        if (channel < 0 || channel >= kChannels || platform::should_fail("ISound2.GetIMusic")) return nullptr;
        auto& slot = channels_[channel];
        if (!slot)
            slot = std::make_unique<AudioChannel>("Chimewell2", channel, [](int number, std::vector<uint8_t>& bytes) {
                return read_numbered_asset("wave", number, bytes);
            });
        return slot.get();
    }
    // The lowest channel with nothing prepared, -1 when none.
    int GetUnuseChannel() override {
        for (int channel = 0; channel < kChannels; ++channel) {
            auto it = channels_.find(channel);
            if (it == channels_.end() || !it->second->prepared()) return channel;
        }
        return -1;
    }

private:
    std::map<int, std::unique_ptr<AudioChannel>> channels_;
};

}  // namespace
}  // namespace host

HOST_MODULE_EXPORT IInterface* CreateInterface(const GUID* iid) {
    if (!iid || platform::should_fail("Chimewell2.CreateInterface")) return nullptr;
    if (*iid == IID_ISound2) return new host::Sound;
    return nullptr;
}
