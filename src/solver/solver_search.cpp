// The solver's search: moves (a key combination held for a few frames)
// expanded best-first toward the goal flag with the game's own play step,
// states alike merged, runs that die dropped.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <queue>

#include "play/play.h"
#include "solver/solver_internal.h"

using namespace solver_detail;

namespace {

// ---- Moves ----
// Walk left, walk right or stand, each with or without a fresh press of Z in
// its first frame, held for 4 frames.
struct Move {
    uint8_t keys;
    uint8_t frames;
};
constexpr Move Moves[] = {
    {SolveRight, 4}, {SolveRight | SolveJump, 4}, {SolveLeft, 4}, {SolveLeft | SolveJump, 4}, {0, 4}, {SolveJump, 4},
};
// A room change freezes play while the view slides: at most 80 frames.
constexpr int MaxSlideFrames = 100;
// The weight of the guide's estimate against the frames spent (greedier above 1).
constexpr float EstimateWeight = 3.0f;
// Frames added to a state's priority for every state met before in its place.
constexpr float CrowdWeight = 1.0f;

// The frame keys of a move: Z only in its first frame (a jump needs a fresh press).
uint8_t MoveKeysAt(uint8_t keys, int frame) { return frame == 0 ? keys : static_cast<uint8_t>(keys & ~SolveJump); }

// ---- Memory of the search ----

// Every state met keeps only this much; its path is rebuilt from the parents.
struct Node {
    int parent = -1;
    int cost_to = 0;     // frames from the start, room slides left out
    uint16_t frames = 0; // frames of the move that led here (with any room slide)
    uint8_t keys = 0;    // the move's keys
    uint32_t state_size = 0;
    size_t state_at = 0; // where its compact state lies in the store
};

// Compact states one after another in blocks that never move.
class StateStore {
public:
    size_t Add(const std::vector<uint8_t>& state) {
        if (blocks_.empty() || used_ + state.size() > BlockBytes) {
            blocks_.emplace_back(new uint8_t[std::max(BlockBytes, state.size())]);
            used_ = 0;
        }
        std::memcpy(blocks_.back().get() + used_, state.data(), state.size());
        const size_t at = (blocks_.size() - 1) * BlockBytes + used_;
        used_ += state.size();
        return at;
    }
    const uint8_t* At(size_t at) const { return blocks_[at / BlockBytes].get() + at % BlockBytes; }
    size_t Bytes() const { return blocks_.size() * BlockBytes; }

private:
    static constexpr size_t BlockBytes = size_t{16} << 20;
    std::vector<std::unique_ptr<uint8_t[]>> blocks_;
    size_t used_ = 0;
};

// A set of state keys with a number for each (open addressing; key 0 stands
// for 1): the longest balloon a state was met with, or how often a place was.
class KeyTable {
public:
    // True when the state is new, or carries the balloon clearly longer than before.
    bool Insert(uint64_t key, int balloon) {
        if (key == 0) key = 1;
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        size_t slot = Slot(key);
        if (keys_[slot] == key) {
            if (balloon <= values_[slot] + 15) return false;
            values_[slot] = balloon;
            return true;
        }
        keys_[slot] = key;
        values_[slot] = balloon;
        ++count_;
        return true;
    }
    // How often the key was counted before; counts it once more.
    int Count(uint64_t key) {
        if (key == 0) key = 1;
        if ((count_ + 1) * 2 > keys_.size()) Grow();
        const size_t slot = Slot(key);
        if (keys_[slot] != key) {
            keys_[slot] = key;
            values_[slot] = 0;
            ++count_;
        }
        return values_[slot]++;
    }
    size_t Bytes() const { return keys_.size() * (sizeof(uint64_t) + sizeof(int)); }

private:
    size_t Slot(uint64_t key) const {
        const size_t mask = keys_.size() - 1;
        size_t slot = static_cast<size_t>(key * 0x9e3779b97f4a7c15ull >> 20) & mask;
        while (keys_[slot] != 0 && keys_[slot] != key) slot = (slot + 1) & mask;
        return slot;
    }
    void Grow() {
        std::vector<uint64_t> old_keys(keys_.empty() ? 1024 : keys_.size() * 2, 0);
        std::vector<int> old_balloons(old_keys.size(), 0);
        old_keys.swap(keys_);
        old_balloons.swap(values_);
        for (size_t k = 0; k < old_keys.size(); ++k) {
            if (old_keys[k] == 0) continue;
            const size_t slot = Slot(old_keys[k]);
            keys_[slot] = old_keys[k];
            values_[slot] = old_balloons[k];
        }
    }
    std::vector<uint64_t> keys_;
    std::vector<int> values_;
    size_t count_ = 0;
};

struct OpenEntry {
    float priority = 0;
    int node = 0;
};
// The heap's order: lowest priority first, then the earliest met (so the
// search does the same whatever the machine's speed).
struct ExpandLater {
    bool operator()(const OpenEntry& a, const OpenEntry& b) const {
        return a.priority != b.priority ? a.priority > b.priority : a.node > b.node;
    }
};

bool LeftTheStage(const StartState& start) {
    return Player.y > 32.0f * static_cast<float>(start.rows) + 64 || Player.x < -96 ||
           Player.x > 32.0f * static_cast<float>(start.columns) + 96;
}

} // namespace

