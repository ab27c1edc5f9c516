// The front-end step: one frame of whichever menu screen is showing.
#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "render/screen_helpers.h"

// Runs the menus one frame per call. StepFrontEnd picks the screen by SceneState alone, so a
// screen hands over by writing that variable and the next call draws the new one. Scenes without a
// case do nothing.
void ResetTitleAnimation() { TitleAnimation = TitleAnimationRecord{}; }

void StepFrontEnd() {
    switch (SceneState) {
    case TitleScreen:
        StepTitleScreen();
        break;
    case MainMenu:
        StepMainMenu();
        break;
    case StageSelect:
    case StartStage:
        StepStageSelect();
        break;
    case OptionsScreen:
        StepOptionsScreen();
        break;
    case CustomSelect:
    case StartCustomStage:
        StepCustomSelect();
        break;
    default:
        break;
    }
}

void MoveMenuCursor() {
    if (KeyPressed(KeyUp, LatchUp)) {
        PlaySoundEffect(SoundCue::CursorMove);
        MenuCursor -= 1;
    }
    if (KeyPressed(KeyDown, LatchDown)) {
        PlaySoundEffect(SoundCue::CursorMove);
        MenuCursor += 1;
    }
    // The cue has already played, so a press at either end sounds though the cursor stays.
    if (MenuCursor < 0) MenuCursor = 0;
    if (MenuCursor > 4) MenuCursor = 4;
}
