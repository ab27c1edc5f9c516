// The steps of one play frame, in the order the game runs them. The order is
// part of the game: each step sees what the steps before it did this frame
// (the girl is drawn over the tiles, a death found by the trap pass starts
// the game over in the same frame, the pause screen covers everything).
#pragma once

#include "play/play.h"
#include "render/render.h"

using PlayStep = void (*)();

inline constexpr PlayStep PlayFrameSteps[] = {
    DrawStageBackground, DrawTileMap,
    StepPlayer, // keys, motion, her sprite and balloon, the room change
    CollideTiles,        UpdateTraps,     MoveDebris,         DrawDebris,  AgeDebris,       DrawSignBox,
    StartDeath,          ThrowBlood,      DrawBlood,          MoveBlood,   DrawGameOver,    RunGameOverKeys,
    StartClear,          DrawClearScreen, RunClearScreenKeys, RunPauseKey, DrawPauseScreen, RunPauseMenuKeys,
};
