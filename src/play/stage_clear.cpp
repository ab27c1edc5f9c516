// The clear of a stage: it opens the next built-in stage and writes the save
// file; then the clear screen's keys lead on.
#include "core/core.h"
#include "media/media.h"
#include "play/play.h"

// Turns a touched goal into the clear picture, then lets the keys choose the next scene.
// StartClear moves ClearState on, so its sound, stage opening and save happen once per touched
// goal. ClearedStage tells RunClearScreenKeys which stage was finished, because CurrentStage has
// already advanced.
void StartClear() {
    if (ClearState != ClearGoalTouched) return;
    PlaySoundEffect(SoundCue::StageClear);
    StopSound(AssetCatalogue.Music[GameMusic]);
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    ClearedStage = 0;
    if (CustomSetActive != 1) {
        const int n = CurrentStage;
        ClearedStage = n;
        if (n >= 1 && n < 30) {
            CurrentStage = n + 1;
            // The flags count from 0: clearing stage 5 makes CurrentStage 6 and sets flag 5.
            StageOpenFlags[n] = 1;
        } else if (n == 30) {
            StageOpenFlags[29] = 1;
        }
        // Written after the stage and flag have changed.
        SaveFileAccess(SaveFileMode::Write);
    }
    ClearState = ClearPictureShown;
}

void RunClearScreenKeys() {
    if (ClearState != ClearPictureShown) return;
    if (CustomSetActive == 1) {
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = BackToCustomSelect;
        }
    } else if (ClearedStage == 30) {
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = ToCredits;
        }
    } else {
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = NextStage;
        }
        // If Z has just set NextStage, the Playing test keeps S from replacing it.
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = BackToStageSelect;
        }
    }
}
