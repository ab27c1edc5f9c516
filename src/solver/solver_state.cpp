// The solver's compact states and the key that merges states alike.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "play/play.h"
#include "solver/solver_internal.h"

namespace solver_detail {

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

namespace {

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}
template <typename T>
void Take(const uint8_t*& in, T& value) {
    std::memcpy(&value, in, sizeof(T));
    in += sizeof(T);
}

// The fields of one trap, in one order for encoding, decoding and comparing.
template <typename Table, typename F>
void ForEachTrapField(Table& t, int n, F&& f) {
    f(t.state[n]);
    f(t.kind[n]);
    f(t.direction[n]);
    f(t.x[n]);
    f(t.y[n]);
    f(t.step_x[n]);
    f(t.step_y[n]);
    f(t.mover_x[n]);
    f(t.mover_y[n]);
    f(t.cell_col[n]);
    f(t.cell_row[n]);
}

bool TrapAsAtStart(const TrapTableRecord& start, int n) {
    // Compared as bytes, so that -0 and 0 differ as the game's values may.
    int32_t now[11], then[11];
    int k = 0;
    ForEachTrapField(TrapTable, n, [&](const auto& v) { std::memcpy(&now[k++], &v, 4); });
    k = 0;
    ForEachTrapField(start, n, [&](const auto& v) { std::memcpy(&then[k++], &v, 4); });
    return std::memcmp(now, then, sizeof now) == 0;
}

static_assert(sizeof(int) == 4 && sizeof(float) == 4, "the trap fields are encoded as 4-byte values");

} // namespace

void EncodeState(const StartState& start, std::vector<uint8_t>& out) {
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

    const TrapTableRecord& start_traps = start.snapshot->play.TrapTable;
    const int n = TrapCountInUse();
    const size_t traps_at = out.size();
    uint16_t traps_changed = 0;
    Put(out, traps_changed);
    for (int t = 0; t < n; ++t) {
        if (TrapAsAtStart(start_traps, t)) continue;
        Put(out, static_cast<uint16_t>(t));
        ForEachTrapField(TrapTable, t, [&](auto& v) { Put(out, v); });
        ++traps_changed;
    }
    std::memcpy(out.data() + traps_at, &traps_changed, sizeof traps_changed);

    const size_t cells_at = out.size();
    uint16_t cells_changed = 0;
    Put(out, cells_changed);
    const TileCode* pristine = start.snapshot->grid;
    if (std::memcmp(start.grid, pristine, static_cast<size_t>(start.cells)) != 0) {
        for (int k = 0; k < start.cells; ++k) {
            if (start.grid[k] == pristine[k]) continue;
            Put(out, static_cast<uint16_t>(k));
            Put(out, start.grid[k]);
            ++cells_changed;
        }
        std::memcpy(out.data() + cells_at, &cells_changed, sizeof cells_changed);
    }
}

void DecodeState(const StartState& start, const uint8_t* in) {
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

    TrapTable = start.snapshot->play.TrapTable;
    uint16_t traps_changed = 0;
    Take(in, traps_changed);
    for (int k = 0; k < traps_changed; ++k) {
        uint16_t t = 0;
        Take(in, t);
        ForEachTrapField(TrapTable, t, [&](auto& v) { Take(in, v); });
    }

    std::memcpy(start.grid, start.snapshot->grid, static_cast<size_t>(start.cells));
    uint16_t cells_changed = 0;
    Take(in, cells_changed);
    for (int k = 0; k < cells_changed; ++k) {
        uint16_t index = 0;
        TileCode code = 0;
        Take(in, index);
        Take(in, code);
        start.grid[index] = code;
    }
}

namespace {

struct StateHasher {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    void Add(long long v) {
        h ^= static_cast<uint64_t>(v) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
    }
};

long long Quantize(float v, float step) { return static_cast<long long>(std::floor(v / step)); }

} // namespace

int BalloonLeft() { return Player.mode == Balloon ? Player.balloon_timer : 0; }

StateKeys KeysOfState(const StartState& start) {
    StateHasher k, p;
    k.Add(Quantize(Player.x, 2));
    k.Add(Quantize(Player.y, 2));
    p.Add(Quantize(Player.x, 16));
    p.Add(Quantize(Player.y, 16));
    k.Add(std::lround(Player.vx * 8));
    k.Add(std::lround(Player.vy * 8));
    k.Add(Player.airborne);
    k.Add(Player.jump_held);
    k.Add(Player.on_ice);
    for (StateHasher* h : {&k, &p}) {
        h->Add(Player.mode);
        h->Add(Player.mode == Normal ? 0 : Player.balloon_timer / 30);
        for (int key : Player.keys) h->Add(key);
        h->Add(RoomScroll);
        h->Add(ScreenOrigin.x);
        h->Add(ScreenOrigin.y);
        h->Add(Quantize(Checkpoint.x, 32));
        h->Add(Quantize(Checkpoint.y, 32));
    }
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
        p.Add(TrapTable.state[t]);
        p.Add(Quantize(TrapTable.x[t], 16));
        p.Add(Quantize(TrapTable.y[t], 16));
        p.Add(TrapTable.mover_x[t] >> 4);
        p.Add(TrapTable.mover_y[t] >> 4);
    }
    const TileCode* pristine = start.snapshot->grid;
    if (std::memcmp(start.grid, pristine, static_cast<size_t>(start.cells)) != 0) {
        for (int c = 0; c < start.cells; ++c)
            if (start.grid[c] != pristine[c]) {
                k.Add(c);
                k.Add(start.grid[c]);
                p.Add(c);
                p.Add(start.grid[c]);
            }
    }
    return {k.h, p.h};
}

} // namespace solver_detail