struct SolverRun {
    StartState start;
    GuideBook guides;
    std::vector<Node> nodes;
    StateStore store;
    KeyTable seen;
    KeyTable places;
    std::priority_queue<OpenEntry, std::vector<OpenEntry>, ExpandLater> open;
    std::vector<uint8_t> scratch;
    SolverProgress figures;
    int found_node = -1;

    size_t MemoryBytes() const {
        return nodes.capacity() * sizeof(Node) + store.Bytes() + seen.Bytes() + places.Bytes() +
               open.size() * sizeof(OpenEntry) * 2 +
               guides.guides.size() * guides.first->on_foot.size() * sizeof(float) * 7 / 6;
    }

    // Records a state reached from `parent`; false when it was met before.
    // `slide_frames` of them the view slid, which every run pays at a room change:
    // they do not count against the state.
    bool Meet(int parent, const Move& move, int frames, int slide_frames, bool goal, float priority) {
        EncodeState(start, scratch);
        const StateKeys keys = KeysOfState(start);
        if (!goal && !seen.Insert(keys.exact, BalloonLeft())) return false;
        const int crowd = places.Count(keys.place);
        Node node;
        node.parent = parent;
        node.cost_to = (parent >= 0 ? nodes[static_cast<size_t>(parent)].cost_to : 0) + frames - slide_frames;
        node.frames = static_cast<uint16_t>(frames);
        node.keys = move.keys;
        node.state_size = static_cast<uint32_t>(scratch.size());
        node.state_at = store.Add(scratch);
        nodes.push_back(node);
        ++figures.states_stored;
        const int id = static_cast<int>(nodes.size() - 1);
        if (goal)
            found_node = id;
        else
            open.push({static_cast<float>(node.cost_to) + EstimateWeight * priority + CrowdWeight * float(crowd), id});
        return true;
    }

    void NoteApproach(const Estimate& e, bool goal) {
        if (goal || e.distance < figures.best_distance) {
            figures.best_distance = goal ? 0 : e.distance;
            figures.best_x = Player.x;
            figures.best_y = Player.y;
            figures.best_room_x = -ScreenOrigin.x / 640;
            figures.best_room_y = -ScreenOrigin.y / 480;
        }
    }
};

Solver::Solver() = default;
Solver::~Solver() = default;

SolverStatus BeginSolver(Solver& solver, const SolverSettings& settings) {
    solver.settings = settings;
    solver.frames.clear();
    solver.traps_triggered = 0;
    solver.cancel_requested = false;
    solver.run = std::make_unique<SolverRun>();
    SolverRun& run = *solver.run;
    PlayDrawing.off = 1;
    run.start.snapshot = std::make_unique<PlaySnapshot>();
    TakePlaySnapshot(*run.start.snapshot);
    run.start.grid = PlayGrid();
    run.start.columns = PlayGridColumns();
    run.start.rows = PlayGridRows();
    solver.status = SolverStatus::NoGoal;
    if (!run.start.grid || run.start.columns <= 0 || run.start.rows <= 0) return solver.status;
    run.start.cells = run.start.columns * StageMapRowsPerColumn;
    OpenGuideBook(run.guides, run.start.grid, run.start.columns, run.start.rows);
    if (!run.guides.first) return solver.status;

    const Estimate e = EstimateToGoal(*run.guides.first);
    run.figures.best_distance = 1e9f;
    run.NoteApproach(e, false);
    run.Meet(-1, Move{0, 0}, 0, 0, false, e.frames);
    {
        std::lock_guard<std::mutex> lock(solver.progress_lock);
        solver.progress = run.figures;
    }
    solver.status = SolverStatus::Searching;
    return solver.status;
}

