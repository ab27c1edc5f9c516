// The stage solver's search: macro-actions (a key combination held for a few
// frames) expanded best-first toward the goal flag with the game's own play
// step, visited states merged, runs that die dropped.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <queue>
#include <unordered_set>
#include <vector>

#include "play/play.h"
#include "solve.h"

namespace {

// ---- One play frame ----

// StepPlayer, CollideTiles and UpdateTraps with the keys given; the overlays
// only draw, except for the death and the clear, which end a run here.
int StepSearchFrame(uint8_t keys) {
    PlayInput.driven = 1;
    PlayInput.left = (keys & SolveLeft) ? 1 : 0;
    PlayInput.right = (keys & SolveRight) ? 1 : 0;
    PlayInput.jump = (keys & SolveJump) ? 1 : 0;
    StepPlayer();
    CollideTiles();
    UpdateTraps();
    if (DeathTrigger != 0) return -1;
    if (ClearState != 0) return 1;
    return 0;
}

int TrapCountInUse() { return std::clamp(TrapTable.count, 0, TrapCapacity); }

// ---- Compact states ----
// What the play step reads and writes, apart from the debris (which only
// flies about): the girl, the view, the death and clear flags, the checkpoint,
// the used part of the trap table and the cells that differ from the stage as
// it was loaded.

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}
template <typename T>
void PutArray(std::vector<uint8_t>& out, const T* values, int n) {
    const auto* p = reinterpret_cast<const uint8_t*>(values);
    out.insert(out.end(), p, p + sizeof(T) * static_cast<size_t>(n));
}
template <typename T>
void Take(const uint8_t*& in, T& value) {
    std::memcpy(&value, in, sizeof(T));
    in += sizeof(T);
}
template <typename T>
void TakeArray(const uint8_t*& in, T* values, int n) {
    std::memcpy(values, in, sizeof(T) * static_cast<size_t>(n));
    in += sizeof(T) * static_cast<size_t>(n);
}

struct SearchStage {
    std::unique_ptr<PlaySnapshot> start; // the play state at the first play frame
    TileCode* grid = nullptr;
    int cells = 0;
    int columns = 0, rows = 0;
    std::vector<int> goal_cells;  // indexes c * 45 + r of the goal flags
    std::vector<float> cell_cost; // lower bound in frames from a cell to a goal flag
};

template <typename F>
void ForEachTrapArray(F&& f) {
    TrapTableRecord& t = TrapTable;
    f(t.state);
    f(t.kind);
    f(t.direction);
    f(t.x);
    f(t.y);
    f(t.step_x);
    f(t.step_y);
    f(t.mover_x);
    f(t.mover_y);
    f(t.cell_col);
    f(t.cell_row);
}

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the trap arrays are encoded as 4-byte values");

// Where the changed cells begin in an encoded state with n traps (11 arrays).
size_t GridTailOffset(int n) {
    return sizeof(PlayerRecord) + sizeof(int) + sizeof(PointI) + 4 * sizeof(int) + sizeof(CheckpointRecord) +
           2 * sizeof(int) + static_cast<size_t>(n) * 11 * 4;
}

void EncodeState(const SearchStage& stage, std::vector<uint8_t>& out) {
    out.clear();
    Put(out, Player);
    Put(out, RoomScroll);
    Put(out, ScreenOrigin);
    Put(out, ClearState);
    Put(out, DeathTrigger);
    Put(out, KillerKind);
    Put(out, DeathState);
    Put(out, Checkpoint);
    Put(out, LockFlag);
    Put(out, SignNumber);
    const int n = TrapCountInUse();
    ForEachTrapArray([&](auto& array) { PutArray(out, array, n); });
    const size_t count_at = out.size();
    uint16_t changed = 0;
    Put(out, changed);
    const TileCode* pristine = stage.start->grid;
    if (std::memcmp(stage.grid, pristine, static_cast<size_t>(stage.cells)) != 0) {
        for (int k = 0; k < stage.cells; ++k) {
            if (stage.grid[k] == pristine[k]) continue;
            Put(out, static_cast<uint16_t>(k));
            Put(out, stage.grid[k]);
            ++changed;
        }
        std::memcpy(out.data() + count_at, &changed, sizeof changed);
    }
}

