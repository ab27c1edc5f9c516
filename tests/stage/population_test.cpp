// Stage population: object cells become the TrapTable, markers the respawn spots.
#include <gtest/gtest.h>

#include "stage/stage.h"

namespace {

// Checks how PopulateTraps turns a grid of tile codes into the global TrapTable and RespawnSpots.
// A test writes cells with Put, calls Populate and then reads those globals. GoogleTest builds a
// new fixture for each test, so grid_ starts zeroed, and SetUp resets the globals; within one test
// both persist, and a test that needs an empty grid again must clear it itself.
class Population : public ::testing::Test {
protected:
    void SetUp() override { ResetAllGlobals(); }
    // The column stride is 45 whatever row count Populate is given, so Put(3, 10, v) writes
    // element 145.
    void Put(int i, int j, TileCode v) { grid_[i * 45 + j] = v; }
    void Populate(int columns = 40, int rows = 15) { PopulateTraps(grid_, columns, rows); }
    TileCode grid_[StageMapSize] = {};
};

} // namespace

TEST_F(Population, NumberingIsColumnMajor) {
    Put(3, 10, 20);  // spike
    Put(2, 40, 160); // moving hazard, lower but in an earlier column
    Put(3, 2, 189);  // bouncer, same column as the spike but higher
    // The hazard sits in row 40, which the default 15 rows would leave out.
    Populate(40, 45);
    ASSERT_EQ(TrapTable.count, 3);
    // The scan finishes a column before the next: (2, 40) is element 130, (3, 2) is 137 and (3,
    // 10) is 145, so the hazard comes first.
    EXPECT_EQ(TrapTable.kind[0], 65);
    EXPECT_EQ(TrapTable.mover_x[0], 64);
    EXPECT_EQ(TrapTable.mover_y[0], 1280);
    EXPECT_EQ(TrapTable.kind[1], 73);
    EXPECT_EQ(TrapTable.kind[2], 1);
    EXPECT_EQ(TrapTable.x[2], 96.0f);
    EXPECT_EQ(TrapTable.y[2], 320.0f);
}

TEST_F(Population, ObjectCodesTable) {
    struct Case {
        TileCode code;
        int kind, direction;
        TrapState state;
        float step_x, step_y;
    };
    const Case cases[] = {
        {20, 1, 0, TrapState::Armed, -8, 0},   {21, 2, 1, TrapState::Armed, 8, 0},
        {22, 3, 2, TrapState::Armed, 0, -8},   {23, 4, 3, TrapState::Armed, 0, 8},
        {24, 5, 0, TrapState::Armed, -12, 0},  {27, 8, 3, TrapState::Armed, 0, 12},
        {28, 9, 0, TrapState::Armed, -8, 0},   {82, 63, 2, TrapState::Armed, 0, -12},
        {83, 64, 3, TrapState::Armed, 0, 12},  {160, 65, 0, TrapState::Moving, 0, 0},
        {163, 68, 3, TrapState::Moving, 0, 0}, {164, 69, 4, TrapState::Moving, 0, 0},
        {167, 72, 7, TrapState::Moving, 0, 0}, {189, 73, -1, TrapState::Bouncing, -4, -4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int(c.code));
        ResetAllGlobals();
        std::fill(std::begin(grid_), std::end(grid_), 0);
        Put(5, 7, c.code);
        Populate();
        ASSERT_EQ(TrapTable.count, 1);
        EXPECT_EQ(TrapTable.kind[0], c.kind);
        EXPECT_EQ(TrapTable.state[0], c.state);
        // A direction of -1 in the table means the field is not compared; only the bouncer uses
        // it.
        if (c.direction >= 0) {
            EXPECT_EQ(TrapTable.direction[0], c.direction);
        }
        // Moving hazards keep their place in mover_x and mover_y, other objects in x and y. Both
        // are cell times 32: 5 * 32 = 160, 7 * 32 = 224.
        if (c.state == TrapState::Moving) {
            EXPECT_EQ(TrapTable.mover_x[0], 160);
            EXPECT_EQ(TrapTable.mover_y[0], 224);
        } else {
            EXPECT_EQ(TrapTable.x[0], 160.0f);
            EXPECT_EQ(TrapTable.y[0], 224.0f);
            EXPECT_EQ(TrapTable.step_x[0], c.step_x);
            EXPECT_EQ(TrapTable.step_y[0], c.step_y);
        }
    }
    // Codes that are no objects: start, goal, blocks, fixed spikes, markers,
    // triggers, direction cells, signs, balloons, ice and the unused codes.
    for (int v : {0, 1, 2, 3, 16, 19, 84, 89, 90, 95, 96, 159, 168, 175, 176, 188, 190, 191, 255}) {
        // The globals are not reset here: the last case above left one object, so Populate itself
        // must bring the count back to 0.
        std::fill(std::begin(grid_), std::end(grid_), 0);
        Put(1, 1, static_cast<TileCode>(v));
        Populate();
        EXPECT_EQ(TrapTable.count, 0) << "code " << v;
    }
}

