/*
 * Writes and reads the scene keeper's save as script-array ints. Each scene is walked by the
 * adventure-scene layout, so one member order drives both directions. put_struct and read_struct
 * recurse through nested structures and structure arrays. Decoding gives nothing at the first
 * member that fails to read, rather than the scenes read so far.
 */
#include "vesperkit/adv/scene_keeper_codec.h"

#include "vesperkit/adv/int_save_reader.h"
#include "vesperkit/adv/int_save_writer.h"
#include "vesperkit/adv/scene_keeper_layout.h"

namespace vesperkit::adv {
namespace {

constexpr char kMagic[4] = {'A', 'D', 'S', 0};

// Expects one value member per layout member. A bool is written from number != 0, and int arrays
// and int lists share one encoding.
void put_struct(IntSaveWriter& out, const SceneValue& value, const StructLayout& layout) {
    for (size_t i = 0; i < layout.members.size(); ++i) {
        const SceneValue& v = value.members[i];
        const MemberLayout& m = layout.members[i];
        switch (m.kind) {
        case MemberKind::kInt: out.put(v.number); break;
        case MemberKind::kBool: out.put_bool(v.number != 0); break;
        case MemberKind::kString: out.put_string(v.text); break;
        case MemberKind::kIntArray:
        case MemberKind::kIntList: out.put_int_list(v.ints); break;
        case MemberKind::kStruct: put_struct(out, v, *m.layout); break;
        case MemberKind::kStructArray:
            out.put(static_cast<int32_t>(v.members.size()));
            for (const SceneValue& item : v.members) put_struct(out, item, *m.layout);
            break;
        }
    }
}

// The members are resized to the layout first, so a read that fails midway leaves a value filled
// only in part, which both callers discard.
bool read_struct(IntSaveReader& in, SceneValue& value, const StructLayout& layout) {
    value.members.resize(layout.members.size());
    for (size_t i = 0; i < layout.members.size(); ++i) {
        SceneValue& v = value.members[i];
        const MemberLayout& m = layout.members[i];
        bool ok = false;
        switch (m.kind) {
        case MemberKind::kInt: ok = in.read(v.number); break;
        case MemberKind::kBool: {
            bool b = false;
            ok = in.read_bool(b);
            v.number = b ? 1 : 0;
            break;
        }
        case MemberKind::kString: ok = in.read_string(v.text); break;
        case MemberKind::kIntArray:
        case MemberKind::kIntList: ok = in.read_int_list(v.ints); break;
        case MemberKind::kStruct: ok = read_struct(in, v, *m.layout); break;
        case MemberKind::kStructArray: {
            size_t count = 0;
            // min_elements is passed so that read_count can weigh the element count against the
            // data that remains before any element is made.
            ok = in.read_count(count, m.layout->min_elements());
            for (size_t k = 0; ok && k < count; ++k) {
                v.members.emplace_back();
                ok = read_struct(in, v.members.back(), *m.layout);
            }
            break;
        }
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The scene count comes from the keeper, and the scenes follow in deque order, oldest first, all
// by the same layout.
std::vector<int32_t> encode_scene_keeper(const SceneKeeper& keeper) {
    IntSaveWriter out;
    out.put_header(kMagic);
    out.put(static_cast<int32_t>(keeper.count()));
    for (const SceneValue& scene : keeper.scenes()) put_struct(out, scene, adv_scene_layout());
    return out.data();
}

std::optional<std::deque<SceneValue>> decode_scene_keeper(std::span<const int32_t> data) {
    IntSaveReader in(data);
    size_t count = 0;
    // The scene count is checked the same way as a structure array's count before any scene is
    // read.
    if (!in.read_header(kMagic) || !in.read_count(count, adv_scene_layout().min_elements())) return std::nullopt;
    std::deque<SceneValue> scenes;
    for (size_t i = 0; i < count; ++i) {
        SceneValue scene;
        if (!read_struct(in, scene, adv_scene_layout())) return std::nullopt;
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

}  // namespace vesperkit::adv
