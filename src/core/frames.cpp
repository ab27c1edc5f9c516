// The two ends of every drawn frame: the frame-rate measurement and the pacing.
#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"

namespace {

// Holds 60 frames per second against the start of the current 60-frame window.
void PacingSleep() {
    const int wait = FrameCounter * 1000 / 60 + WindowStart - Milliseconds();
    if (wait > 0) SleepMilliseconds(wait);
}

} // namespace

void BeginFrame() {
    ClearScreen();
    if (FrameCounter == 0) WindowStart = Milliseconds();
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
