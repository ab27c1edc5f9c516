// Keys the layer answers itself, in every scene: Alt+Enter and F11 switch
// between a window and desktop full screen; F12 saves a screenshot.
#include "media/media_internal.h"

namespace {

void ToggleFullScreen() {
    int windowed = Media.windowed ? 0 : 1;
    if (SetWindowedMode(windowed) != 0) return; // the window stays as it was
    if (Media.fullscreen_hook) Media.fullscreen_hook(windowed ? 0 : 1);
}

} // namespace

void SetFullScreenHook(FullScreenHook hook) { Media.fullscreen_hook = hook; }

bool AltHeld() { return (SDL_GetModState() & KMOD_ALT) != 0; }

void HandleHotKey(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    SDL_Keycode code = key.keysym.sym;
    bool alt_enter = (code == SDLK_RETURN || code == SDLK_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0;
    if (code == SDLK_F11 || alt_enter) ToggleFullScreen();
    // A tap shorter than a frame is missed by the once-a-frame key sample.
    if (code == SDLK_F12) Media.player_screenshot_wanted = true;
}
