// The solver's guide: frames still needed from each cell to a goal flag, on a
// graph of the cells that knows a girl on foot rises only after standing on
// something, and that a balloon lets her rise anywhere open.
#include <algorithm>
#include <cmath>
#include <queue>

#include "core/tile_catalogue.h"
#include "solver/solver_internal.h"

namespace solver_detail {

namespace {

// Frames a column and a row take at best: 2 px per frame across, 4.3 up or
// down on foot, 1.4 up or down with a balloon.
constexpr float ColumnFrames = 16.0f;
constexpr float RowFrames = 32.0f / 4.3f;
constexpr float BalloonRowFrames = 32.0f / 1.4f;

// What a jump has left: rows it may still rise (a step up, straight or
// across, takes one) and one step straight across; standing on something
// gives them back, falling takes the rise. A jump thus reaches two rows up
// and two or three columns across, or five columns down the far side.
constexpr int MaxRise = 2;
constexpr int AirLevels = (MaxRise + 1) * 2;
constexpr int Airborne(int rise, int drift) { return rise * 2 + drift; }
constexpr int Standing = Airborne(MaxRise, 1);

constexpr float Unreachable = 1e9f;

// Solid whatever she does (blocks, question blocks used or not, spike tiles,
// balloon blocks, ice): the guide never passes them. Breakable blocks and
// locks may open, so they are passed.
bool Closed(TileCode code) {
    return code == Tile::Block || Tile::QuestionBlocksAndUsed.Holds(code) || Tile::FixedSpikes.Holds(code) ||
           Tile::BalloonBlocks.Holds(code) || code == Tile::Ice;
}

// What she can stand on.
bool Footing(TileCode code) {
    return code == Tile::Block || Tile::QuestionBlocksAndUsed.Holds(code) ||
           code == Tile::FixedSpike(SpikeDirection::Down) || Tile::Locks.Holds(code) ||
           Tile::BalloonBlocks.Holds(code) || code == Tile::BreakableBlock || code == Tile::Ice;
}

bool BalloonItem(TileCode code) { return Tile::BalloonItems.Holds(code); }
bool BalloonBlock(TileCode code) { return Tile::BalloonBlocks.Holds(code); }

struct Edge {
    int to, from;
    float frames;
};

// Shortest frames to a seeded state over edges walked backward.
void Settle(std::vector<float>& cost, std::vector<Edge>& edges) {
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.to < b.to; });
    std::vector<int> first(cost.size() + 1, 0);
    for (const Edge& e : edges) ++first[static_cast<size_t>(e.to) + 1];
    for (size_t k = 1; k < first.size(); ++k) first[k] += first[k - 1];
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (size_t s = 0; s < cost.size(); ++s)
        if (cost[s] < Unreachable) open.push({cost[s], static_cast<int>(s)});
    while (!open.empty()) {
        const auto [c, s] = open.top();
        open.pop();
        if (c > cost[static_cast<size_t>(s)]) continue;
        for (int k = first[static_cast<size_t>(s)]; k < first[static_cast<size_t>(s) + 1]; ++k) {
            const Edge& e = edges[static_cast<size_t>(k)];
            const float through = c + e.frames;
            if (through < cost[static_cast<size_t>(e.from)]) {
                cost[static_cast<size_t>(e.from)] = through;
                open.push({through, e.from});
            }
        }
    }
}

} // namespace