TEST_F(Population, SameCodeSameKindNeighbouringCodesDiffer) {
    Put(1, 1, 20);
    Put(9, 3, 20);
    Put(4, 4, 22);
    Put(6, 1, 189);
    Put(7, 1, 189);
    Put(8, 1, 189);
    Populate();
    ASSERT_EQ(TrapTable.count, 6);
    EXPECT_EQ(TrapTable.kind[0], 1);
    // Column 9 is scanned last, behind code 22 in column 4 and the bouncers in columns 6 to 8.
    EXPECT_EQ(TrapTable.kind[5], 1) << "two cells of code 20: two objects of kind 1";
    EXPECT_EQ(TrapTable.kind[1], 3) << "code 22 is kind 3, launched by trigger 98";
    for (int n = 2; n <= 4; ++n) {
        EXPECT_EQ(TrapTable.state[n], TrapState::Bouncing);
        EXPECT_EQ(TrapTable.step_x[n], -4.0f);
        EXPECT_EQ(TrapTable.step_y[n], -4.0f);
    }
}

TEST_F(Population, RebuiltFromScratchAndBoundedByTheGivenSize) {
    Put(1, 1, 20);
    Put(2, 1, 20);
    Populate();
    // Changes an object as play would, so the second Populate must overwrite it.
    TrapTable.state[0] = TrapState::Stuck;
    TrapTable.x[0] = 999.0f;
    Populate();
    EXPECT_EQ(TrapTable.count, 2);
    EXPECT_EQ(TrapTable.state[0], TrapState::Armed);
    EXPECT_EQ(TrapTable.x[0], 32.0f);
    // Cells outside columns x rows are not part of the stage.
    Put(1, 14, 189);
    Put(3, 0, 189);
    // Valid columns are now 0 to 2 and rows 0 to 13, so both new bouncers fall just outside.
    Populate(3, 14);
    EXPECT_EQ(TrapTable.count, 2);
}

TEST_F(Population, RespawnSpotsAreKeptAcrossStages) {
    Put(4, 6, 84);
    Put(10, 2, 89);
    Put(12, 3, 89); // a later marker of the same spot replaces the earlier
    Populate();
    // Code 84 sets spot 0 and code 89 spot 5.
    EXPECT_EQ(RespawnSpots[0].x, 128.0f);
    EXPECT_EQ(RespawnSpots[0].y, 192.0f);
    EXPECT_EQ(RespawnSpots[5].x, 384.0f);
    EXPECT_EQ(RespawnSpots[5].y, 96.0f);
    EXPECT_EQ(TrapTable.count, 0);

    // Only the grid is cleared; the spots must survive in the globals.
    std::fill(std::begin(grid_), std::end(grid_), 0);
    Put(0, 0, 85);
    Populate();
    EXPECT_EQ(RespawnSpots[1].x, 0.0f);
    EXPECT_EQ(RespawnSpots[0].x, 128.0f) << "spots without a marker in the new stage keep their place";
    EXPECT_EQ(RespawnSpots[5].y, 96.0f);
}
