// A play frame never allocates memory: operator new is counted around frames
// that walk, jump, break a block, take a balloon and meet every kind of trap.
#if defined(__GNUC__) && !defined(__clang__)
// The counting operator new pairs malloc with free; GCC cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
#include <atomic>
#include <cstdlib>
#include <new>

#include "play_fixture.h"

namespace {
std::atomic<long long> g_news{0};
}

void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace playtest;

TEST(PlayFrame, AllocatesNothing) {
    BuildStage({"....................", "....................", "..B..U..............", "....................",
                "..T.............@...", "...........<........", "########IIII########"},
               false, {{'T', 96}, {'@', 189}});
    AddSpike(20, 11, 5);
    AddSpike(23, 5, 1);
    AddHazard(165, 0, 3);
    AddBouncer(16 * 32, 4 * 32);
    PlaceGirl(40, 160);
    const long long before = g_news.load();
    for (int f = 0; f < 600; ++f) {
        Keys(f % 200 >= 100, f % 200 < 100, f % 30 < 2);
        StepFrame();
    }
    EXPECT_EQ(g_news.load() - before, 0);
    // The frames did meet the things they were meant to.
    EXPECT_NE(TrapTable.state[0], TrapState::Armed);
    EXPECT_EQ(Cell(2, 2), 0) << "block broken";
    EXPECT_EQ(DebrisTable[0].active, 1);
    EXPECT_EQ(Cell(5, 2), 3) << "balloon block struck";
}
