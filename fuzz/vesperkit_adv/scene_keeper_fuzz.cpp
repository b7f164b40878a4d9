// Arbitrary save data loaded as the scene keeper's. Beyond crashes and leaks, it checks that what
// loaded saves as data that loads as the same scenes and saves as the same ints.
#include <cstdlib>

#include "save_ints.h"
#include "vesperkit/adv/scene_keeper_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace va = vesperkit::adv;
    auto loaded = va::decode_scene_keeper(save_ints(data, size));
    if (!loaded) return 0;
    va::SceneKeeper keeper;
    keeper.replace(*loaded);
    const std::vector<int32_t> saved = va::encode_scene_keeper(keeper);
    const auto again = va::decode_scene_keeper(saved);
    if (!again || *again != *loaded) std::abort();
    return 0;
}
