// Exports of the multi-sprites. Every export that names (type, number) finds the record, making it
// with its type's defaults when absent; a type outside the model is reported and answers 0, a
// number below 1 answers 0 quietly. Output pointers are checked before anything is made.
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "vesperkit/adv/multi_sprite_codec.h"
#include "vesperkit/adv/multi_sprite_engine_screen.h"
#include "vesperkit/adv/multi_sprite_move.h"
#include "vesperkit/exports.h"
#include "vesperkit/frame/started_root.h"

using vesperkit::frame::with_started_root;
namespace adv = vesperkit::adv;

namespace {

// op(record) on the record of (type, number); 0 when it cannot be had.
template <class Op>
int with_record(int type, int number, Op op) {
    // The op's own result is ignored: 1 means only that a root and a record were there when op
    // ran.
    return with_started_root(0, [&](CTARN& root) {
        adv::MultiSpriteRecord* record = root.engine()->multi_sprite_model().record(type, number);
        if (!record) return 0;
        op(*record);
        return 1;
    });
}

// Hands op the model manager itself, and does nothing without a started root.
template <class Op>
void with_model(Op op) {
    with_started_root([&](CTARN& root) { op(root.engine()->multi_sprite_model()); });
}

// Visits each record through the model's for_each, so the helpers built on it return nothing to
// the script.
template <class Op>
void for_each_record(Op op) {
    with_model([&](adv::CMultiSpriteModelManager& model) { model.for_each(op); });
}

// Colours keep the low 8 bits of each component and are opaque.
vesperkit::text::Rgba color_of(int r, int g, int b) { return {uint8_t(r), uint8_t(g), uint8_t(b), 255}; }

}  // namespace

// Every record gets the same time, with no range check.
void MultiSprite_SetAllMoveCurrentTime(int time) {
    for_each_record([&](adv::MultiSpriteRecord& r) { r.move_time = time; });
}

// Any nonzero value shows the frame: 256 counts as true here, unlike the low-byte flag of
// MultiSprite_SetLinkedMessageFrame.
void MultiSprite_SetAllShowMessageFrame(int show) {
    for_each_record([&](adv::MultiSpriteRecord& r) { r.show_message_frame = show != 0; });
}

// A CG of 0 is also what MultiSprite_GetCG answers on failure.
void MultiSprite_ResetAllCG() {
    for_each_record([](adv::MultiSpriteRecord& r) { r.cg = 0; });
}

// The model works out the latest move end; without a root the script reads 0.
int MultiSprite_GetMaxMoveTotalTime() {
    return with_started_root(0, [](CTARN& root) { return root.engine()->multi_sprite_model().max_move_end(); });
}

// The model resets every record of one type and its success becomes 1 or 0.
int MultiSprite_ResetAllDefaultPos(int type) {
    return with_started_root(0, [&](CTARN& root) {
        return root.engine()->multi_sprite_model().reset_all_default_positions(type) ? 1 : 0;
    });
}

// Only records flagged as moving go through end_moves; the rest are left alone.
void MultiSprite_EndAllMove() {
    for_each_record([](adv::MultiSpriteRecord& r) {
        if (r.moving) adv::end_moves(r);
    });
}

// A fresh EngineScreen over the engine and the error message is built for each call, and the view
// rebuilds its sprites through it.
void MultiSprite_Rebuild() {
    with_started_root([](CTARN& root) {
        adv::EngineScreen screen(*root.engine(), root.error_message());
        root.engine()->multi_sprite_view().rebuild(screen);
    });
}

// The aggregate's order differs from the parameters': begin x and y, end x and y, begin and end
// alpha, curve, duration, then begin time.
int MultiSprite_BeginMoveWithAlpha(int type, int number, int begin_x, int begin_y, int begin_alpha, int end_x,
                                   int end_y, int end_alpha, int duration, int begin_time, float curve) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        adv::add_move(r, {begin_x, begin_y, end_x, end_y, begin_alpha, end_alpha, curve, duration, begin_time});
    });
}

int MultiSprite_BeginMove(int type, int number, int begin_x, int begin_y, int end_x, int end_y, int duration,
                          int begin_time, float curve) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        // Both alphas are the record's current alpha, so only the position moves: with r.alpha 128
        // the move runs from 128 to 128.
        adv::add_move(r, {begin_x, begin_y, end_x, end_y, r.alpha, r.alpha, curve, duration, begin_time});
    });
}

int MultiSprite_ResetDefaultPos(int type, int number) {
    // Copies the default position into x and y; any queued moves stay as they were.
    return with_record(type, number, [](adv::MultiSpriteRecord& r) {
        r.x = r.default_x;
        r.y = r.default_y;
    });
}

int MultiSprite_GetAlpha(int type, int number, int* alpha) {
    // The pointer is checked before with_record, so a null output does not make a record.
    if (!alpha) return 0;
    // The alpha comes from current_placement rather than straight from r.alpha.
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { *alpha = adv::current_placement(r).alpha; });
}

int MultiSprite_GetPos(int type, int number, int* x, int* y) {
    if (!x || !y) return 0;
    // Both pointers are checked first for the same reason, and x and y come from one
    // current_placement call, so they describe the same moment.
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        const adv::Placement now = adv::current_placement(r);
        *x = now.x;
        *y = now.y;
    });
}

int MultiSprite_GetCG(int type, int number) {
    return with_started_root(0, [&](CTARN& root) {
        // A failed lookup and a record whose CG is 0 both answer 0, so the script cannot tell them
        // apart.
        adv::MultiSpriteRecord* record = root.engine()->multi_sprite_model().record(type, number);
        return record ? record->cg : 0;
    });
}

