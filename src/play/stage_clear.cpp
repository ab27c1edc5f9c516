// The clear of a stage: it opens the next built-in stage and writes the save
// file; then the clear screen's keys lead on.
#include "core/core.h"
#include "media/media.h"
#include "play/play.h"

void StartClear() {
    if (ClearState != 1) return;
    PlaySoundEffect(StageClear);
    StopSound(AssetCatalogue.Music[GameMusic]);
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    ClearedStage = 0;
    if (CustomSetActive != 1) {
        const int n = CurrentStage;
        ClearedStage = n;
        if (n >= 1 && n < 30) {
            CurrentStage = n + 1;
            StageOpenFlags[n] = 1;
        } else if (n == 30) {
            StageOpenFlags[29] = 1;
        }
        SaveFileAccess(1);
    }
    ClearState = 2;
}

void RunClearScreenKeys() {
    if (ClearState != 2) return;
    if (CustomSetActive == 1) {
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = BackToCustomSelect;
        }
    } else if (ClearedStage == 30) {
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = ToCredits;
        }
    } else {
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = NextStage;
        }
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = BackToStageSelect;
        }
    }
}
