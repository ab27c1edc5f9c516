// Small helpers shared by the play routines: the grid in play, truncation,
// contact intervals and the sprite drawing.
#pragma once

#include "core/tile_catalogue.h"
#include "play/play.h"

namespace play_detail {

// The grid of the stage in play with its size and kind.
struct GridView {
    TileCode* cells = nullptr;
    int columns = 0;
    int rows = 0;
    int custom = 0; // 1 for a stage of a custom set

    TileCode& at(int column, int row) const { return cells[column * StageMapRowsPerColumn + row]; }
    bool inside(int column, int row) const { return column >= 0 && column < columns && row >= 0 && row < rows; }
};

// False when no grid is in play (the custom-set flag is neither 0 nor 1).
// The size is held to what the grid's storage can hold.
inline bool CurrentGrid(GridView& g) {
    g.cells = PlayGrid();
    if (!g.cells) return false;
    g.custom = CustomSetActive == 1 ? 1 : 0;
    if (g.custom) {
        g.columns = SetMapColumns;
        g.rows = SetMapRows;
    } else {
        g.columns = MapColumns < 0 ? 0 : (MapColumns > StageMapMaxColumns ? StageMapMaxColumns : MapColumns);
        g.rows = MapRows < 0 ? 0 : (MapRows > StageMapRowsPerColumn ? StageMapRowsPerColumn : MapRows);
    }
    return true;
}

// Truncation toward zero. Positions far outside any stage are held at a
// billion so that cell and drawing arithmetic never overflows.
inline int Trunc(float v) {
    constexpr float limit = 1.0e9f;
    if (v >= limit) return 1000000000;
    if (v <= -limit) return -1000000000;
    if (v != v) return 0;
    return static_cast<int>(v);
}

// The cell of a coordinate: truncated first, then divided by 32 toward zero.
inline int CellOf(float v) { return Trunc(v) / 32; }

// One side of a contact zone: base + lo .. base + hi, each end open or closed.
enum SpanEnds : int { Open = 0, LoClosed = 1, HiClosed = 2, Closed = 3 };
struct Span {
    int lo, hi, ends;
};
inline bool InSpan(float v, float base, const Span& s) {
    const float lo = base + static_cast<float>(s.lo);
    const float hi = base + static_cast<float>(s.hi);
    const bool above = (s.ends & LoClosed) ? v >= lo : v > lo;
    const bool below = (s.ends & HiClosed) ? v <= hi : v < hi;
    return above && below;
}
// v in (lo, hi), both ends open, relative to base.
inline bool Between(float v, float base, int lo, int hi) {
    return v > base + static_cast<float>(lo) && v < base + static_cast<float>(hi);
}
// v in [lo, hi], both ends closed, relative to base.
inline bool Within(float v, float base, int lo, int hi) {
    return v >= base + static_cast<float>(lo) && v <= base + static_cast<float>(hi);
}

// Draws one sprite of play (transparent).
void DrawPlaySprite(int x, int y, int src_x, int src_y, int w, int h, int image, int mirrored);

// The tile effects, run by CollideTiles at their places (cell at column c, row r).
void GoalEffect(const GridView& g, int c, int r);
void QuestionBlockHit(const GridView& g, int c, int r, int code);
void BreakBlockHit(const GridView& g, int c, int r);
void LockEffect(const GridView& g, int c, int r, int code);
void KeyPickup(const GridView& g, int c, int r, int code);
void TrapTrigger(int c, int r, int code);
void SignEffect(int c, int r, int code);
void BalloonBlockHit(const GridView& g, int c, int r, int code);
void BalloonPickup(const GridView& g, int c, int r, int code);

} // namespace play_detail
