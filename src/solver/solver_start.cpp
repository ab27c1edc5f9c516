// Where the solver starts: a grid in memory readied as the game's stage start
// would, or the girl placed elsewhere in the stage.
#include <algorithm>

#include "solver/solver.h"

// Readies the global play state for a search, from a grid in memory or from a chosen spot in the
// stage. The grid goes into a custom set's slot or the built-in read buffer, the matching loader
// runs, and the rest of the play state is then reset. Placing the girl moves only her and the
// view, so it must follow a successful load; the checkpoint keeps the stage start.
StageFault ReadyStageForSolver(const TileCode* grid, int columns, int rows, bool custom, int set_stage) {
    if (columns <= 0 || rows <= 0) return StageFault::NoStart;
    DeathState = DeathAlive;
    StageFault fault = StageFault::None;
    if (custom) {
        if (columns != SetMapColumns || rows != SetMapRows || set_stage < 1 || set_stage > SetStageCount)
            return StageFault::Oversized;
        // The stage number counts from 1 and the cursor from 0: stage 3 gives cursor 2.
        StageCursor = set_stage - 1;
        std::copy(grid, grid + SetMapCells, SetPristineMaps[StageCursor]);
        CustomSetActive = 1;
        fault = PrepareCustomStage();
    } else {
        if (columns > StageMapMaxColumns || rows > StageMapRowsPerColumn || columns * rows > StageMapSize)
            return StageFault::Oversized;
        std::copy(grid, grid + columns * rows, MapReadBuffer);
        MapColumns = columns;
        MapRows = rows;
        CustomSetActive = 0;
        fault = InstallBuiltInStage(columns * rows);
    }
    if (fault != StageFault::None) return fault;

    // What the stage start sets besides loading the stage.
    ClearState = ClearPlaying;
    BloodState = BloodNone;
    DeathTrigger = 0;
    KillerKind = 0;
    Player.facing = 0;
    Player.vx = 0;
    Player.vy = 0;
    for (int& key : Player.keys) key = 0;
    LockFlag = 0;
    Checkpoint.x = StartPosition.x;
    Checkpoint.y = StartPosition.y;
    Checkpoint.origin_x = ScreenOrigin.x;
    Checkpoint.origin_y = ScreenOrigin.y;
    // Copied after the keys are zeroed, so the checkpoint holds none either.
    for (int k = 0; k < 3; ++k) Checkpoint.keys[k] = Player.keys[k];
    Player.balloon_timer = 0;
    Player.mode = PlayerMode::Normal;
    RoomScroll = ScrollNone;
    Paused = 0;
    FadeActive = 0;
    SceneState = Playing;
    return StageFault::None;
}

void PlaceGirlForSolver(float x, float y) {
    Player.x = x;
    Player.y = y;
    Player.vx = 0;
    Player.vy = 0;
    // The search tries no jump until the play step clears this.
    Player.airborne = 1;
    Player.jump_held = 0;
    RoomScroll = ScrollNone;
    // The room is picked by a point inside her: x = 635 gives 643 / 640 = 1, so the view starts at
    // -640. Negative points use room 0.
    const int cx = static_cast<int>(x + 8), cy = static_cast<int>(y + 16);
    ScreenOrigin.x = -640 * (cx < 0 ? 0 : cx / 640);
    ScreenOrigin.y = -480 * (cy < 0 ? 0 : cy / 480);
}
