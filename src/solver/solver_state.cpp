// The solver's compact states and the key that merges states alike.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <type_traits>

#include "core/state_fields.h"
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
    if (ClearState != ClearPlaying) return 1;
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

bool Named(const char* name, const char* wanted) { return std::strcmp(name, wanted) == 0; }

// The fields of the play record a state leaves out: what stays as loaded
// through a stage (the start, the respawn spots), what only flies about on the
// screen (debris, blood), and the trap table, kept apart as the traps that
// differ from the start. Every other field, one added later included, is kept.
bool LeftOutOfStates(const char* name) {
    return Named(name, "start") || Named(name, "respawn_spots") || Named(name, "debris") || Named(name, "blood") ||
           Named(name, "traps");
}

template <typename T>
constexpr bool IsColumn = std::is_array_v<std::remove_reference_t<T>>;

// Calls f(entry) for entry n of every column of the trap table.
template <typename F>
void ForEachTrapField(TrapTableRecord& table, int n, F&& f) {
    VisitFields(table, [&](const char*, auto& column, TraceAt) {
        if constexpr (IsColumn<decltype(column)>) f(column[n]);
    });
}

// Entry n of every column, one after another.
constexpr size_t TrapEntryBytes = 128;
static_assert(sizeof(TrapTableRecord) < TrapEntryBytes * TrapCapacity, "one trap's entries fit TrapEntryBytes");
size_t TrapEntry(TrapTableRecord& table, int n, uint8_t (&out)[TrapEntryBytes]) {
    size_t used = 0;
    ForEachTrapField(table, n, [&](auto& v) {
        std::memcpy(out + used, &v, sizeof v);
        used += sizeof v;
    });
    return used;
}

// Compared as bytes, so that -0 and 0 differ as the game's values may.
bool TrapAsAtStart(TrapTableRecord& start, int n) {
    uint8_t now[TrapEntryBytes], then[TrapEntryBytes];
    const size_t used = TrapEntry(TrapTable, n, now);
    TrapEntry(start, n, then);
    return std::memcmp(now, then, used) == 0;
}

} // namespace

void EncodeState(const StartState& start, std::vector<uint8_t>& out) {
    out.clear();
    VisitFields(Play, [&](const char* name, auto& field, TraceAt) {
        if (!LeftOutOfStates(name)) Put(out, field);
    });

    TrapTableRecord& start_traps = start.snapshot->play.TrapTable;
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
    VisitFields(Play, [&](const char* name, auto& field, TraceAt) {
        if (!LeftOutOfStates(name)) Take(in, field);
    });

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

int BalloonLeft() { return Player.mode == PlayerMode::Balloon ? Player.balloon_timer : 0; }

namespace {

template <typename T>
void AddBytes(StateHasher& h, const T& value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    for (size_t k = 0; k < sizeof(T); k += 4) {
        uint32_t word = 0;
        std::memcpy(&word, p + k, std::min<size_t>(4, sizeof(T) - k));
        h.Add(word);
    }
}

// The girl in the exact key: position to 2 px, speed to 1/8 px per frame,
// the balloon's count to half-seconds while she has one; what only draws
// (facing, walking frame, balloon sprite) left out; any other field exactly.
void AddGirl(StateHasher& k) {
    VisitFields(Player, [&](const char* name, auto& field, TraceAt) {
        using Field = std::remove_reference_t<decltype(field)>;
        if (Named(name, "facing") || Named(name, "walk_frame") || Named(name, "walk_distance") ||
            Named(name, "balloon_x") || Named(name, "balloon_y"))
            return;
        if constexpr (std::is_floating_point_v<Field>) {
            if (Named(name, "x") || Named(name, "y")) return k.Add(Quantize(field, 2));
            if (Named(name, "vx") || Named(name, "vy")) return k.Add(std::lround(field * 8));
        }
        if (Named(name, "balloon_timer"))
            return k.Add(Player.mode == PlayerMode::Normal ? 0 : Player.balloon_timer / 30);
        AddBytes(k, field);
    });
}

// Trap n in the exact key: positions to 4 px, steps rounded; its kind and the
// cell its walls were last probed at left out; any other column exactly.
void AddTrap(StateHasher& k, int n) {
    VisitFields(TrapTable, [&](const char* name, auto& column, TraceAt) {
        if constexpr (IsColumn<decltype(column)>) {
            const auto v = column[n];
            if (Named(name, "x") || Named(name, "y"))
                k.Add(Quantize(static_cast<float>(v), 4));
            else if (Named(name, "step_x") || Named(name, "step_y"))
                k.Add(std::lround(static_cast<float>(v)));
            else if (Named(name, "mover_x") || Named(name, "mover_y"))
                k.Add(static_cast<long long>(v) >> 2);
            else if (!(Named(name, "kind") || Named(name, "cell_col") || Named(name, "cell_row")))
                AddBytes(k, v);
        }
    });
}

} // namespace

StateKeys KeysOfState(const StartState& start) {
    StateHasher k, p;
    VisitFields(Play, [&](const char* name, auto& field, TraceAt) {
        if (Named(name, "player"))
            AddGirl(k);
        else if (!LeftOutOfStates(name))
            AddBytes(k, field);
    });
    const int n = TrapCountInUse();
    for (int t = 0; t < n; ++t) AddTrap(k, t);

    // The place: the girl to 16 px, her balloon to the second, the view, the
    // checkpoint and the traps to 16 px.
    p.Add(Quantize(Player.x, 16));
    p.Add(Quantize(Player.y, 16));
    p.Add(static_cast<int>(Player.mode));
    p.Add(Player.mode == PlayerMode::Normal ? 0 : Player.balloon_timer / 30);
    for (int key : Player.keys) p.Add(key);
    p.Add(RoomScroll);
    p.Add(ScreenOrigin.x);
    p.Add(ScreenOrigin.y);
    p.Add(Quantize(Checkpoint.x, 32));
    p.Add(Quantize(Checkpoint.y, 32));
    for (int t = 0; t < n; ++t) {
        p.Add(static_cast<int>(TrapTable.state[t]));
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