void DecodeState(const SearchStage& stage, const std::vector<uint8_t>& in_bytes) {
    const uint8_t* in = in_bytes.data();
    Take(in, Player);
    Take(in, RoomScroll);
    Take(in, ScreenOrigin);
    Take(in, ClearState);
    Take(in, DeathTrigger);
    Take(in, KillerKind);
    Take(in, DeathState);
    Take(in, Checkpoint);
    Take(in, LockFlag);
    Take(in, SignNumber);
    const int n = TrapCountInUse();
    ForEachTrapArray([&](auto& array) { TakeArray(in, array, n); });
    uint16_t changed = 0;
    Take(in, changed);
    std::memcpy(stage.grid, stage.start->grid, static_cast<size_t>(stage.cells));
    for (int k = 0; k < changed; ++k) {
        uint16_t index = 0;
        TileCode code = 0;
        Take(in, index);
        Take(in, code);
        stage.grid[index] = code;
    }
}

// ---- Merging states ----
// Two states that agree on these rounded values are taken as the same place
// in the search: positions to 2 pixels, speeds to 1/8 pixel per frame, the
// balloon's count to half-seconds, the traps to 4 pixels.

struct StateHasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(long long v) {
        h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
};

long long Quantize(float v, float step) { return static_cast<long long>(std::floor(v / step)); }

uint64_t StateKey(const std::vector<uint8_t>& encoded) {
    StateHasher k;
    k.Add(Quantize(Player.x, 2));
    k.Add(Quantize(Player.y, 2));
    k.Add(std::lround(Player.vx * 8));
    k.Add(std::lround(Player.vy * 8));
    k.Add(Player.mode);
    k.Add(Player.mode == Normal ? 0 : Player.balloon_timer / 30);
    k.Add(Player.airborne);
    k.Add(Player.jump_held);
    k.Add(Player.on_ice);
    for (int key : Player.keys) k.Add(key);
    k.Add(RoomScroll);
    k.Add(ScreenOrigin.x);
    k.Add(ScreenOrigin.y);
    const int n = TrapCountInUse();
    for (int t = 0; t < n; ++t) {
        k.Add(TrapTable.state[t]);
        k.Add(Quantize(TrapTable.x[t], 4));
        k.Add(Quantize(TrapTable.y[t], 4));
        k.Add(std::lround(TrapTable.step_x[t]));
        k.Add(std::lround(TrapTable.step_y[t]));
        k.Add(TrapTable.mover_x[t] >> 2);
        k.Add(TrapTable.mover_y[t] >> 2);
        k.Add(TrapTable.direction[t]);
    }
    // The changed cells close the encoded state.
    StateHasher g;
    for (size_t b = GridTailOffset(n); b < encoded.size(); ++b) g.Add(encoded[b]);
    k.Add(static_cast<long long>(g.h));
    return k.h;
}

// ---- Distances to the goal ----

// Where the goal zone of a flag cell lies: x in (L, L + 16), y in (T - 28, T + 28).
void GoalGap(int cell, float x, float y, float& dx, float& dy) {
    const float left = 32.0f * static_cast<float>(cell / StageMapRowsPerColumn);
    const float top = 32.0f * static_cast<float>(cell % StageMapRowsPerColumn);
    dx = std::max({0.0f, left + 1 - x, x - (left + 15)});
    dy = std::max({0.0f, top - 27 - y, y - (top + 27)});
}

// Solid for the girl whatever she does: plain blocks, used question blocks,
// ice and the spike tiles. Question blocks, locks, breakable and balloon blocks
// may go away or are no obstacle to a lower bound.
bool CellBlocks(TileCode code) {
    return code == 3 || (code >= 5 && code <= 15 && code % 2 == 1) || (code >= 16 && code <= 19) || code == 191;
}

// Frames at least needed from each cell to a goal cell, moving one cell at a
// time: 16 frames a column (top speed 2 pixels per frame), 7.4 a row (4.3).
void ComputeCellCosts(SearchStage& stage) {
    const int cells = stage.columns * StageMapRowsPerColumn;
    stage.cell_cost.assign(static_cast<size_t>(cells), 1e9f);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
    for (int g : stage.goal_cells) {
        stage.cell_cost[static_cast<size_t>(g)] = 0;
        open.push({0.0f, g});
    }
    const float column_cost = 16.0f, row_cost = 32.0f / 4.3f;
    while (!open.empty()) {
        const auto [cost, cell] = open.top();
        open.pop();
        if (cost > stage.cell_cost[static_cast<size_t>(cell)]) continue;
        const int c = cell / StageMapRowsPerColumn, r = cell % StageMapRowsPerColumn;
        for (int dc = -1; dc <= 1; ++dc)
            for (int dr = -1; dr <= 1; ++dr) {
                if (!dc && !dr) continue;
                const int nc = c + dc, nr = r + dr;
                if (nc < 0 || nc >= stage.columns || nr < 0 || nr >= stage.rows) continue;
                const int next = nc * StageMapRowsPerColumn + nr;
                if (CellBlocks(stage.grid[next])) continue;
                const float step = dc ? column_cost : row_cost;
                if (cost + step < stage.cell_cost[static_cast<size_t>(next)]) {
                    stage.cell_cost[static_cast<size_t>(next)] = cost + step;
                    open.push({cost + step, next});
                }
            }
    }
}

