// Stage population: object cells become trap objects, markers respawn spots.
#include "core/tile_catalogue.h"
#include "stage/stage.h"

namespace {

// Adds the object of cell (i, j) holding v, if it is one; false for other codes.
bool AddObject(int number, TileCode v, int i, int j) {
    // Each branch writes just the fields its kind is given here; the slot's other fields are not
    // touched.
    auto& t = TrapTable;
    if (Tile::TrapSpikes.Holds(v)) {
        const int direction = Tile::TrapSpikeDirection(v);
        // Even spike groups move 8 per step, odd ones 12.
        const float speed = Tile::TrapSpikeGroup(v) % 2 == 0 ? 8.0f : 12.0f;
        t.kind[number] = Tile::TrapSpikeKind(v);
        t.direction[number] = direction;
        // One axis at most is non-zero: 0 is towards negative x, 1 positive x, 2 negative y, 3
        // positive y. Direction 2 in an odd group gives a step of (0, -12).
        t.step_x[number] = direction == 0 ? -speed : direction == 1 ? speed : 0.0f;
        t.step_y[number] = direction == 2 ? -speed : direction == 3 ? speed : 0.0f;
        t.x[number] = float(i) * 32.0f;
        t.y[number] = float(j) * 32.0f;
        t.state[number] = TrapState::Armed;
        return true;
    }
    if (Tile::MovingHazards.Holds(v)) {
        t.kind[number] = Tile::MovingHazardKind(v);
        t.direction[number] = Tile::MovingHazards.IndexOf(v);
        // Moving hazards take their position in mover_x and mover_y as whole numbers, not in x and
        // y like the other two kinds.
        t.mover_x[number] = i * 32;
        t.mover_y[number] = j * 32;
        t.state[number] = TrapState::Moving;
        return true;
    }
    if (v == Tile::Bouncer) {
        t.kind[number] = Tile::BouncerKind;
        t.x[number] = float(i) * 32.0f;
        t.y[number] = float(j) * 32.0f;
        t.step_x[number] = -4.0f;
        t.step_y[number] = -4.0f;
        t.state[number] = TrapState::Bouncing;
        return true;
    }
    return false;
}

} // namespace

// The grid must hold 45 cells per column even when rows is smaller, since the index always steps
// by StageMapRowsPerColumn. The visiting order fixes the table's numbering and which start cell
// wins.
StageScanResult ScanStageGrid(const TileCode* grid, int columns, int rows, bool place_start) {
    StageScanResult result;
    // Each scan replaces the previous population rather than adding to it.
    TrapTable.count = 0;
    if (rows > StageMapRowsPerColumn) rows = StageMapRowsPerColumn;
    if (columns > StageMapMaxColumns) columns = StageMapMaxColumns;
    for (int i = 0; i < columns; ++i) {
        for (int j = 0; j < rows; ++j) {
            const TileCode v = grid[i * StageMapRowsPerColumn + j];
            if (v == Tile::Empty) continue; // most cells: nothing to note
            if (v == Tile::Start) {
                // The first start cell, leftmost column and then topmost row, places the player;
                // further ones are only counted.
                if (place_start && result.start_cells == 0) {
                    Player.x = float(32 * i) + 8.0f;
                    Player.y = static_cast<float>(32 * j);
                    StartPosition.x = Player.x;
                    StartPosition.y = Player.y;
                    // The integer division snaps the view to a 640 x 480 page. A start in column
                    // 25 gives x = 808, 808 / 640 = 1, so the origin is -640.
                    ScreenOrigin.x = -640 * (static_cast<int>(Player.x) / 640);
                    ScreenOrigin.y = -480 * (static_cast<int>(Player.y) / 480);
                }
                ++result.start_cells;
            }
            if (TileInfo(v).object) {
                // The table holds 256 objects; the loaders refuse a stage with more.
                if (result.object_cells < TrapCapacity && AddObject(TrapTable.count, v, i, j)) ++TrapTable.count;
                // Counted even when the table is full, so that callers can tell 257 objects from
                // 256 and refuse the stage.
                ++result.object_cells;
            } else if (Tile::RespawnMarkers.Holds(v)) {
                // If a marker code appears twice, the last one visited wins; a spot without a
                // marker keeps its earlier position.
                RespawnSpots[Tile::RespawnMarkers.IndexOf(v)].x = float(i) * 32.0f;
                RespawnSpots[Tile::RespawnMarkers.IndexOf(v)].y = float(j) * 32.0f;
            }
        }
    }
    return result;
}

// Without place_start the player, the start position and the view stay as they are. The counts are
// dropped, so a grid with too many objects is not reported here.
void PopulateTraps(const TileCode* grid, int columns, int rows) { ScanStageGrid(grid, columns, rows, false); }
