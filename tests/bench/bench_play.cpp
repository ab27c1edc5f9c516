// One play frame of the simulation alone (StepPlayer, CollideTiles,
// UpdateTraps, nothing drawn) while the girl walks to and fro and jumps:
//   small: a 60 x 45 stage holding 16 objects;
//   large: a 200 x 45 stage holding 256 moving objects.
// Also counts the memory allocations made inside the frames (must be 0).
#if defined(__GNUC__) && !defined(__clang__)
// The counting operator new below pairs malloc with free; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "play/play.h"
#include "stage/stage.h"

namespace {
std::atomic<long long> g_allocations{0};
}

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

TileCode& At(int column, int row) { return StageMap[column * StageMapRowsPerColumn + row]; }

// Room 0 (columns 0..19) is the girl's: a floor in row 13 and walls at
// columns 0 and 19, so she never leaves it. Rows 34..44 are a closed box for
// the bouncers. Moving hazards run to and fro between direction cells.
void BuildBenchStage(int columns, int hazard_rows, int hazards_per_row, int bouncers, int spikes) {
    ResetAllGlobals();
    MapColumns = columns;
    MapRows = 45;
    for (int i = 0; i < 20; ++i) At(i, 13) = 3;
    for (int j = 0; j < 13; ++j) At(0, j) = At(19, j) = 3;
    for (int i = 0; i < columns; ++i) At(i, 34) = At(i, 44) = 3;
    for (int j = 35; j < 44; ++j) At(0, j) = At(columns - 1, j) = 3;
    for (int r = 0; r < hazard_rows; ++r) {
        for (int k = 0; k < hazards_per_row; ++k) {
            const int left = 24 + 44 * k, row = 2 + r;
            At(left, row) = 169;      // turn right
            At(left + 16, row) = 168; // turn left
            At(left + 1 + r % 8, row) = static_cast<TileCode>(r % 2 ? 165 : 161);
        }
    }
    for (int b = 0; b < bouncers; ++b) At(2 + (b % 64) * 3 % (columns - 4), 36 + (b / 64) * 3 + b % 2) = 189;
    for (int s = 0; s < spikes; ++s) At(22 + s * 2, 20 + s) = static_cast<TileCode>(20 + 4 * s + s % 4);
    PopulateTraps(StageMap, MapColumns, MapRows);
    for (int n = 0; n < TrapTable.count; ++n)
        if (TrapTable.state[n] == TrapState::Armed && n % 2) TrapTable.state[n] = TrapState::Flying;

    Player.x = 100;
    Player.y = 13 * 32 - 32;
    PlayInput.driven = 1;
    PlayDrawing.off = 1;
}

// Right for 150 frames, left for 150, a jump pressed every 50 frames.
void SetKeys(long long frame) {
    const long long phase = frame % 300;
    PlayInput.right = phase < 150;
    PlayInput.left = phase >= 150;
    PlayInput.jump = frame % 50 < 3;
}

void RunFrames(benchmark::State& state) {
    long long frame = 0;
    const long long before = g_allocations.load();
    for (auto _ : state) {
        SetKeys(frame++);
        StepPlayer();
        CollideTiles();
        UpdateTraps();
        benchmark::DoNotOptimize(Player.x);
    }
    const long long allocations = g_allocations.load() - before;
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = TrapTable.count;
    state.counters["allocations"] = static_cast<double>(allocations);
    if (allocations != 0) state.SkipWithError("a play frame allocated memory");
}

void BM_PlayFrame_60x45_16Objects(benchmark::State& state) {
    BuildBenchStage(60, 6, 1, 6, 4);
    if (TrapTable.count != 16) state.SkipWithError("the small stage should hold 16 objects");
    RunFrames(state);
}
BENCHMARK(BM_PlayFrame_60x45_16Objects);

void BM_PlayFrame_200x45_256Moving(benchmark::State& state) {
    BuildBenchStage(200, 32, 4, 128, 0);
    if (TrapTable.count != 256) state.SkipWithError("the large stage should hold 256 objects");
    RunFrames(state);
}
BENCHMARK(BM_PlayFrame_200x45_256Moving);

} // namespace

BENCHMARK_MAIN();
