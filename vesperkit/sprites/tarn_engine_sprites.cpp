// The facade's sprite operations: creation, deletion, properties and the table queries.
#include "vesperkit/sprites/surface_copy.h"
#include "vesperkit/sprites/tarn_engine.h"

// A record counts as in use even without a surface, as CreateCustom leaves it.
bool CTarnEngine::IsUsing(int sprite) { return find(sprite) != nullptr; }

int CTarnEngine::GetUnuseNum(int first) { return sprites_.scene().first_unused_from(first); }

int CTarnEngine::GetMaxZ() { return sprites_.scene().max_z(); }

// The new surface takes the main surface's depth. It is filled with the colour over its whole
// area, then its alpha is set to blend, before the record for the number takes it through give.
bool CTarnEngine::Create(int sprite, int width, int height, int r, int g, int b, int blend) {
    if (!factory_ || !graph_ || !main_surface_) return false;
    ISurface* surface = factory_->CreateWithAlpha(width, height, main_surface_->GetBitsPerPixel());
    if (!surface) return false;
    graph_->FillRect(surface, 0, 0, width, height, r, g, b);
    graph_->FillAlpha(surface, 0, 0, width, height, blend);
    return give(sprite, surface);
}

// Unlike Create, the surface has no alpha map and is not filled, and no graphics object is needed.
bool CTarnEngine::CreatePixelOnly(int sprite, int width, int height) {
    if (!factory_ || !main_surface_) return false;
    ISurface* surface = factory_->Create(width, height, main_surface_->GetBitsPerPixel());
    if (!surface) return false;
    return give(sprite, surface);
}

// An existing record is kept as it is and only marked custom; an absent one is made first.
bool CTarnEngine::CreateCustom(int sprite) {
    CSprite* record = find_or_create(sprite);
    if (!record) return false;
    record->set_custom(true);
    return true;
}

// The source must exist and hold a surface; the destination gets a new surface made by
// copy_surface, not the source's own.
bool CTarnEngine::CreateCopy(int destination, int source) {
    CSprite* from = find(source);
    if (!from || !from->surface()) return false;
    ISurface* copy = vesperkit::sprites::copy_surface(from->surface(), factory_, graph_);
    if (!copy) return false;
    return give(destination, copy);
}

// Answers whatever the scene's erase reports for this number.
bool CTarnEngine::Delete(int sprite) { return sprites_.scene().erase(sprite); }

bool CTarnEngine::DeleteAll() {
    sprites_.scene().clear();
    return true;
}

// Goes through the record's writing accessor, whereas GetStoredSurface below hands back the stored
// surface as is, which the pixel reads rely on.
ISurface* CTarnEngine::GetSurfaceForWriting(int sprite) {
    CSprite* record = find(sprite);
    return record ? record->surface_for_writing() : nullptr;
}

ISurface* CTarnEngine::GetStoredSurface(int sprite) {
    CSprite* record = find(sprite);
    return record ? record->surface() : nullptr;
}

// With a null array it only counts. Otherwise numbers are appended after the array's existing
// entries and the sprite count is returned, not the array's size. For example, an array of 2 with
// 3 sprites grows to 5 and the call answers 3.
int CTarnEngine::Enum(IIntArray* numbers) {
    const int count = static_cast<int>(sprites_.scene().records().size());
    if (!numbers) return count;
    numbers->Reserve(numbers->Size() + count);
    for (const auto& [number, record] : sprites_.scene().records()) numbers->PushBack(number);
    return count;
}

// Getters: 0 for a sprite not in the table.
#define VK_SPRITE_GETTER(result, name, expression)  \
    result CTarnEngine::name(int sprite) {          \
        const CSprite* record = find(sprite);       \
        return record ? (expression) : result();    \
    }
// The fallback is the result type's default value, so GetShow answers false.
VK_SPRITE_GETTER(int, GetPosX, record->x())
VK_SPRITE_GETTER(int, GetPosY, record->y())
VK_SPRITE_GETTER(int, GetZ, record->z())
VK_SPRITE_GETTER(int, GetWidth, record->width())
VK_SPRITE_GETTER(int, GetHeight, record->height())
VK_SPRITE_GETTER(int, GetBlendRate, record->blend_rate())
VK_SPRITE_GETTER(bool, GetShow, record->show())
VK_SPRITE_GETTER(int, GetDrawMethod, record->draw_method())
VK_SPRITE_GETTER(int, GetBrightness, record->brightness())
#undef VK_SPRITE_GETTER

// Setters: the sprite is made when absent.
#define VK_SPRITE_SETTER(name, parameters, statement) \
    bool CTarnEngine::name(int sprite, parameters) {  \
        CSprite* record = find_or_create(sprite);     \
        if (!record) return false;                    \
        statement;                                    \
        return true;                                  \
    }
VK_SPRITE_SETTER(SetX, int x, record->set_position(x, record->y()))
VK_SPRITE_SETTER(SetY, int y, record->set_position(record->x(), y))
VK_SPRITE_SETTER(SetZ, int z, record->set_z(z))
VK_SPRITE_SETTER(SetBlendRate, int rate, record->set_blend_rate(rate))
VK_SPRITE_SETTER(SetShow, bool show, record->set_show(show))
VK_SPRITE_SETTER(SetDrawMethod, int method, record->set_draw_method(method))
VK_SPRITE_SETTER(SetBrightness, int brightness, record->set_brightness(brightness))
#undef VK_SPRITE_SETTER

bool CTarnEngine::SetPos(int sprite, int x, int y) {
    // Sets both coordinates in one call, where SetX then SetY would touch the record twice.
    CSprite* record = find_or_create(sprite);
    if (!record) return false;
    record->set_position(x, y);
    return true;
}