namespace {

void Publish(Solver& solver, double seconds) {
    SolverRun& run = *solver.run;
    run.figures.seconds = seconds;
    run.figures.memory_bytes = run.MemoryBytes();
    std::lock_guard<std::mutex> lock(solver.progress_lock);
    solver.progress = run.figures;
}

// Plays the run found again from the start, to be sure of it, and keeps its keys.
void TakeRun(Solver& solver) {
    SolverRun& run = *solver.run;
    std::vector<int> path;
    for (int n = run.found_node; n > 0; n = run.nodes[static_cast<size_t>(n)].parent) path.push_back(n);
    std::reverse(path.begin(), path.end());
    solver.frames.clear();
    for (int n : path) {
        const Node& node = run.nodes[static_cast<size_t>(n)];
        for (int f = 0; f < node.frames; ++f) solver.frames.push_back(MoveKeysAt(node.keys, f));
    }
    RestorePlaySnapshot(*run.start.snapshot);
    const bool cleared = PlayFrameKeys(solver.frames, solver.traps_triggered) > 0;
    if (!cleared) solver.frames.clear();
    solver.status = cleared ? SolverStatus::Found : SolverStatus::Exhausted;
}

} // namespace

SolverStatus RunSolver(Solver& solver, double seconds) {
    if (!solver.run || solver.status != SolverStatus::Searching) return solver.status;
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    SolverRun& run = *solver.run;
    const double spent_before = run.figures.seconds;
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - began).count(); };
    PlayDrawing.off = 1;

    long long expanded = 0;
    while (run.found_node < 0) {
        if ((expanded & 255) == 0) {
            const double now = elapsed();
            Publish(solver, spent_before + now);
            if (solver.cancel_requested) {
                solver.status = SolverStatus::Cancelled;
                break;
            }
            if (now >= seconds) break;
            if (run.MemoryBytes() >= solver.settings.memory_bytes) {
                solver.status = SolverStatus::MemoryFull;
                break;
            }
        }
        if (run.open.empty()) {
            solver.status = SolverStatus::Exhausted;
            break;
        }
        const int parent = run.open.top().node;
        run.open.pop();
        ++expanded;
        ++run.figures.states_explored;
        const Node from = run.nodes[static_cast<size_t>(parent)];
        const uint8_t* state = run.store.At(from.state_at);
        DecodeState(run.start, state);
        const bool can_jump = Player.airborne == 0 && Player.on_ice == 0 && Player.jump_held == 0;
        bool fresh = true;
        for (const Move& move : Moves) {
            if ((move.keys & SolveJump) && !can_jump) continue;
            if (!fresh) DecodeState(run.start, state);
            fresh = false;
            int result = 0, frames = 0, slide = 0;
            for (; frames < move.frames && result == 0; ++frames)
                result = StepSearchFrame(MoveKeysAt(move.keys, frames));
            for (; result == 0 && RoomScroll != ScrollNone && slide < MaxSlideFrames; ++slide, ++frames)
                result = StepSearchFrame(MoveKeysAt(move.keys, frames));
            run.figures.frames_simulated += frames;
            if (result < 0 || LeftTheStage(run.start)) continue;
            const Estimate e = EstimateToGoal(GuideForNow(run.guides, run.start.grid));
            run.NoteApproach(e, result > 0);
            if (run.Meet(parent, move, frames, slide, result > 0, e.frames) && result > 0) break;
        }
    }
    Publish(solver, spent_before + elapsed());
    if (run.found_node >= 0) TakeRun(solver);
    RestorePlaySnapshot(*run.start.snapshot);
    return solver.status;
}

SolverProgress ReadSolverProgress(const Solver& solver) {
    std::lock_guard<std::mutex> lock(solver.progress_lock);
    return solver.progress;
}

void CancelSolver(Solver& solver) { solver.cancel_requested = true; }
