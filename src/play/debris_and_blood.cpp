// The motion of the flying debris of broken blocks and of the blood spray.
#include "core/core.h"
#include "core/tile_catalogue.h"
#include "play/play.h"

namespace {

constexpr int DebrisLifeFrames = 120;

// Keeps the column count within the map's storage, since the grid is indexed directly.
int GridColumns() {
    const int columns = PlayGridColumns();
    return columns > StageMapMaxColumns ? StageMapMaxColumns : columns;
}

int GridRows() {
    const int rows = PlayGridRows();
    return rows > StageMapRowsPerColumn ? StageMapRowsPerColumn : rows;
}

// A drop that meets the faces of the solid cells around it sticks to them.
void StopAtSolidFaces(BloodParticle& p, const TileCode* grid, int columns, int rows) {
    // Checks the drop's own cell and its neighbours to the right and below. MoveBlood has already
    // dropped negative cells, so only the far ends need a limit.
    for (int j = p.cx; j <= p.cx + 1 && j < columns; ++j) {
        for (int l = p.cy; l <= p.cy + 1 && l < rows; ++l) {
            // The grid is stored column by column, with a stride of the full column height even
            // when fewer rows are in play.
            if (!TileInfo(grid[j * StageMapRowsPerColumn + l]).solid_for_girl) continue;
            const float left = static_cast<float>(32 * j);
            const float top = static_cast<float>(32 * l);
            // Landing on a top face: for row 5 the top is 160, so a falling drop at 158 to 162 is
            // set to 159. That is above this cell's side range, so the side tests below then leave
            // it alone.
            if (p.vy >= 0 && left <= p.x && p.x <= left + 32 && top - 2 <= p.y && p.y <= top + 2) {
                p.vy = 0.8f;
                p.y = top - 1;
            } else if (p.vy < 0 && left <= p.x && p.x <= left + 32 && top + 28 <= p.y && p.y <= top + 32) {
                // Under a ceiling the speed turns slightly downward, so the drop comes loose and
                // falls.
                p.vy = 2.4f;
                p.y = top + 31;
            }
            if (p.vx >= 0 && left <= p.x && p.x <= left + 8 && top <= p.y && p.y <= top + 32) {
                p.vx = -0.2f;
                p.x = left - 1;
            }
            if (p.vx < 0 && left + 24 <= p.x && p.x <= left + 32 && top <= p.y && p.y <= top + 32) {
                p.vx = 0.2f;
                p.x = left + 31;
            }
        }
    }
}

} // namespace

void MoveDebris() {
    for (DebrisSlot& slot : DebrisTable) {
        if (slot.active != 1) continue;
        // Gravity is added before the move, so a piece at rest already falls 0.3 pixels in its
        // first frame.
        for (DebrisPiece& piece : slot.pieces) piece.vy += 0.3f;
        for (DebrisPiece& piece : slot.pieces) {
            piece.y += piece.vy;
            piece.x += piece.vx;
        }
    }
}

void AgeDebris() {
    for (DebrisSlot& slot : DebrisTable) {
        if (slot.active != 1) continue;
        slot.life += 1;
        // Counted from 0, the slot is freed on the 121st call; life is cleared for its next use.
        if (slot.life > DebrisLifeFrames) {
            slot.life = 0;
            slot.active = 0;
        }
    }
}

void ThrowBlood() {
    // StartDeath sets this state, and leaving it below makes the spray start once per death.
    if (BloodState != BloodToThrow) return;
    for (BloodParticle& p : BloodSpray) {
        p.active = 1;
        p.x = Player.x + 8;
        p.y = Player.y + 16;
        p.vx = static_cast<float>(RandomUpTo(800) - 400);
        // Negative is upward: a random 0 gives -650, or 3.25 pixels up in the first step of
        // MoveBlood.
        p.vy = static_cast<float>(RandomUpTo(800) - 650);
    }
    BloodState = BloodRunning;
}

void MoveBlood() {
    if (BloodState != BloodRunning) return;
    const TileCode* grid = PlayGrid();
    const int columns = GridColumns();
    const int rows = GridRows();
    for (BloodParticle& p : BloodSpray) {
        if (p.active != 1) continue;
        // Velocities are in 1/200 pixel per frame, so 400 moves a drop 2 pixels.
        p.x += p.vx / 200;
        p.vx *= 0.9875f;
        p.y += p.vy / 200;
        p.vy += 9;
        if (p.x < 0 || p.y < 0 || p.x > float(32 * columns - 32) || p.y > float(32 * rows - 32)) p.active = 0;
        if (p.vx < -800) p.vx = -800;
        if (p.vx > 800) p.vx = 800;
        // At 800 a drop moves 4 pixels a frame, no more than the height of the landing band in
        // StopAtSolidFaces, so it cannot skip past a floor.
        if (p.vy < -800) p.vy = -800;
        if (p.vy > 800) p.vy = 800;
        // Multiplying by 1/32 gives the cell: x 100 is 3.125, column 3.
        p.cx = static_cast<int>(p.x * 0.03125f);
        p.cy = static_cast<int>(p.y * 0.03125f);
        if (p.cx < 0 || p.cy < 0 || p.cx > columns - 1 || p.cy > rows - 1) p.active = 0;
        // Drops that left the field must not reach the grid lookup; without a grid they still fly,
        // but hit nothing.
        if (p.active != 1 || !grid) continue;
        StopAtSolidFaces(p, grid, columns, rows);
    }
}
