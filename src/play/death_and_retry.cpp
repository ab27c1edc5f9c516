// A death: the game over, and the retry from the last checkpoint with its
// stage reload, or the way back to the select screen.
#include "core/core.h"
#include "media/media.h"
#include "play/play.h"
#include "stage/stage.h"

void StartDeath() {
    if (DeathTrigger < 1 || DeathTrigger > 5 || DeathState != DeathAlive) return;
    PlaySoundEffect(SoundCue::GameOver);
    StopSound(AssetCatalogue.Music[GameMusic]);
    DeathState = DeathGameOverShown;
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    KeyLatches[LatchTab] = 1;
    KeyLatches[LatchD] = 1;
    BloodState = BloodToThrow;
}

int LeavePlayScene() { return CustomSetActive == 1 ? BackToCustomSelect : BackToStageSelect; }

namespace {

void RetryFromCheckpoint() {
    PlaySoundEffect(SoundCue::CursorConfirm);
    ScreenOrigin.x = Checkpoint.origin_x;
    ScreenOrigin.y = Checkpoint.origin_y;
    Player.x = Checkpoint.x;
    Player.y = Checkpoint.y;
    for (int k = 0; k < 3; ++k) Player.keys[k] = Checkpoint.keys[k];
    DeathState = DeathRestarting;
    BloodState = BloodNone;
    Player.vx = 0;
    Player.vy = 0;
    DeathTrigger = 0;
    KillerKind = 0;
    Player.balloon_timer = 0;
    Player.mode = PlayerMode::Normal;
    if (CustomSetActive == 1) {
        CustomStageSetAccess(StageSetAccess::ReadyStage);
    } else {
        LoadBuiltInStage();
    }
    PlayMusic(GameMusic);
    DeathState = DeathAlive;
    Player.airborne = 0;
    // The latch follows R, so a held R waits for its release.
    KeyLatches[LatchEnter] = IsKeyDown(KeyR);
}

} // namespace

void RunGameOverKeys() {
    if (DeathState != DeathGameOverShown) return;
    if (KeyPressed(KeyR, LatchEnter)) RetryFromCheckpoint();
    if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
        PlaySoundEffect(SoundCue::CursorConfirm);
        SceneState = LeavePlayScene();
    }
}
