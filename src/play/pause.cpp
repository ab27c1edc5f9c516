// The pause: Tab stops and resumes play; while paused, S leaves for the select
// screen and D gives up (a death, back to the last checkpoint).
#include "core/core.h"
#include "media/media.h"
#include "play/play.h"

void RunPauseKey() {
    const bool tab = KeyPressed(KeyTab, LatchTab);
    if (tab && ClearState == ClearPlaying && DeathState == DeathAlive && FadeActive == 0) {
        PlaySoundEffect(SoundCue::CursorConfirm);
        Paused = 1 - Paused;
    }
}

void RunPauseMenuKeys() {
    if (Paused != 1) return;
    if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
        PlaySoundEffect(SoundCue::CursorConfirm);
        SceneState = LeavePlayScene();
    }
    if (KeyPressed(KeyD, LatchD) && SceneState == Playing) {
        PlaySoundEffect(SoundCue::CursorConfirm);
        DeathTrigger = 5;
        Paused = 0;
    }
}
