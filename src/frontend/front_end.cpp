// The front-end step: one frame of whichever menu screen is showing.
#include "frontend/frontend.h"
#include "shell/game_state.h"

void ResetTitleAnimation() { TitleAnimation = TitleAnimationRecord{}; }

void StepFrontEnd() {
    switch (SceneState) {
    case TitleScreen: StepTitleScreen(); break;
    case MainMenu: StepMainMenu(); break;
    case StageSelect:
    case StartStage: StepStageSelect(); break;
    case OptionsScreen: StepOptionsScreen(); break;
    case CustomSelect:
    case StartCustomStage: StepCustomSelect(); break;
    default: break;
    }
}
