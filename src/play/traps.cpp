// The trap pass: flying spikes, moving hazards and bouncers.
#include "play/play_common.h"

using namespace play_detail;

namespace {

// The clamp keeps every loop over the table within 0..TrapCapacity-1, even when the stored count
// is negative or too large.
int ActiveTrapCount() {
    const int count = TrapTable.count;
    return count < 0 ? 0 : (count > TrapCapacity ? TrapCapacity : count);
}

// Turns a stage position into a screen position by adding ScreenOrigin. Trap pictures all sit in
// the top row of the map parts sheet, so src_x alone picks one.
void DrawTrap(int x, int y, int src_x) {
    DrawPlaySprite(x + ScreenOrigin.x, y + ScreenOrigin.y, src_x, 0, 32, 32, AssetCatalogue.MapPartsSheet, 0);
}

// The player's mode is read after the first test, so the balloon test sees whatever mode
// SpikeContact leaves behind.
void SpikeContacts(int n) {
    SpikeContact(n);
    if (Player.mode == PlayerMode::Balloon) BalloonSpikeContact(n);
}

// Motion per frame of the moving-hazard directions 0..7.
constexpr int HazardStepX[8] = {-4, 4, 0, 0, -8, 8, 0, 0};
// Directions 0..3 are left, right, up and down at 4 pixels; 4..7 repeat them at 8. Both steps
// divide 32, so a hazard that starts on a multiple of its step lands exactly on cell corners,
// where UpdateTraps lets it turn.
constexpr int HazardStepY[8] = {0, 0, -4, 4, 0, 0, -8, 8};

} // namespace

// Holds back movement, not drawing. UpdateTraps asks again for each trap, so a state change made
// during one trap's contact test already halts the traps after it in the same frame.
bool TrapPassHalted() {
    return DeathState != DeathAlive || ClearState != ClearPlaying || FadeActive == 1 || Paused == 1 ||
           RoomScroll != ScrollNone;
}

namespace {

// Cells outside the stage read as the nearest border cell.
TileCode TileAt(const GridView& g, int column, int row) {
    // Without this test an empty grid would clamp to index -1. Such a grid reads as code 0
    // everywhere.
    if (!g.cells || g.columns <= 0 || g.rows <= 0) return 0;
    if (column < 0) column = 0;
    if (row < 0) row = 0;
    if (column > g.columns - 1) column = g.columns - 1;
    if (row > g.rows - 1) row = g.rows - 1;
    return g.at(column, row);
}

// A wall probe's test: only the plain block stops spikes and moving hazards.
bool StopsTraps(const GridView& g, int column, int row) {
    return TileInfo(TileAt(g, column, row)).stops_spikes_and_hazards;
}

// Tests one cell per edge and, on a stopping tile, changes the state and sets the trap flush
// against that tile. Spikes use the float x and y, moving hazards the integer mover_x and mover_y;
// any other form does nothing. cell_col and cell_row are scratch values here and end up holding
// the last probe's cell.
void ProbeWallsIn(const GridView& g, int n, int form) {
    TrapTableRecord& t = TrapTable;
    if (n < 0 || n >= TrapCapacity) return;
    if (form == ProbeSpike) {
        // Right, left, bottom and top edge, each seeing the snaps before it.
        t.cell_col[n] = CellOf(t.x[n] + 31);
        t.cell_row[n] = CellOf(t.y[n]);
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stuck;
            // The wall's left edge less the trap's width: a hit in column 4 gives x = 96, so the
            // trap covers 96..127. Probing at +31 rather than +32 keeps a flush trap from hitting
            // the same wall again.
            t.x[n] = static_cast<float>(32 * t.cell_col[n] - 32);
        }
        t.cell_col[n] = CellOf(t.x[n]);
        t.cell_row[n] = CellOf(t.y[n]);
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stuck;
            t.x[n] = static_cast<float>(32 * t.cell_col[n] + 32);
        }
        // The column is worked out again because a snap to the side may have moved the spike into
        // another one.
        t.cell_col[n] = CellOf(t.x[n]);
        t.cell_row[n] = CellOf(t.y[n] + 31);
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stuck;
            t.y[n] = static_cast<float>(32 * t.cell_row[n] - 32);
        }
        t.cell_col[n] = CellOf(t.x[n]);
        t.cell_row[n] = CellOf(t.y[n]);
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stuck;
            t.y[n] = static_cast<float>(32 * t.cell_row[n] + 32);
        }
    } else if (form == ProbeHazard) {
        // The same four probes in whole pixels. At mover_x = 100 the right edge is 131, which is
        // column 4; a wall there sets mover_x to 96. Integer division rounds towards zero, so
        // positions -31..-1 still count as cell 0.
        t.cell_col[n] = (t.mover_x[n] + 31) / 32;
        t.cell_row[n] = t.mover_y[n] / 32;
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stopped;
            t.mover_x[n] = 32 * t.cell_col[n] - 32;
        }
        t.cell_col[n] = t.mover_x[n] / 32;
        t.cell_row[n] = t.mover_y[n] / 32;
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stopped;
            t.mover_x[n] = 32 * (t.cell_col[n] + 1);
        }
        t.cell_col[n] = t.mover_x[n] / 32;
        t.cell_row[n] = (t.mover_y[n] + 31) / 32;
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stopped;
            t.mover_y[n] = 32 * t.cell_row[n] - 32;
        }
        t.cell_col[n] = t.mover_x[n] / 32;
        t.cell_row[n] = t.mover_y[n] / 32;
        if (StopsTraps(g, t.cell_col[n], t.cell_row[n])) {
            t.state[n] = TrapState::Stopped;
            t.mover_y[n] = 32 * (t.cell_row[n] + 1);
        }
    }
}