struct Estimate {
    float frames = 0;   // lower bound of the frames still needed
    float distance = 0; // pixels to the nearest goal zone
};

Estimate EstimateToGoal(const SearchStage& stage) {
    Estimate e;
    e.frames = 1e9f;
    e.distance = 1e9f;
    for (int g : stage.goal_cells) {
        float dx = 0, dy = 0;
        GoalGap(g, Player.x, Player.y, dx, dy);
        e.distance = std::min(e.distance, std::sqrt(dx * dx + dy * dy));
        e.frames = std::min(e.frames, std::max(dx / 2.0f, dy / 4.3f));
    }
    const int c = static_cast<int>(Player.x + 8) / 32, r = static_cast<int>(Player.y + 16) / 32;
    if (Player.x + 8 >= 0 && Player.y + 16 >= 0 && c < stage.columns && r < stage.rows) {
        const float cost = stage.cell_cost[static_cast<size_t>(c * StageMapRowsPerColumn + r)];
        if (cost < 1e8f) e.frames = std::max(e.frames, cost - 16.0f);
    }
    return e;
}

// ---- The search ----

// The moves tried from every state: walk left, walk right or stand, each with
// or without a fresh press of Z in its first frame, held for MacroFrames.
constexpr uint8_t Moves[] = {SolveRight, SolveRight | SolveJump, SolveLeft, SolveLeft | SolveJump, 0, SolveJump};
constexpr int MacroFrames = 4;
// A room change freezes play while the view slides: at most 80 frames.
constexpr int MaxSlideFrames = 100;
// The weight of the estimate against the frames spent (greedier above 1).
constexpr float EstimateWeight = 4.0f;

// Every state met keeps only this much (its path is rebuilt from the parents);
// the compact state itself lives in the open list until it is expanded.
struct Node {
    int parent = -1;
    int frames_to = 0;   // frames from the start
    uint16_t frames = 0; // frames of the move that led here (with any room slide)
    uint8_t keys = 0;    // the move
};

struct OpenEntry {
    float priority = 0;
    long long order = 0;
    int node = 0;
    std::vector<uint8_t> state;
};
// The heap's order: lowest priority first, then the earliest met (so the
// search does the same whatever the machine's speed).
bool ExpandLater(const OpenEntry& a, const OpenEntry& b) {
    return a.priority != b.priority ? a.priority > b.priority : a.order > b.order;
}

// The frame keys of a move: Z only in its first frame (a jump needs a fresh press).
uint8_t MoveKeysAt(uint8_t move, int frame) { return frame == 0 ? move : static_cast<uint8_t>(move & ~SolveJump); }

bool LeftTheStage(const SearchStage& stage) {
    return Player.y > 32.0f * static_cast<float>(stage.rows) + 64 || Player.x < -96 ||
           Player.x > 32.0f * static_cast<float>(stage.columns) + 96;
}

} // namespace

int PlayFrameKeys(const std::vector<uint8_t>& frames, int& traps_triggered) {
    PlayDrawing.off = 1;
    const int n = TrapCountInUse();
    std::vector<int> armed(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) armed[static_cast<size_t>(t)] = TrapTable.state[t] == Armed;
    int result = 0;
    for (uint8_t keys : frames) {
        result = StepSearchFrame(keys);
        if (result != 0) break;
    }
    traps_triggered = 0;
    for (int t = 0; t < n; ++t)
        if (armed[static_cast<size_t>(t)] && TrapTable.state[t] != Armed) ++traps_triggered;
    return result;
}

