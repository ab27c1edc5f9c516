// The solver as the game library offers it: a grid in memory readied for
// play, a search run in slices or in one go, cancelled from another thread,
// started from a place of the caller's choice.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "play/play.h"
#include "solver/solver.h"

namespace {

// A walled room of columns x rows cells, row by row as the stage files hold it.
struct Room {
    int columns, rows;
    std::vector<TileCode> cells;
    Room(int c, int r) : columns(c), rows(r), cells(static_cast<size_t>(c * r), 0) {
        for (int y = 0; y < r; ++y)
            for (int x = 0; x < c; ++x)
                if (y == 0 || y == r - 1 || x == 0 || x == c - 1) Put(x, y, 3);
    }
    void Put(int column, int row, TileCode code) { cells[static_cast<size_t>(row * columns + column)] = code; }
};

constexpr TileCode Block = 3, Start = 1, Flag = 2, SpikeUp = 18;

// One room: the girl on the left, a spiked pit to jump, the flag on the right;
// `shut` walls the flag in (columns 14..18, rows 10..13).
Room PitRoom(bool shut) {
    Room room(20, 15);
    room.Put(2, 13, Start);
    room.Put(6, 14, SpikeUp);
    room.Put(7, 14, SpikeUp);
    room.Put(17, 13, Flag);
    if (shut) {
        for (int r = 10; r <= 13; ++r) room.Put(14, r, Block);
        for (int c = 14; c <= 18; ++c) room.Put(c, 10, Block);
    }
    return room;
}

// A set stage with a stair of ledges up the left side and a walkway on the
// top ledge to the flag; `shut` walls the flag in.
Room StairStage(bool shut) {
    Room room(60, 45);
    for (int r = 42, k = 0; r >= 8; r -= 2, ++k)
        for (int c = 0; c < 6; ++c) room.Put(k % 2 ? 10 + c : 2 + c, r, Block);
    for (int c = 16; c < 59; ++c) room.Put(c, 8, Block);
    room.Put(2, 43, Start);
    room.Put(50, 7, Flag);
    if (shut) {
        for (int r = 5; r <= 7; ++r) room.Put(48, r, Block);
        for (int c = 48; c <= 52; ++c) room.Put(c, 5, Block);
        for (int r = 5; r <= 7; ++r) room.Put(52, r, Block);
    }
    return room;
}

struct Search {
    SolverStatus status;
    long long states;
    std::vector<uint8_t> frames;
};

Search SolveInSlices(const Room& room, double slice_seconds) {
    EXPECT_EQ(ReadyStageForSolver(room.cells.data(), room.columns, room.rows, true, 1), StageFault::None);
    Solver solver;
    EXPECT_EQ(BeginSolver(solver), SolverStatus::Searching);
    const auto began = std::chrono::steady_clock::now();
    while (RunSolver(solver, slice_seconds) == SolverStatus::Searching &&
           std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < 60) {}
    return {solver.status, ReadSolverProgress(solver).states_explored, solver.frames};
}

class SolverLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        ResetAllGlobals();
        PlayInput = PlayInputRecord{};
    }
};

TEST_F(SolverLibrary, GridInMemoryIsSolvedAndTheRunPlaysToTheFlag) {
    const Room room = PitRoom(false);
    ASSERT_EQ(ReadyStageForSolver(room.cells.data(), room.columns, room.rows, false), StageFault::None);
    const PlayerRecord start = Player;
    Solver solver;
    ASSERT_EQ(BeginSolver(solver), SolverStatus::Searching);
    ASSERT_EQ(RunSolver(solver, 20), SolverStatus::Found);
    const SolverProgress progress = ReadSolverProgress(solver);
    EXPECT_GT(progress.states_explored, 0);
    EXPECT_EQ(progress.best_distance, 0.0f);
    // The globals hold the start again, and the run reaches the flag from there.
    EXPECT_EQ(Player.x, start.x);
    EXPECT_EQ(Player.y, start.y);
    int traps = -1;
    EXPECT_EQ(PlayFrameKeys(solver.frames, traps), 1);
    EXPECT_EQ(traps, 0);
    // The key script starts play at its first play frame and ends with Escape.
    const std::string script = SolverKeyScript(solver, "test");
    EXPECT_NE(script.find("103 Right"), std::string::npos) << script;
    EXPECT_NE(script.find("Escape"), std::string::npos) << script;
}

TEST_F(SolverLibrary, StageWithoutAFlagOrStartIsRefused) {
    Room no_goal(3, 3), no_start(3, 3);
    no_goal.Put(1, 1, Start);
    no_start.Put(1, 1, Flag);
    EXPECT_EQ(ReadyStageForSolver(no_goal.cells.data(), 3, 3, false), StageFault::NoGoal);
    EXPECT_EQ(ReadyStageForSolver(no_start.cells.data(), 3, 3, false), StageFault::NoStart);
    const std::vector<TileCode> set_stage(20 * 15, 0);
    EXPECT_NE(ReadyStageForSolver(set_stage.data(), 20, 15, true), StageFault::None) << "a set stage is 60 x 45";
}

TEST_F(SolverLibrary, ShutFlagIsReachedFromAGivenPlaceOnly) {
    const Room room = PitRoom(true);
    ASSERT_EQ(ReadyStageForSolver(room.cells.data(), room.columns, room.rows, false), StageFault::None);
    {
        Solver solver;
        BeginSolver(solver);
        EXPECT_EQ(RunSolver(solver, 20), SolverStatus::Exhausted);
    }
    // Inside the flag's box, left of the flag.
    PlaceGirlForSolver(32 * 17 + 8, 32 * 13);
    Solver solver;
    BeginSolver(solver);
    EXPECT_EQ(RunSolver(solver, 20), SolverStatus::Found);
}

TEST_F(SolverLibrary, SlicesOfAnySizeGiveTheSameSearch) {
    const Search whole = SolveInSlices(StairStage(false), 60);
    const Search sliced = SolveInSlices(StairStage(false), 0.0005);
    EXPECT_EQ(whole.status, SolverStatus::Found);
    EXPECT_EQ(sliced.status, whole.status);
    EXPECT_EQ(sliced.states, whole.states);
    EXPECT_EQ(sliced.frames, whole.frames);
}

TEST_F(SolverLibrary, AnotherThreadReadsProgressAndCancels) {
    // The flag walled in: far too much to search in the time.
    const Room room = StairStage(true);
    ASSERT_EQ(ReadyStageForSolver(room.cells.data(), room.columns, room.rows, true, 4), StageFault::None);
    Solver solver;
    ASSERT_EQ(BeginSolver(solver), SolverStatus::Searching);
    long long seen_states = 0;
    std::atomic<bool> returned{false};
    std::thread watcher([&] {
        while (ReadSolverProgress(solver).states_explored < 2000 && !returned)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        seen_states = ReadSolverProgress(solver).states_explored;
        CancelSolver(solver);
    });
    const auto began = std::chrono::steady_clock::now();
    const SolverStatus status = RunSolver(solver, 120);
    returned = true;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    watcher.join();
    EXPECT_EQ(status, SolverStatus::Cancelled);
    EXPECT_GE(seen_states, 2000);
    EXPECT_LT(took, 60.0);
    EXPECT_TRUE(solver.frames.empty());
}

} // namespace
