/*
 * Wires both sprite tables to the same surface services and empties them together, wallpapers
 * included.
 */
#include "vesperkit/sprites/sprite_manager.h"

void CSpriteManager::init(ISurfaceFactory* factory, IGraph3* graph, int screen_width, int screen_height) {
    scene_.set_services(factory, graph);
    snapshot_.set_services(factory, graph);
    screen_width_ = screen_width;
    screen_height_ = screen_height;
}

void CSpriteManager::clear() {
    for (CSpriteTable* table : {&scene_, &snapshot_}) {
        table->clear();
        // clear() keeps the wallpaper, so it is dropped separately.
        table->set_wallpaper(nullptr);
    }
}