namespace {

bool KeyItem(TileCode code) { return Tile::Keys.Holds(code); }
bool Lock(TileCode code) { return Tile::Locks.Holds(code); }

// Cells whose change alters the guide: balloon blocks and the cell above
// them, balloon items, keys and locks.
bool Watched(TileCode code) { return BalloonBlock(code) || BalloonItem(code) || KeyItem(code) || Lock(code); }

uint64_t Signature(const GuideBook& book, const TileCode* grid, int held) {
    uint64_t h = 0x9e3779b97f4a7c15ull ^ static_cast<uint64_t>(held);
    for (int cell : book.watched) {
        h ^= grid[cell] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    return h;
}

const Guide& GuideFor(GuideBook& book, const std::vector<TileCode>& grid, int held);

// The guide of one variant of the stage: `grid` as it is now, `held` the keys
// she carries (bit k for key k + 1); locks she has no key for are closed.
void BuildGuide(GuideBook& book, Guide& guide, const std::vector<TileCode>& grid, int held) {
    const int columns = book.columns, rows = book.rows;
    guide.columns = columns;
    guide.rows = rows;
    guide.goal_cells = book.goal_cells;
    const int cells = columns * StageMapRowsPerColumn;
    auto inside = [&](int c, int r) { return c >= 0 && c < columns && r >= 0 && r < rows; };
    auto at = [&](int c, int r) { return grid[static_cast<size_t>(c * StageMapRowsPerColumn + r)]; };
    auto open_cell = [&](int c, int r) {
        if (!inside(c, r)) return false;
        const TileCode code = at(c, r);
        return !Closed(code) && !(Lock(code) && !(held & (1 << Tile::Locks.IndexOf(code))));
    };

    // With a balloon: any open neighbour.
    guide.in_balloon.assign(static_cast<size_t>(cells), Unreachable);
    std::vector<Edge> edges;
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            if (!open_cell(c, r)) continue;
            for (int dc = -1; dc <= 1; ++dc)
                for (int dr = -1; dr <= 1; ++dr) {
                    if ((dc || dr) && open_cell(c + dc, r + dr))
                        edges.push_back({(c + dc) * StageMapRowsPerColumn + r + dr, c * StageMapRowsPerColumn + r,
                                         std::max(dc ? ColumnFrames : 0.0f, dr ? BalloonRowFrames : 0.0f)});
                }
        }
    for (int g : guide.goal_cells) guide.in_balloon[static_cast<size_t>(g)] = 0;
    Settle(guide.in_balloon, edges);

    // On foot: states (cell, air steps left).
    guide.on_foot.assign(static_cast<size_t>(cells) * AirLevels, Unreachable);
    edges.clear();
    auto state = [&](int c, int r, int air) { return (c * StageMapRowsPerColumn + r) * AirLevels + air; };
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            if (!open_cell(c, r)) continue;
            const bool standing = inside(c, r + 1) && Footing(at(c, r + 1));
            for (int air = 0; air < AirLevels; ++air) {
                const int now = standing ? Standing : air;
                const int rise = now / 2, drift = now % 2;
                auto add = [&](int dc, int dr, int after, float frames) {
                    if (after >= 0 && open_cell(c + dc, r + dr))
                        edges.push_back({state(c + dc, r + dr, after), state(c, r, air), frames});
                };
                if (drift) {
                    add(-1, 0, Airborne(rise, 0), ColumnFrames);
                    add(1, 0, Airborne(rise, 0), ColumnFrames);
                }
                if (rise) {
                    add(0, -1, Airborne(rise - 1, drift), RowFrames);
                    add(-1, -1, Airborne(rise - 1, drift), ColumnFrames);
                    add(1, -1, Airborne(rise - 1, drift), ColumnFrames);
                }
                add(0, 1, Airborne(0, drift), RowFrames);
                add(-1, 1, Airborne(0, drift), ColumnFrames);
                add(1, 1, Airborne(0, drift), ColumnFrames);
            }
        }
    std::vector<std::pair<int, float>> seeds; // (cell, frames)
    for (int g : guide.goal_cells) seeds.push_back({g, 0.0f});
    auto flying = [&](int c, int r) { return guide.in_balloon[static_cast<size_t>(c * StageMapRowsPerColumn + r)]; };
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const TileCode code = at(c, r);
            const int cell = c * StageMapRowsPerColumn + r;
            if (BalloonItem(code)) seeds.push_back({cell, flying(c, r)});
            // A block not yet struck: from below it, then up to the item.
            if (BalloonBlock(code) && r >= 1 && r + 1 < rows) seeds.push_back({cell + 1, flying(c, r - 1) + 64.0f});
            if (KeyItem(code) && !(held & (1 << Tile::Keys.IndexOf(code)))) {
                std::vector<TileCode> taken = grid;
                taken[static_cast<size_t>(cell)] = Tile::Empty;
                const Guide& after = GuideFor(book, taken, held | (1 << Tile::Keys.IndexOf(code)));
                seeds.push_back({cell, after.on_foot[static_cast<size_t>(cell) * AirLevels + Standing]});
            }
        }
    // Flags, items and keys are taken up to 28 pixels below their cell, so
    // from the cell under them too.
    for (const auto& [cell, frames] : seeds) {
        for (int below = 0; below <= 1; ++below) {
            const int c = cell / StageMapRowsPerColumn, r = cell % StageMapRowsPerColumn + below;
            if (frames >= Unreachable || !open_cell(c, r)) continue;
            for (int air = 0; air < AirLevels; ++air) {
                float& cost = guide.on_foot[static_cast<size_t>(state(c, r, air))];
                cost = std::min(cost, frames + 8.0f * static_cast<float>(below));
            }
        }
    }
    Settle(guide.on_foot, edges);
}

const Guide& GuideFor(GuideBook& book, const std::vector<TileCode>& grid, int held) {
    const uint64_t signature = Signature(book, grid.data(), held);
    auto found = book.guides.find(signature);
    if (found != book.guides.end()) return *found->second;
    // Past this many variants the stage as loaded guides every state.
    if (book.guides.size() >= GuideBook::MaxVariants && book.first) return *book.first;
    auto guide = std::make_unique<Guide>();
    Guide& made = *guide;
    book.guides.emplace(signature, std::move(guide));
    BuildGuide(book, made, grid, held);
    return made;
}

