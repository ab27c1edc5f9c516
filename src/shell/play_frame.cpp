/*
 * Runs the steps of the PlayFrameSteps table in their listed order.
 */
#include "shell/play_frame.h"

#include "shell/shell.h"

void PlayFrame() {
    for (const PlayStep step : PlayFrameSteps) step();
}
