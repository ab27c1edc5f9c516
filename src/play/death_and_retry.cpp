// A death: the game over, and the retry from the last checkpoint with its
// stage reload, or the way back to the select screen.
#include "core/core.h"
#include "media/media.h"
#include "play/play.h"
#include "stage/stage.h"

void StartDeath() {
    if (DeathTrigger < 1 || DeathTrigger > 5 || DeathState != 0) return;
    PlaySoundEffect(GameOver);
    StopSound(AssetCatalogue.Music[GameMusic]);
    DeathState = 1;
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    KeyLatches[LatchTab] = 1;
    KeyLatches[LatchD] = 1;
    BloodState = 1;
}

int LeavePlayScene() { return CustomSetActive == 1 ? BackToCustomSelect : BackToStageSelect; }

namespace {

void RetryFromCheckpoint() {
    PlaySoundEffect(CursorConfirm);
    ScreenOrigin.x = Checkpoint.origin_x;
    ScreenOrigin.y = Checkpoint.origin_y;
    Player.x = Checkpoint.x;
    Player.y = Checkpoint.y;
    for (int k = 0; k < 3; ++k) Player.keys[k] = Checkpoint.keys[k];
    DeathState = 2;
    BloodState = 0;
    Player.vx = 0;
    Player.vy = 0;
    DeathTrigger = 0;
    KillerKind = 0;
    Player.balloon_timer = 0;
    Player.mode = Normal;
    if (CustomSetActive == 1) {
        CustomStageSetAccess(1);
    } else {
        LoadBuiltInStage();
    }
    PlayMusic(GameMusic);
    DeathState = 0;
    Player.airborne = 0;
    // The latch follows R, so a held R waits for its release.
    KeyLatches[LatchEnter] = IsKeyDown(KeyR);
}

} // namespace

void RunGameOverKeys() {
    if (DeathState != 1) return;
    if (KeyPressed(KeyR, LatchEnter)) RetryFromCheckpoint();
    if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
        PlaySoundEffect(CursorConfirm);
        SceneState = LeavePlayScene();
    }
}