// Checks the up to four cells that the 32 x 32 bouncer can overlap and turns it back at exposed
// faces of solid tiles. A bounce sets the step to 4 away from the face, whatever the speed was,
// and later cells see the changed position and step.
void BounceOffTilesIn(const GridView& g, int n) {
    TrapTableRecord& t = TrapTable;
    if (n < 0 || n >= TrapCapacity || !g.cells) return;
    // 0.03125 is 1/32, so x = 100 gives 3.125 and column 3.
    const int c0 = Trunc(t.x[n] * 0.03125f), r0 = Trunc(t.y[n] * 0.03125f);
    t.cell_col[n] = c0;
    t.cell_row[n] = r0;
    // A start cell of -1 is raised to 0 and then equals the second entry; the break in each loop
    // keeps that cell from being handled twice.
    const int cols[2] = {c0 < 0 ? 0 : c0, c0 + 1};
    const int rows[2] = {r0 < 0 ? 0 : r0, r0 + 1};
    for (int a = 0; a < 2; ++a) {
        const int i = cols[a];
        if (a == 1 && i == cols[0]) break;
        if (i < 0 || i >= g.columns) continue;
        for (int b = 0; b < 2; ++b) {
            const int j = rows[b];
            if (b == 1 && j == rows[0]) break;
            if (j < 0 || j >= g.rows) continue;
            const TileCode v = g.at(i, j);
            if (!TileInfo(v).solid_for_bouncers) continue;
            // A face is exposed unless the neighbour on that side holds the same code;
            // a neighbour outside the stage counts as another code.
            auto other = [&](int ni, int nj) { return !g.inside(ni, nj) || g.at(ni, nj) != v; };
            // The exposure test matters along a row of equal blocks: without it a bouncer crossing
            // a seam could catch on the hidden side of the next block.
            const float X = static_cast<float>(32 * i), Y = static_cast<float>(32 * j);
            // Only a falling bouncer whose lower edge is just inside the tile lands on it. For row
            // 5, Y is 160: a bouncer falling at y = 132 is put at 128 with step_y -4. The chain
            // allows one face per tile, with top and bottom tried before the sides.
            if (other(i, j - 1) && Between(t.x[n], X, -32, 32) && Between(t.y[n], Y, -32, -24) && t.step_y[n] > 0) {
                t.step_y[n] = -4;
                t.y[n] = Y - 32;
            } else if (other(i, j + 1) && Between(t.x[n], X, -32, 32) && Between(t.y[n], Y, 24, 32) &&
                       t.step_y[n] < 0) {
                t.step_y[n] = 4;
                t.y[n] = Y + 32;
            } else if (other(i - 1, j) && Between(t.x[n], X, -32, -24) && Between(t.y[n], Y, -32, 32) &&
                       t.step_x[n] > 0) {
                t.step_x[n] = -4;
                t.x[n] = X - 32;
            } else if (other(i + 1, j) && Between(t.x[n], X, 24, 32) && Between(t.y[n], Y, -32, 32) &&
                       t.step_x[n] < 0) {
                t.step_x[n] = 4;
                t.x[n] = X + 32;
            }
        }
    }
}

} // namespace

