// Edge-triggered keys of menus and overlays.
#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

bool KeyPressed(int key, int latch) {
    const int down = IsKeyDown(key);
    const bool pressed = down == 1 && KeyLatches[latch] == 0;
    KeyLatches[latch] = down;
    return pressed;
}
