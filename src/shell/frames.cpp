// Frame pacing, the frame-rate measurement and the fades.
#include <cstdlib>

#include "frontend/frontend.h"
#include "media/media.h"
#include "shell/game_state.h"
#include "shell/shell.h"

namespace {

// Holds 60 frames per second against the start of the current 60-frame window.
void PacingSleep() {
    // Frame n is due n * 1000 / 60 ms after WindowStart: 16, 33, 50 for the first three. Counting
    // from the window's start keeps the rounding from adding up; a late frame gets no sleep.
    const int wait = FrameCounter * 1000 / 60 + WindowStart - Milliseconds();
    if (wait > 0) SleepMilliseconds(wait);
}

// The step of the running scene, as a fade frame draws it.
void StepSceneUnderFade() {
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

void BeginFrame() {
    ClearScreen();
    if (FrameCounter == 0) WindowStart = Milliseconds();
    // Sixty frames have been shown since WindowStart. If they took 1200 ms, that is 20 ms each, so
    // MeasuredFps becomes 50.
    if (FrameCounter == 60) {
        const int now = Milliseconds();
        MeasuredFps = 1000.0f / (static_cast<float>(now - WindowStart) / 60.0f);
        WindowStart = now;
        FrameCounter = 0;
    }
    FrameCounter += 1;
}

void EndFrame() {
    FlipScreen();
    PacingSleep();
}

void Fade(int direction) {
    if (direction != 0 && direction != 1) return;
    FadeActive = 1;
    int alpha = direction == 0 ? 0 : 255;
    while (true) {
        if (IsKeyDown(KeyEscape) != 0 || ProcessMessages() != 0) break;
        BeginFrame();
        // The scene goes first so the black rectangle covers it.
        StepSceneUnderFade();
        // Out draws alpha 5, 10 ... 260 and In draws 250 ... 0, -5, so either fade takes 52
        // frames.
        alpha += direction == 0 ? 5 : -5;
        SetBlendMode(1, alpha);
        DrawRectangle(0, 0, 640, 480, ColorOf(0, 0, 0), 1);
        SetBlendMode(0, 0);
        FlipScreen();
        PacingSleep();
        if (direction == 0 ? alpha > 255 : alpha < 0) break;
    }
    // Escape ends the program here; a fade stopped by ProcessMessages returns to its caller
    // instead.
    if (IsKeyDown(KeyEscape) == 1) {
        EndKit();
        std::exit(0);
    }
    FadeActive = 0;
}
