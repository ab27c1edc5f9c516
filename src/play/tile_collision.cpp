// The girl and her balloon against the tiles of the grid.
#include "play/play_common.h"

using namespace play_detail;

namespace {

// ---- Contact zones of the spike tiles (relative to the tile's corner) ----

enum TileAction : int {
    TileKill,          // DeathTrigger = 1
    TileKillEnd,       // DeathTrigger = 1, and the rest of the column is skipped
    TileLand,          // y = T - 32, vy = 0, airborne = 0
    TileBump,          // y = T + 32, vy = 0.5, airborne = 1
    TilePushLeft,      // x = L - 16, vx = 0
    TilePushRight,     // x = L + 32, vx = 0
    TilePushRightAlive // as TilePushRight, only while DeathTrigger is 0
};

struct TileZone {
    Span x, y;
    int action;
};

constexpr Span SpanTop{-14, 30, Open};

// Built-in stages, the fixed spikes by direction, four tests each.
constexpr TileZone BuiltInSpikeZones[4][4] = {
    {{SpanTop, {-32, -24, Open}, TileKill},
     {SpanTop, {24, 32, Open}, TileKill},
     {{-16, 0, Closed}, {-26, 26, Open}, TileKill},
     {{0, 32, Closed}, {-26, 26, Open}, TilePushRightAlive}},
    {{SpanTop, {-32, -24, Open}, TileKill},
     {SpanTop, {24, 32, Open}, TileKill},
     {{-16, 0, Closed}, {-26, 26, Open}, TilePushLeft},
     {{0, 32, Closed}, {-26, 26, Open}, TileKillEnd}},
    {{SpanTop, {-28, -12, Closed}, TileKillEnd},
     {SpanTop, {16, 32, Closed}, TileBump},
     {{-16, -12, Open}, {-26, 26, Open}, TileKill},
     {{28, 32, Open}, {-26, 26, Open}, TileKill}},
    {{SpanTop, {-32, -16, Closed}, TileLand},
     {SpanTop, {12, 32, Closed}, TileKillEnd},
     {{-16, -12, Open}, {-26, 26, Open}, TileKill},
     {{28, 32, Open}, {-26, 26, Open}, TileKill}},
};

// Stages of a custom set, the fixed spikes by direction.
constexpr TileZone CustomSpikeZones[4][4] = {
    {{SpanTop, {-32, -28, Open}, TileKill},
     {SpanTop, {28, 32, Open}, TileKill},
     {{-16, 0, Closed}, {-30, 30, Open}, TileKillEnd},
     {{0, 32, Closed}, {-30, 30, Open}, TilePushRight}},
    {{SpanTop, {-32, -28, Open}, TileKill},
     {SpanTop, {28, 32, Open}, TileKill},
     {{-16, 0, Closed}, {-30, 30, Open}, TilePushLeft},
     {{0, 32, Closed}, {-30, 30, Open}, TileKillEnd}},
    {{SpanTop, {-28, -16, Closed}, TileKillEnd},
     {SpanTop, {16, 32, Closed}, TileBump},
     {{-16, 0, Open}, {-28, 28, Open}, TileKill},
     {{0, 32, Open}, {-28, 28, Open}, TileKill}},
    {{SpanTop, {-32, -16, Closed}, TileLand},
     {SpanTop, {16, 32, Closed}, TileKillEnd},
     {{-16, 0, Open}, {-28, 28, Open}, TileKill},
     {{0, 32, Open}, {-28, 28, Open}, TileKill}},
};

// ---- The balloon (its upper 32x32 square at bx, by) against spike tiles ----

enum BalloonAction : int {
    BalloonRest,      // y = T + 16, vy = 0
    BalloonBump,      // y = T + 80, vy = 0.5
    BalloonPushLeft,  // x = L - 24, vx = 0
    BalloonPushRight, // x = L + 39, vx = 0
    BalloonPop        // mode = BalloonBurst, balloon_timer = 0
};

constexpr Span BalloonSpanTop{-30, 30, Open};

constexpr TileZone BalloonSpikeZones[4][4] = {
    {{BalloonSpanTop, {-32, -28, Open}, BalloonRest},
     {BalloonSpanTop, {28, 32, Open}, BalloonBump},
     {{-32, -16, Closed}, {-30, 30, Open}, BalloonPop},
     {{16, 32, Closed}, {-30, 30, Open}, BalloonPushRight}},
    {{BalloonSpanTop, {-32, -28, Open}, BalloonRest},
     {BalloonSpanTop, {28, 32, Open}, BalloonBump},
     {{-32, -16, Closed}, {-30, 30, Open}, BalloonPushLeft},
     {{16, 32, Closed}, {-30, 30, Open}, BalloonPop}},
    {{BalloonSpanTop, {-28, -16, Closed}, BalloonPop},
     {BalloonSpanTop, {16, 32, Closed}, BalloonBump},
     {{-32, -16, Open}, {-30, 30, Open}, BalloonPushLeft},
     {{16, 32, Open}, {-30, 30, Open}, BalloonPushRight}},
    {{BalloonSpanTop, {-32, -16, Closed}, BalloonRest},
     {BalloonSpanTop, {16, 32, Closed}, BalloonPop},
     {{-32, -16, Open}, {-30, 30, Open}, BalloonPushLeft},
     {{16, 32, Open}, {-30, 30, Open}, BalloonPushRight}},
};

// The ordinary solid block: landing or head bump, then a side push.
void VelocityBlock(const GridView& g, int c, int r, int code) {
    PlayerRecord& p = Player;
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (p.vy > 0 && Between(p.x, L, -14, 30) && Within(p.y, T, -32, -16)) {
        p.y = T - 32;
        p.vy = 0;
        p.airborne = 0;
        if (code == Tile::Ice) p.on_ice = 1;
    } else if (p.vy < 0 && Between(p.x, L, -14, 30) && Within(p.y, T, 16, 32)) {
        if (Tile::IsQuestionBlock(code)) {
            QuestionBlockHit(g, c, r, code);
        } else if (code == Tile::BreakableBlock) {
            BreakBlockHit(g, c, r);
        } else {
            p.y = T + 32;
            p.vy = 0.5f;
            p.airborne = 1;
        }
    }
    if (p.vx > 0 && Between(p.x, L, -16, 0) && Between(p.y, T, -28, 28)) {
        p.x = L - 16;
        p.vx = 0;
    } else if (p.vx < 0 && Between(p.x, L, 16, 32) && Between(p.y, T, -28, 28)) {
        p.x = L + 32;
        p.vx = 0;
    }
}

// Lock and balloon blocks: the same geometry with no velocity tests, each test on its own.
void OverlapBlock(const GridView& g, int c, int r, int code) {
    PlayerRecord& p = Player;
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    const bool lock = Tile::Locks.Holds(code);
    if (Between(p.x, L, -14, 30) && Within(p.y, T, -32, -16)) {
        p.y = T - 32;
        p.vy = 0;
        p.airborne = 0;
        if (lock) LockEffect(g, c, r, code);
    }
    if (Between(p.x, L, -14, 30) && Within(p.y, T, 16, 32)) {
        if (lock) {
            p.y = T + 32;
            p.vy = 0.5f;
            p.airborne = 1;
            LockEffect(g, c, r, code);
        } else {
            BalloonBlockHit(g, c, r, code);
        }
    }
    if (Between(p.x, L, -16, 0) && Between(p.y, T, -30, 30)) {
        p.x = L - 16;
        p.vx = 0;
        if (lock) LockEffect(g, c, r, code);
    }
    if (Between(p.x, L, 0, 32) && Between(p.y, T, -30, 30)) {
        p.x = L + 32;
        p.vx = 0;
        if (lock) LockEffect(g, c, r, code);
    }
}

// Returns true when a kill ends the column.
bool SpikeTile(const GridView& g, int c, int r, int code) {
    PlayerRecord& p = Player;
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    const TileZone* zones = (g.custom ? CustomSpikeZones : BuiltInSpikeZones)[Tile::FixedSpikes.IndexOf(code)];
    for (int t = 0; t < 4; ++t) {
        const TileZone& z = zones[t];
        if (!InSpan(p.x, L, z.x) || !InSpan(p.y, T, z.y)) continue;
        switch (z.action) {
        case TileKill:
            DeathTrigger = 1;
            break;
        case TileKillEnd:
            DeathTrigger = 1;
            return true;
        case TileLand:
            p.y = T - 32;
            p.vy = 0;
            p.airborne = 0;
            break;
        case TileBump:
            p.y = T + 32;
            p.vy = 0.5f;
            p.airborne = 1;
            break;
        case TilePushLeft:
            p.x = L - 16;
            p.vx = 0;
            break;
        case TilePushRightAlive:
            if (DeathTrigger != 0) break;
            [[fallthrough]];
        case TilePushRight:
            p.x = L + 32;
            p.vx = 0;
            break;
        }
    }
    return false;
}

// Every handler of one cell of the girl's window, in the game's order; each
// tests the cell's code as it is at that moment. True when the column ends here.
bool PlayerCell(const GridView& g, int c, int r) {
    TileCode& cell = g.at(c, r);
    if (cell == Tile::Goal) GoalEffect(g, c, r);
    if (cell == Tile::Block || cell == Tile::Ice) VelocityBlock(g, c, r, cell);
    // A question block struck here becomes its used form, which the next turn of the loop meets too.
    for (int code = Tile::QuestionBlocksAndUsed.first; code <= Tile::QuestionBlocksAndUsed.last; ++code)
        if (cell == code) VelocityBlock(g, c, r, code);
    for (int code = Tile::FixedSpikes.first; code <= Tile::FixedSpikes.last; ++code)
        if (cell == code && SpikeTile(g, c, r, code)) return true;
    for (int code = Tile::Locks.first; code <= Tile::Locks.last; ++code)
        if (cell == code) OverlapBlock(g, c, r, code);
    if (Tile::Keys.Holds(cell)) KeyPickup(g, c, r, cell);
    if (Tile::Triggers.Holds(cell)) TrapTrigger(c, r, cell);
    if (Tile::Signs.Holds(cell)) SignEffect(c, r, cell);
    for (int code = Tile::BalloonBlocks.first; code <= Tile::BalloonBlocks.last; ++code)
        if (cell == code) OverlapBlock(g, c, r, code);
    if (Tile::BalloonItems.Holds(cell)) BalloonPickup(g, c, r, cell);
    if (cell == Tile::BreakableBlock) VelocityBlock(g, c, r, Tile::BreakableBlock);
    return false;
}

// The balloon against a solid tile: it comes to rest against it and carries her.
void BalloonBlock(int c, int r, float bx, float by) {
    PlayerRecord& p = Player;
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (p.vy > 0 && Between(bx, L, -30, 30) && Within(by, T, -32, -16)) {
        p.y = T + 16;
        p.vy = 0;
    } else if (p.vy < 0 && Between(bx, L, -30, 30) && Within(by, T, 16, 32)) {
        p.y = T + 80;
        p.vy = 0.5f;
    }
    if (p.vx > 0 && Between(bx, L, -32, -16) && Between(by, T, -28, 28)) {
        p.x = L - 24;
        p.vx = 0;
    } else if (p.vx < 0 && Between(bx, L, 16, 32) && Between(by, T, -28, 28)) {
        p.x = L + 39;
        p.vx = 0;
    }
}

void BalloonSpike(int c, int r, int code, float bx, float by) {
    PlayerRecord& p = Player;
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    for (const TileZone& z : BalloonSpikeZones[Tile::FixedSpikes.IndexOf(code)]) {
        if (!InSpan(bx, L, z.x) || !InSpan(by, T, z.y)) continue;
        switch (z.action) {
        case BalloonRest:
            p.y = T + 16;
            p.vy = 0;
            break;
        case BalloonBump:
            p.y = T + 80;
            p.vy = 0.5f;
            break;
        case BalloonPushLeft:
            p.x = L - 24;
            p.vx = 0;
            break;
        case BalloonPushRight:
            p.x = L + 39;
            p.vx = 0;
            break;
        case BalloonPop:
            p.mode = PlayerMode::BalloonBurst;
            p.balloon_timer = 0;
            break;
        }
    }
}

// The window of cells around a point: columns from max(col, 0) to col + 1 and
// rows likewise, the first of each examined even when col + 1 lies below it.
struct Window {
    int first_col, last_col, first_row, last_row;
};
Window WindowAt(float x, float y) {
    const int col = Trunc(x / 32.0f), row = Trunc(y / 32.0f);
    Window w;
    w.first_col = col < 0 ? 0 : col;
    w.last_col = col + 1 > w.first_col ? col + 1 : w.first_col;
    w.first_row = row < 0 ? 0 : row;
    w.last_row = row + 1 > w.first_row ? row + 1 : w.first_row;
    return w;
}

} // namespace

void CollideTiles() {
    GridView g;
    if (!CurrentGrid(g)) return;
    SignNumber = 0;
    LockFlag = 0;

    const Window w = WindowAt(Player.x, Player.y);
    for (int c = w.first_col; c <= w.last_col && c < g.columns; ++c) {
        for (int r = w.first_row; r <= w.last_row && r < g.rows; ++r) {
            if (PlayerCell(g, c, r)) break;
        }
    }

    if (Player.mode != PlayerMode::Balloon) return;
    const float bx = Player.balloon_x, by = Player.balloon_y;
    const Window b = WindowAt(bx, by);
    for (int c = b.first_col; c <= b.last_col && c < g.columns; ++c) {
        for (int r = b.first_row; r <= b.last_row && r < g.rows; ++r) {
            const TileCode code = g.at(c, r);
            if (TileInfo(code).solid_for_girl)
                BalloonBlock(c, r, bx, by);
            else if (TileInfo(code).collision == TileCollision::Spike)
                BalloonSpike(c, r, code, bx, by);
        }
    }
}