SolveOutcome SearchForClear(const SolveLimits& limits) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };

    SolveOutcome outcome;
    PlayDrawing.off = 1;
    SearchStage stage;
    stage.start = std::make_unique<PlaySnapshot>();
    TakePlaySnapshot(*stage.start);
    stage.grid = PlayGrid();
    stage.columns = PlayGridColumns();
    stage.rows = PlayGridRows();
    if (!stage.grid || stage.columns <= 0) return outcome;
    stage.cells = stage.columns * StageMapRowsPerColumn;
    for (int k = 0; k < stage.cells; ++k)
        if (stage.grid[k] == 2 && k % StageMapRowsPerColumn < stage.rows) stage.goal_cells.push_back(k);
    if (stage.goal_cells.empty()) return outcome;
    ComputeCellCosts(stage);

    std::vector<Node> nodes;
    std::unordered_set<uint64_t> seen;
    std::vector<OpenEntry> open;
    long long order = 0;
    size_t waiting_bytes = 0;
    auto push = [&](float priority, int node, const std::vector<uint8_t>& state) {
        open.push_back(OpenEntry{priority, order++, node, state});
        std::push_heap(open.begin(), open.end(), ExpandLater);
        waiting_bytes += state.size();
    };

    std::vector<uint8_t> scratch;
    EncodeState(stage, scratch);
    seen.insert(StateKey(scratch));
    nodes.push_back(Node{});
    {
        const Estimate e = EstimateToGoal(stage);
        outcome.best_distance = e.distance;
        outcome.best_x = Player.x;
        outcome.best_y = Player.y;
        push(EstimateWeight * e.frames, 0, scratch);
    }

    int found_node = -1;
    std::vector<uint8_t> parent_state;
    while (!open.empty() && found_node < 0) {
        if ((outcome.states_explored & 63) == 0 && elapsed() > limits.seconds) break;
        if (nodes.size() >= limits.max_states) {
            outcome.frontier_full = true;
            break;
        }
        std::pop_heap(open.begin(), open.end(), ExpandLater);
        const int parent = open.back().node;
        parent_state.swap(open.back().state);
        open.pop_back();
        waiting_bytes -= parent_state.size();
        ++outcome.states_explored;

        DecodeState(stage, parent_state);
        const bool can_jump = Player.airborne == 0 && Player.on_ice == 0;
        for (uint8_t move : Moves) {
            if ((move & SolveJump) && !can_jump) continue;
            DecodeState(stage, parent_state);
            int result = 0, frames = 0;
            for (; frames < MacroFrames && result == 0; ++frames) result = StepSearchFrame(MoveKeysAt(move, frames));
            for (int slide = 0; result == 0 && RoomScroll != ScrollNone && slide < MaxSlideFrames; ++slide, ++frames)
                result = StepSearchFrame(MoveKeysAt(move, frames));
            outcome.frames_simulated += frames;
            if (result < 0 || LeftTheStage(stage)) continue;

            const Estimate e = EstimateToGoal(stage);
            if (e.distance < outcome.best_distance || result > 0) {
                outcome.best_distance = result > 0 ? 0 : e.distance;
                outcome.best_x = Player.x;
                outcome.best_y = Player.y;
            }
            EncodeState(stage, scratch);
            if (result == 0 && !seen.insert(StateKey(scratch)).second) continue;
            const int id = static_cast<int>(nodes.size());
            const int frames_to = nodes[static_cast<size_t>(parent)].frames_to + frames;
            nodes.push_back(Node{parent, frames_to, static_cast<uint16_t>(frames), move});
            ++outcome.states_stored;
            if (result > 0) {
                found_node = id;
                break;
            }
            if (waiting_bytes + scratch.size() > limits.frontier_bytes) {
                outcome.frontier_full = true;
                continue;
            }
            push(static_cast<float>(frames_to) + EstimateWeight * e.frames, id, scratch);
        }
    }
    outcome.seconds = elapsed();
    outcome.exhausted = found_node < 0 && open.empty() && !outcome.frontier_full;

    if (found_node >= 0) {
        std::vector<int> path;
        for (int n = found_node; n > 0; n = nodes[static_cast<size_t>(n)].parent) path.push_back(n);
        std::reverse(path.begin(), path.end());
        for (int n : path) {
            const Node& node = nodes[static_cast<size_t>(n)];
            for (int f = 0; f < node.frames; ++f) outcome.frames.push_back(MoveKeysAt(node.keys, f));
        }
        RestorePlaySnapshot(*stage.start);
        outcome.found = PlayFrameKeys(outcome.frames, outcome.traps_triggered) > 0;
    }
    RestorePlaySnapshot(*stage.start);
    return outcome;
}
