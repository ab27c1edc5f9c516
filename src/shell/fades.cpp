// The fades: the running scene goes on under a darkening or brightening veil.
#include <cstdlib>

#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "shell/shell.h"

namespace {

// The step of the running scene, as a fade frame draws it.
void StepSceneUnderFade() {
    // The scene is stepped, not merely redrawn. States that lead out of a scene share its step, so
    // the old picture stays up under the veil.
    switch (SceneState) {
    case TitleScreen:
    case StageSelect:
    case StartStage:
    case CustomSelect:
    case StartCustomStage:
        StepFrontEnd();
        break;
    case Playing:
    case NextStage:
    case BackToStageSelect:
    case BackToCustomSelect:
    case ToCredits:
        PlayFrame();
        break;
    case Credits:
    case BackToTitle:
        StepCredits();
        break;
    default:
        break;
    }
}

} // namespace

void Fade(FadeDirection direction) {
    if (direction != FadeDirection::Out && direction != FadeDirection::In) return;
    const bool out = direction == FadeDirection::Out;
    // While this is 1, TrapPassHalted keeps the traps of a play scene from moving under the veil.
    FadeActive = 1;
    int alpha = out ? 0 : 255;
    while (true) {
        if (IsKeyDown(KeyEscape) != 0 || ProcessMessages() != 0) break;
        BeginFrame();
        StepSceneUnderFade();
        // Fading out, alpha runs 5, 10, ... 255 and the loop ends at 260; fading in, it runs down
        // from 250 and ends at -5. Either way takes 52 frames.
        alpha += out ? 5 : -5;
        SetBlendMode(BlendMode::Alpha, alpha);
        DrawRectangle(0, 0, 640, 480, ColorOf(0, 0, 0), 1);
        SetBlendMode(BlendMode::Opaque, 0);
        EndFrame();
        if (out ? alpha > 255 : alpha < 0) break;
    }
    // Escape shuts down the kit and ends the program; a stop through ProcessMessages alone returns
    // to the caller.
    if (IsKeyDown(KeyEscape) == 1) {
        EndKit();
        std::exit(0);
    }
    FadeActive = 0;
}
