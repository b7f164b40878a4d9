// Exports of the ADV scene keeper. A structure of the wrong shape, an index outside the kept
// scenes, or a save or load that fails answers 0; a failed load leaves the keeper as it was.
#include "vesperkit/adv/int_save_array.h"
#include "vesperkit/adv/scene_keeper_codec.h"
#include "vesperkit/adv/scene_keeper_copy.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;
namespace va = vesperkit::adv;

int ADVSceneKeeper_GetNumofADVScene() {
    return with_started_root(0, [](CTARN& root) { return static_cast<int>(root.scene_keeper().count()); });
}

int ADVSceneKeeper_GetADVScene(int index, IPage* scene) {
    return with_started_root(0, [&](CTARN& root) {
        const va::SceneValue* kept = root.scene_keeper().at(index);
        return kept && va::copy_to_script(*kept, scene, va::adv_scene_layout()) ? 1 : 0;
    });
}

void ADVSceneKeeper_Clear() {
    with_started_root([](CTARN& root) { root.scene_keeper().clear(); });
}

int ADVSceneKeeper_Save(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        return va::write_int_save(array, va::encode_scene_keeper(root.scene_keeper())) ? 1 : 0;
    });
}

int ADVSceneKeeper_Load(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        auto scenes = va::load_int_save(array, va::decode_scene_keeper);
        if (!scenes) return 0;
        root.scene_keeper().replace(std::move(*scenes));
        return 1;
    });
}

int ADVSceneKeeper_AddADVScene(IPage* scene) {
    return with_started_root(0, [&](CTARN& root) {
        auto copy = va::copy_from_script(scene, va::adv_scene_layout());
        if (!copy) return 0;
        root.scene_keeper().add(std::move(*copy));
        return 1;
    });
}
