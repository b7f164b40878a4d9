#pragma once
// A key of the keyboard as the game sees it: the virtual-key code the scene's `!key` takes.
#include <SDL2/SDL_keycode.h>

namespace vesper_play::live {

// 0 for a key the game has no code for.
int virtual_key(SDL_Keycode key);

}  // namespace vesper_play::live