TileCode TrapTileAt(int column, int row) {
    GridView g;
    CurrentGrid(g);
    return TileAt(g, column, row);
}

// Fetches the current grid for a single probe; UpdateTraps instead fetches it once and passes the
// same view to every trap.
void ProbeWalls(int n, int form) {
    GridView g;
    CurrentGrid(g);
    ProbeWallsIn(g, n, form);
}

void BounceOffTiles(int n) {
    GridView g;
    CurrentGrid(g);
    BounceOffTilesIn(g, n);
}

// Runs one frame of all traps in a fixed order: spikes and moving hazards, then DeathStab, then
// bouncers, and CloseDeathTrigger last. While the pass is halted the traps keep their places but
// are still drawn.
void UpdateTraps() {
    TrapTableRecord& t = TrapTable;
    const int count = ActiveTrapCount();
    GridView g;
    const bool grid = CurrentGrid(g);

    // Pass 1: spikes and moving hazards, in number order.
    for (int n = 0; n < count; ++n) {
        // The state at the start of the turn decides between armed and flying, so a spike launched
        // by its own contact test does not move until the next frame.
        const TrapState s = t.state[n];
        if (s == TrapState::Armed) SpikeContacts(n);
        if (s == TrapState::Flying) {
            if (!TrapPassHalted()) {
                t.x[n] += t.step_x[n];
                t.y[n] += t.step_y[n];
            }
            // Walls come before contact, so the contact test uses the corrected position.
            ProbeWallsIn(g, n, ProbeSpike);
            SpikeContacts(n);
        }
        // Reads the state afresh, so a spike stopped by the probe above counts as stuck in this
        // same frame.
        if (t.state[n] == TrapState::Stuck) SpikeContacts(n);
        if (t.state[n] == TrapState::Armed || t.state[n] == TrapState::Flying || t.state[n] == TrapState::Stuck) {
            const int d = t.direction[n];
            DrawTrap(Trunc(t.x[n]), Trunc(t.y[n]), SpikePicture(d).src_x);
        }
        if (t.state[n] == TrapState::Moving) {
            const int d = t.direction[n];
            // A direction outside 0..7 leaves the hazard in place instead of reading past the step
            // tables.
            if (!TrapPassHalted() && d >= 0 && d < 8) {
                t.mover_x[n] += HazardStepX[d];
                t.mover_y[n] += HazardStepY[d];
            }
            ProbeWallsIn(g, n, ProbeHazard);
            // Direction cells act only when the hazard sits exactly on a cell corner. Moving right
            // from 92 by 4 it reaches 96 and reads column 3; from 4 by 8 it would pass 28 and 36
            // and never turn.
            if (t.mover_x[n] % 32 == 0 && t.mover_y[n] % 32 == 0) {
                const int code = TileAt(g, t.mover_x[n] / 32, t.mover_y[n] / 32);
                if (Tile::DirectionCells.Holds(code)) t.direction[n] = Tile::DirectionCells.IndexOf(code);
            }
            // A hazard that the probe has just stopped still gets this test; in later frames this
            // pass only draws it.
            HazardContact(n);
        }
        if (t.state[n] == TrapState::Moving || t.state[n] == TrapState::Stopped)
            DrawTrap(t.mover_x[n], t.mover_y[n], HazardPicture.src_x);
    }

    // Pass 2.
    DeathStab();

    // Pass 3: bouncers, held inside the stage.
    const float right = static_cast<float>(32 * (grid ? g.columns : 0));
    // Without a grid both limits are 0, and the clamps below hold every bouncer at the stage's
    // top-left corner.
    const float bottom = static_cast<float>(32 * (grid ? g.rows : 0));
    for (int n = 0; n < count; ++n) {
        if (t.state[n] != TrapState::Bouncing || t.kind[n] != Tile::BouncerKind) continue;
        if (!TrapPassHalted()) {
            t.x[n] += t.step_x[n];
            t.y[n] += t.step_y[n];
            // Bouncers are tested only in frames in which they move, and before the clamps and
            // tile bounces correct the position.
            HazardContact(n);
        }
        if (t.x[n] <= 0) t.x[n] = 0;
        if (t.y[n] <= 0) t.y[n] = 0;
        if (t.x[n] >= right) t.x[n] = right;
        if (t.y[n] >= bottom) t.y[n] = bottom;
        BounceOffTilesIn(g, n);
        DrawTrap(Trunc(t.x[n]), Trunc(t.y[n]), HazardPicture.src_x);
    }

    CloseDeathTrigger();
}