int MultiSprite_GetTransitionInfo(int type, int number, int* first, int* second) {
    // Both outputs must be non-null before any record is found or made.
    if (!first || !second) return 0;
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        *first = r.transition_a;
        *second = r.transition_b;
    });
}

int MultiSprite_CharSpriteProperty_SetEdgeColor(int type, int number, int r, int g, int b) {
    // color_of keeps the low 8 bits of each value, e.g. 300 becomes 44, and sets alpha to 255.
    return with_record(type, number, [&](adv::MultiSpriteRecord& rec) { rec.look.edge_color = color_of(r, g, b); });
}

int MultiSprite_CharSpriteProperty_SetEdgeWeight(int type, int number, float weight) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.look.edge_weight = weight; });
}

int MultiSprite_CharSpriteProperty_SetBoldWeight(int type, int number, float weight) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.look.bold_weight = weight; });
}

int MultiSprite_CharSpriteProperty_SetColor(int type, int number, int r, int g, int b) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& rec) { rec.look.color = color_of(r, g, b); });
}

int MultiSprite_CharSpriteProperty_SetSize(int type, int number, int size) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.look.size = size; });
}

int MultiSprite_CharSpriteProperty_SetType(int type, int number, int look_type) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.look.type = look_type; });
}

int MultiSprite_SetCharSpace(int type, int number, int pixels) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.char_space = pixels; });
}

int MultiSprite_SetText(int type, int number, IString* text) {
    return with_started_root(0, [&](CTARN& root) {
        const char* bytes = text ? text->Get() : nullptr;
        // The text is checked before the record lookup, so a null string leaves the model without
        // a new record.
        if (!bytes) return 0;
        adv::MultiSpriteRecord* record = root.engine()->multi_sprite_model().record(type, number);
        if (!record) return 0;
        record->text = bytes;
        return 1;
    });
}

int MultiSprite_SetOriginPosMode(int type, int number, int mode) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.origin_mode = mode; });
}

int MultiSprite_SetParentMessageFrameNum(int type, int number, int frame) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.parent_message_frame = frame; });
}

int MultiSprite_SetLinkedMessageFrame(int type, int number, int linked) {
    // The flag is a byte: only the low 8 bits of the argument count.
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.linked_message_frame = (linked & 0xFF) != 0; });
}

int MultiSprite_SetTransitionInfo(int type, int number, int first, int second) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        r.transition_a = first;
        r.transition_b = second;
    });
}

int MultiSprite_SetAlpha(int type, int number, int alpha) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.alpha = alpha; });
}

int MultiSprite_SetZ(int type, int number, int z) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.z = z; });
}

int MultiSprite_SetDefaultPos(int type, int number, int x, int y) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        r.default_x = x;
        r.default_y = y;
    });
}

int MultiSprite_SetPos(int type, int number, int x, int y) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) {
        r.x = x;
        r.y = y;
    });
}

int MultiSprite_SetCG(int type, int number, int cg) {
    return with_record(type, number, [&](adv::MultiSpriteRecord& r) { r.cg = cg; });
}

int MultiSprite_Encode(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        // Only an int array is accepted; the encoded bytes are packed four to an element.
        if (!array || array->GetType() != kScriptInt) return 0;
        const std::vector<uint8_t> bytes = adv::encode_multi_sprites(root.engine()->multi_sprite_model().model());
        // The element count must fit in an int, because Realloc and GetNumof both count in int.
        if (bytes.size() / 4 > size_t(std::numeric_limits<int>::max())) return 0;
        int count = int(bytes.size() / 4);
        // The array is resized to one dimension of count, and its length is read back before
        // anything is written.
        if (!array->Realloc(&count, 1) || array->GetNumof() != int(bytes.size() / 4)) return 0;
        auto* storage = static_cast<int32_t*>(array->GetElement(0));
        if (!storage) return 0;
        // Element i holds bytes 4i..4i+3 as a little-endian int.
        for (size_t i = 0; i < bytes.size() / 4; ++i) {
            const uint8_t* p = &bytes[4 * i];
            // Example: bytes 01 02 03 04 become the int 0x04030201.
            storage[i] = int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        }
        return 1;
    });
}

int MultiSprite_Decode(IArray* array) {
    return with_started_root(0, [&](CTARN& root) {
        if (!array || array->GetType() != kScriptInt) return 0;
        const int count = array->GetNumof();
        // An empty array gives no storage, so it answers 0 before decoding.
        const auto* storage = static_cast<const int32_t*>(count > 0 ? array->GetElement(0) : nullptr);
        if (!storage) return 0;
        std::vector<uint8_t> bytes(size_t(count) * 4);
        // This reverses MultiSprite_Encode: the int 0x04030201 gives the bytes 01 02 03 04, lowest
        // byte first.
        for (size_t i = 0; i < size_t(count); ++i)
            for (int k = 0; k < 4; ++k) bytes[4 * i + size_t(k)] = uint8_t(uint32_t(storage[i]) >> (8 * k));
        adv::MultiSpriteModel decoded;
        // Decoding goes into a fresh model, and the engine's model is replaced only on kOk, so a
        // failed decode leaves it as it was.
        if (adv::decode_multi_sprites(bytes, decoded) != adv::MultiSpriteDecodeStatus::kOk) return 0;
        root.engine()->multi_sprite_model().replace(std::move(decoded));
        return 1;
    });
}

int MultiSprite_UpdateView() {
    return with_started_root(0, [](CTARN& root) {
        adv::EngineScreen screen(*root.engine(), root.error_message());
        CTarnEngine& engine = *root.engine();
        // The view receives the model's data and draws through a screen built for this call; its
        // result becomes 1 or 0.
        return engine.multi_sprite_view().update(engine.multi_sprite_model().model(), screen) ? 1 : 0;
    });
}