int HeldKeys() {
    int held = 0;
    for (int k = 0; k < 3; ++k)
        if (Player.keys[k] >= 1) held |= 1 << k;
    return held;
}

} // namespace

void OpenGuideBook(GuideBook& book, const TileCode* grid, int columns, int rows) {
    book.columns = columns;
    book.rows = rows;
    book.goal_cells.clear();
    book.watched.clear();
    book.guides.clear();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) {
            const int cell = c * StageMapRowsPerColumn + r;
            if (grid[cell] == Tile::Goal) book.goal_cells.push_back(cell);
            if (Watched(grid[cell]) || (r + 1 < rows && BalloonBlock(grid[cell + 1]))) book.watched.push_back(cell);
        }
    book.first = nullptr;
    if (book.goal_cells.empty()) return;
    book.scratch.assign(grid, grid + columns * StageMapRowsPerColumn);
    book.first = &GuideFor(book, book.scratch, HeldKeys());
}

const Guide& GuideForNow(GuideBook& book, const TileCode* grid) {
    const int held = HeldKeys();
    const uint64_t signature = Signature(book, grid, held);
    auto found = book.guides.find(signature);
    if (found != book.guides.end()) return *found->second;
    book.scratch.assign(grid, grid + book.columns * StageMapRowsPerColumn);
    return GuideFor(book, book.scratch, held);
}

namespace {

// Where the goal zone of a flag cell lies: x in (L, L + 16), y in (T - 28, T + 28).
void GoalGap(int cell, float x, float y, float& dx, float& dy) {
    const float left = 32.0f * static_cast<float>(cell / StageMapRowsPerColumn);
    const float top = 32.0f * static_cast<float>(cell % StageMapRowsPerColumn);
    dx = std::max({0.0f, left + 1 - x, x - (left + 15)});
    dy = std::max({0.0f, top - 27 - y, y - (top + 27)});
}

// What her jump has left now.
int AirLeft() {
    if (Player.airborne == 0) return Standing;
    if (Player.vy >= 0) return Airborne(0, 1);
    const float rise = Player.vy * Player.vy / (2 * 0.125f);
    return Airborne(std::min(MaxRise, static_cast<int>(std::ceil(rise / 32.0f))), 1);
}

} // namespace

Estimate EstimateToGoal(const Guide& guide) {
    Estimate e;
    e.distance = Unreachable;
    float straight = Unreachable;
    for (int g : guide.goal_cells) {
        float dx = 0, dy = 0;
        GoalGap(g, Player.x, Player.y, dx, dy);
        e.distance = std::min(e.distance, std::sqrt(dx * dx + dy * dy));
        straight = std::min(straight, std::max(dx / 2.0f, dy / 4.3f));
    }

    const float cx = Player.x + 8, cy = Player.y + 16; // her centre
    const int c = std::clamp(static_cast<int>(std::floor(cx / 32)), 0, std::max(0, guide.columns - 1));
    const int r = std::clamp(static_cast<int>(std::floor(cy / 32)), 0, std::max(0, guide.rows - 1));
    const bool balloon = Player.mode == PlayerMode::Balloon;
    const int air = AirLeft();
    auto cost_at = [&](int col, int row) {
        if (col < 0 || col >= guide.columns || row < 0 || row >= guide.rows) return Unreachable;
        const size_t cell = static_cast<size_t>(col * StageMapRowsPerColumn + row);
        return balloon ? guide.in_balloon[cell] : guide.on_foot[cell * AirLevels + static_cast<size_t>(air)];
    };
    float here = cost_at(c, r);
    if (here >= Unreachable) {
        // Off the graph (a dead end as far as the guide knows): tried last.
        const float flying = guide.in_balloon[static_cast<size_t>(c * StageMapRowsPerColumn + r)];
        e.frames = (flying < Unreachable ? flying : straight) + 3000.0f;
        return e;
    }
    // Within the cell, the way toward its best neighbour already made.
    const float fx = cx / 32 - static_cast<float>(c), fy = cy / 32 - static_cast<float>(r);
    const float toward[4] = {1 - fx, fx, 1 - fy, fy}; // left, right, up, down
    const int dc[4] = {-1, 1, 0, 0}, dr[4] = {0, 0, -1, 1};
    float best = here, made = 0;
    for (int k = 0; k < 4; ++k) {
        const float there = cost_at(c + dc[k], r + dr[k]);
        if (there < best) {
            best = there;
            made = std::clamp(toward[k], 0.0f, 1.0f);
        }
    }
    here -= made * (here - best) * 0.5f;
    e.frames = std::max(here, straight);
    return e;
}

} // namespace solver_detail
