/*
 * Holds the storage behind the listing's globals and copies a stage in play out and back.
 * CustomSetActive and StageCursor select the grid, which both snapshot routines reach through
 * PlayGrid. Map dimensions and texts stay outside a snapshot.
 */
#include "core/game_state.h"

#include <cstring>

RandomGeneratorRecord RandomGenerator;
ShellState Shell;
LaunchOptions Launch;
TraceWriterRecord TraceWriter;
SaveState Save;
StageData Stage;
CustomStageSetData CustomSet;
PlayState Play;
PlayInputRecord PlayInput;
PlayDrawingRecord PlayDrawing;
FrontEndState FrontEnd;
FileChooserRecord FileChooser;

// Each assignment overwrites its record in place, so reference aliases such as SceneState stay
// bound.
void ResetAllGlobals() {
    // The records' default values are the game's program-start values.
    RandomGenerator = RandomGeneratorRecord{};
    Shell = ShellState{};
    Launch = LaunchOptions{};
    TraceWriter = TraceWriterRecord{};
    Save = SaveState{};
    Stage = StageData{};
    CustomSet = CustomStageSetData{};
    Play = PlayState{};
    PlayInput = PlayInputRecord{};
    PlayDrawing = PlayDrawingRecord{};
    FrontEnd = FrontEndState{};
    FileChooser = FileChooserRecord{};
}

TileCode* PlayGrid() {
    if (CustomSetActive == 0) return StageMap;
    // A cursor outside 0..29 falls through to null instead of indexing past the 30 maps.
    if (CustomSetActive == 1 && StageCursor >= 0 && StageCursor < SetStageCount) return SetLiveMaps[StageCursor];
    return nullptr;
}

int PlayGridColumns() { return CustomSetActive == 1 ? SetMapColumns : MapColumns; }

int PlayGridRows() { return CustomSetActive == 1 ? SetMapRows : MapRows; }

void TakePlaySnapshot(PlaySnapshot& out) {
    out.play = Play;
    out.custom_set_active = CustomSetActive;
    out.stage_cursor = StageCursor;
    out.current_stage = CurrentStage;
    out.scene_state = SceneState;
    out.fade_active = FadeActive;
    const TileCode* grid = PlayGrid();
    const int size = CustomSetActive == 1 ? SetMapCells : StageMapSize;
    // A custom stage copies 2700 bytes, not 9000; the rest of out.grid keeps its earlier content.
    if (grid) std::memcpy(out.grid, grid, size);
}

void RestorePlaySnapshot(const PlaySnapshot& in) {
    Play = in.play;
    // This flag and the cursor must be restored before PlayGrid runs below, because they choose
    // the destination grid.
    CustomSetActive = in.custom_set_active;
    StageCursor = in.stage_cursor;
    CurrentStage = in.current_stage;
    SceneState = in.scene_state;
    FadeActive = in.fade_active;
    TileCode* grid = PlayGrid();
    const int size = CustomSetActive == 1 ? SetMapCells : StageMapSize;
    if (grid) std::memcpy(grid, in.grid, size);
}
