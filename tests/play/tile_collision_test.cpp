// The girl and her balloon against the tiles, and the tile effects.
#include "play_fixture.h"

using namespace playtest;

namespace {

// One shape serves as both the start state and the expected result of a case. x and y are her top
// left corner in stage pixels; in the cases below her body acts as 16 px wide and 32 px high.
struct Body {
    float x, y, vx, vy;
};

// The exact comparison works because the values used are multiples of 1/8, which a float holds
// without rounding. The checks are non-fatal, so one failing case reports all its wrong fields,
// each tagged with the case name.
void ExpectBody(const Body& want, const char* name) {
    EXPECT_EQ(Player.x, want.x) << name;
    EXPECT_EQ(Player.y, want.y) << name;
    EXPECT_EQ(Player.vx, want.vx) << name;
    EXPECT_EQ(Player.vy, want.vy) << name;
}

} // namespace

// At x = 55 she spans 55 to 71, which puts 9 px over column 1 and 7 px over column 2, and her feet
// at 32.5 are half a pixel inside row 1. The left column lifts her to y = 0 and stops her fall
// first, so the surface she stands on follows from row[1] alone.
TEST(TileCollision, TwoBlocksUnderHerTheLeftOneLands) {
    // Ice on the left lands her on ice; ice on the right is never reached.
    for (const char* row : {".I#.", ".#I."}) {
        BuildStage({"....", row});
        PlaceGirl(55, 0.5f, 0, 0.5f);
        CollideTiles();
        EXPECT_EQ(Player.y, 0.0f) << row;
        EXPECT_EQ(Player.airborne, 0) << row;
        EXPECT_EQ(Player.on_ice, row[1] == 'I' ? 1 : 0) << row;
    }
}

TEST(TileCollision, BlockEdgesToThePixel) {
    // One block at column 2, row 2: L = T = 64.
    struct Case {
        const char* name;
        Body from, want;
    };
    // The limits follow from a block spanning 64 to 96 both ways. At x = 50 her right edge is 66,
    // exactly 2 px in, and she falls past; 50.5 gives 2.5 px and lands. Feet (y + 32) land from 64
    // to 80 inclusive, and a head bumps from 80 up to but not including 96. A side push needs more
    // than 4 px of shared height: 96 - 92 = 4 is refused, 96 - 91.5 = 4.5 pushes.
    const Case cases[] = {
        {"2 px overlap on the left falls past", {50, 34, 0, 1}, {50, 34, 0, 1}},
        {"more than 2 px on the left lands", {50.5f, 34, 0, 1}, {50.5f, 32, 0, 0}},
        {"2 px overlap on the right falls past", {94, 34, 0, 1}, {94, 34, 0, 1}},
        {"more than 2 px on the right lands", {93.5f, 34, 0, 1}, {93.5f, 32, 0, 0}},
        {"feet at the top edge land", {64, 32, 0, 1}, {64, 32, 0, 0}},
        {"feet at the middle land", {64, 48, 0, 1}, {64, 32, 0, 0}},
        {"feet below the middle do not", {64, 48.5f, 0, 1}, {64, 48.5f, 0, 1}},
        {"rising never lands", {64, 40, 0, -1}, {64, 40, 0, -1}},
        {"head at the bottom edge is outside the scan", {64, 96, 0, -1}, {64, 96, 0, -1}},
        {"head just inside the bottom edge bumps", {64, 95.5f, 0, -1}, {64, 96, 0, 0.5f}},
        {"head at the middle bumps", {64, 80, 0, -1}, {64, 96, 0, 0.5f}},
        {"head above the middle does not", {64, 79.5f, 0, -1}, {64, 79.5f, 0, -1}},
        {"side push from the left", {50, 70, 1, 0}, {48, 70, 0, 0}},
        {"touching the left side is no push", {48, 70, 1, 0}, {48, 70, 1, 0}},
        {"4 px of height overlap is no push", {50, 92, 1, 0}, {50, 92, 1, 0}},
        {"more than 4 px pushes", {50, 91.5f, 1, 0}, {48, 91.5f, 0, 0}},
        {"side push from the right", {95, 40, -1, 0}, {96, 40, 0, 0}},
        {"right push needs the right half", {80, 40, -1, 0}, {80, 40, -1, 0}},
        {"no push while standing still", {50, 70, 0, 0}, {50, 70, 0, 0}},
    };
    for (const Case& c : cases) {
        // The stage is rebuilt for each case, so no case depends on what the one before it left
        // behind.
        BuildStage({"....", "....", "..#.", "....", "...."});
        PlaceGirl(c.from.x, c.from.y, c.from.vx, c.from.vy);
        Player.airborne = 1;
        CollideTiles();
        ExpectBody(c.want, c.name);
    }
}

// Built-in and custom stages use different spike zones, so most geometry appears twice with only
// the custom flag changed. A kill leaves her position and velocity as they were; a touch on the
// flat base moves her out instead.
TEST(TileCollision, SpikeTileZonesBuiltInAndCustom) {
    // The spike sits at column 2, row 2: L = T = 64.
    struct Case {
        const char* name;
        bool custom;
        char spike;
        Body from;
        int death0;
        int want_death;
        Body want;
    };
    // The 12 and 16 px are distances between her y and the tile's top, not depths into the tile.
    // For the upward spike 64 - 52 = 12 puts her feet at 84, and 64 - 48 = 16 puts them at 80, the
    // tile's middle. The downward spike mirrors this with y = 76 and y = 80. In the side cases x =
    // 51 puts her right edge 3 px in and x = 53 puts it 5 px in, either side of the built-in limit
    // of 4.
    const Case cases[] = {
        {"up: side within 4 px kills", false, '^', {51, 64, 1, 0}, 0, 1, {51, 64, 1, 0}},
        {"up: deeper in the side, built-in spares her", false, '^', {53, 64, 1, 0}, 0, 0, {53, 64, 1, 0}},
        {"up: custom kills anywhere in the side band", true, '^', {53, 64, 1, 0}, 0, 1, {53, 64, 1, 0}},
        {"up: custom side band reaches the middle", true, '^', {63.5f, 64, 1, 0}, 0, 1, {63.5f, 64, 1, 0}},
        {"up: built-in point from 12 px", false, '^', {64, 52, 0, 1}, 0, 1, {64, 52, 0, 1}},
        {"up: custom point needs 16 px", true, '^', {64, 52, 0, 1}, 0, 0, {64, 52, 0, 1}},
        {"up: custom point at 16 px", true, '^', {64, 48, 0, 1}, 0, 1, {64, 48, 0, 1}},
        {"up: base bumps her head", false, '^', {64, 90, 0, -2}, 0, 0, {64, 96, 0, 0.5f}},
        {"left: base pushes out while alive", false, '<', {84, 64, -1, 0}, 0, 0, {96, 64, 0, 0}},
        {"left: built-in base no longer pushes the dead", false, '<', {84, 64, -1, 0}, 5, 5, {84, 64, -1, 0}},
        {"left: custom base pushes the dead too", true, '<', {84, 64, -1, 0}, 5, 5, {96, 64, 0, 0}},
        {"left: point from the left edge", false, '<', {48, 64, 1, 0}, 0, 1, {48, 64, 1, 0}},
        {"left: built-in top band", false, '<', {70, 39, 0, 0}, 0, 1, {70, 39, 0, 0}},
        {"left: custom top band is thinner, the base pushes", true, '<', {70, 39, 0, 0}, 0, 0, {96, 39, 0, 0}},
        {"left: custom point kills and ends the column", true, '<', {64, 39, 0, 0}, 0, 1, {64, 39, 0, 0}},
        {"right: base pushes left", false, '>', {50, 64, 1, 0}, 0, 0, {48, 64, 0, 0}},
        {"right: point", false, '>', {70, 64, -1, 0}, 0, 1, {70, 64, -1, 0}},
        {"down: she stands on it", false, 'v', {64, 32.125f, 0, 0.125f}, 0, 0, {64, 32, 0, 0}},
        {"down: built-in point from 12 px", false, 'v', {64, 76, 0, -1}, 0, 1, {64, 76, 0, -1}},
        {"down: custom point needs 16 px", true, 'v', {64, 76, 0, -1}, 0, 0, {64, 76, 0, -1}},
        {"down: custom point at 16 px", true, 'v', {64, 80, 0, -1}, 0, 1, {64, 80, 0, -1}},
    };
    for (const Case& c : cases) {
        const std::string spike_row = std::string("..") + c.spike + ".";
        BuildStage({"....", "....", spike_row, "....", "...."}, c.custom);
        PlaceGirl(c.from.x, c.from.y, c.from.vx, c.from.vy);
        // A nonzero start value stands for a girl who is already dead. It has to be set after
        // BuildStage and before the pass, because the built-in base push depends on it while the
        // custom one ignores it.
        DeathTrigger = c.death0;
        CollideTiles();
        EXPECT_EQ(DeathTrigger, c.want_death) << c.name;
        ExpectBody(c.want, c.name);
    }
}

// Cells are visited column by column, top to bottom. She spans 56 to 72 across and 52 to 84 down,
// so she reaches both keys. The spike in column 1 kills her and ends that column before key 1
// below it is looked at, while column 2 still gives key 2. The run without the spike proves that
// key 1 is within reach from this spot.
TEST(TileCollision, KillThatEndsTheColumnSkipsTheCellBelowOnly) {
    // A downward spike above key 1, key 2 in the next column; her head in the spike's point.
    for (bool spike : {true, false}) {
        BuildStage({"...", spike ? ".v." : "...", ".Kk"});
        PlaceGirl(56, 52, 0, -1);
        CollideTiles();
        EXPECT_EQ(DeathTrigger, spike ? 1 : 0);
        EXPECT_EQ(Player.keys[0], spike ? 0 : 1) << "the cell under the spike";
        EXPECT_EQ(Player.keys[1], 1) << "the next column goes on";
    }
}

// She rests at x = 55 across columns 1 and 2, so two neighbouring locks are both under her. The
// pass that opens lock 1 leaves lock 2 and its key alone, which is why the last case ends with
// "..l." and key 2 still held.
TEST(TileEffects, LocksOpenWithTheirOwnKeyOnePerPass) {
    struct Case {
        const char* name;
        const char* row;
        int key1, key2;
        const char* want_row;
        int want_key1, want_key2;
    };
    const Case cases[] = {
        {"no key: the lock is only a block", ".L..", 0, 0, ".L..", 0, 0},
        {"key 1 opens lock 1", ".L..", 1, 0, "....", 0, 0},
        {"key 1 does not open lock 2", ".l..", 1, 0, ".l..", 1, 0},
        {"two locks in one pass open one", ".Ll.", 1, 1, "..l.", 0, 1},
    };
    for (const Case& c : cases) {
        BuildStage({"....", c.row});
        PlaceGirl(55, 0.5f, 0, 0);
        Player.keys[0] = c.key1;
        Player.keys[1] = c.key2;
        CollideTiles();
        EXPECT_EQ(Player.y, 0.0f) << c.name << ": the lock holds her up even at rest";
        // The whole row is compared, not just the lock, so a change to a neighbouring cell fails
        // too. LegendCode turns each letter of the expected picture into its tile code.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Cell(i, 1), LegendCode(c.want_row[i], {})) << c.name << " column " << i;
        EXPECT_EQ(Player.keys[0], c.want_key1) << c.name;
        EXPECT_EQ(Player.keys[1], c.want_key2) << c.name;
    }
    // The second lock opens in the next pass.
    BuildStage({"....", ".Ll."});
    // She is placed once for both passes. The first lifts her to y = 0, where her feet at 32 just
    // touch the top edge of row 1; that still counts as contact, so the second pass can open lock
    // 2.
    PlaceGirl(55, 0.5f);
    Player.keys[0] = Player.keys[1] = 1;
    CollideTiles();
    CollideTiles();
    EXPECT_EQ(Cell(2, 1), 0);
}

// A plain block does not push a girl who stands still, but a lock does. Starting inside it at x =
// 40 she is moved to its right edge, 32 + 32 = 64. The cell keeps code 90, so the push does not
// open the lock.
TEST(TileEffects, LockPushesThroughToItsRightSideWhateverHerSpeed) {
    BuildStage({"...", ".L."});
    PlaceGirl(40, 32, 0, 0);
    CollideTiles();
    EXPECT_EQ(Player.x, 64.0f);
    EXPECT_EQ(Cell(1, 1), 90);
}

// Her right edge at 36 is 4 px into the block and her head at 52 is in its lower half, so walking
// in counts as a head hit although vy is 0. The item appears in the cell above, the block turns
// into code 3, and she is set below it at y = 64.
TEST(TileEffects, BalloonBlockReleasesItsItemOnceEvenFromTheSide) {
    BuildStage({"...", ".U.", "..."});
    PlaceGirl(20, 52, 1, 0); // walking right into it at head height
    CollideTiles();
    EXPECT_EQ(Cell(1, 0), 184);
    EXPECT_EQ(Cell(1, 1), 3);
    EXPECT_EQ(Player.y, 64.0f);
    EXPECT_EQ(Player.vy, 0.5f);
    EXPECT_EQ(Player.airborne, 1);
    // Struck again it is a plain block.
    Cell(1, 0) = 0;
    PlaceGirl(40, 70, 0, -1);
    CollideTiles();
    EXPECT_EQ(Cell(1, 0), 0);
}

// A block in row 0 has no cell above it. Cells are stored column after column with 45 rows each,
// so writing to row -1 of column 1 would land in row 44 of column 0. The 77 there would reveal
// such a write. The block is still used up and still bumps her.
TEST(TileEffects, BalloonBlockInTheTopRowReleasesNothing) {
    for (bool custom : {false, true}) {
        BuildStage({".U."}, custom, {}, 3, 45);
        Cell(0, 44) = 77; // the cell stored just before the block's column
        PlaceGirl(40, 20, 0, -1);
        CollideTiles();
        EXPECT_EQ(Cell(1, 0), 3);
        EXPECT_EQ(Cell(0, 44), 77);
        EXPECT_EQ(Player.y, 32.0f);
    }
}

TEST(TileEffects, QuestionBlockSetsTheCheckpointFromItsSpot) {
    struct Case {
        const char* name;
        int code;
        bool marker;
        float want_x, want_y;
    };
    // The tile code picks the spot: 4 takes spot 0 and 6 takes spot 1. The checkpoint is the spot
    // moved 8 px right, so 320 becomes 328 and 160 becomes 168, with y unchanged. An unset spot is
    // zero and gives (8, 0).
    const Case cases[] = {
        {"block 0 with its marker", 4, true, 328, 64},
        {"block 1 with its marker", 6, true, 168, 96},
        {"block 0 without a marker, at program start", 4, false, 8, 0},
    };
    for (const Case& c : cases) {
        BuildStage({"....", ".Q..", "...."}, false, {{'Q', c.code}});
        // Both spots are filled with different values, so a block that reads the wrong one shows
        // up in the expected x.
        if (c.marker) {
            RespawnSpots[0] = {320, 64};
            RespawnSpots[1] = {160, 96};
        }
        ScreenOrigin = {-640, -480};
        Player.keys[2] = 1;
        PlaceGirl(40, 62, 0, -2);
        CollideTiles();
        EXPECT_EQ(Checkpoint.x, c.want_x) << c.name;
        EXPECT_EQ(Checkpoint.y, c.want_y) << c.name;
        EXPECT_EQ(Checkpoint.origin_x, -640);
        EXPECT_EQ(Checkpoint.origin_y, -480);
        EXPECT_EQ(Checkpoint.keys[2], 1);
        EXPECT_EQ(Cell(1, 1), c.code + 1);
        EXPECT_EQ(Player.y, 64.0f);
        EXPECT_EQ(Player.vy, 0.5f);
        EXPECT_EQ(Player.airborne, 1);
    }
}

TEST(TileEffects, OnlyOneHeadHitPerPass) {
    // Two question blocks and a breakable block over her head: the first hit leaves vy = 0.5.
    BuildStage({"....", ".?2B", "...."}, false, {{'2', 6}});
    // The second spot would give 96 + 8 = 104. The expected 8 comes from the unset spot 0, which
    // proves that the first block alone set the checkpoint.
    RespawnSpots[1] = {96, 0};
    PlaceGirl(55, 62, 0, -2);
    CollideTiles();
    EXPECT_EQ(Cell(1, 1), 5);
    EXPECT_EQ(Cell(2, 1), 6);
    EXPECT_EQ(Checkpoint.x, 8.0f);
    // A used block does nothing when struck.
    BuildStage({"....", ".o..", "...."});
    PlaceGirl(40, 62, 0, -2);
    CollideTiles();
    EXPECT_EQ(Cell(1, 1), 5);
    EXPECT_EQ(Checkpoint.x, 0.0f);
    EXPECT_EQ(Player.vy, 0.5f);
}

TEST(TileEffects, BreakableBlockDebrisStartsAtHerX) {
    BuildStage({"....", ".B..", "...."});
    // With slot 0 taken, the debris has to go to slot 1, which shows that the table is searched
    // rather than overwritten from the start.
    DebrisTable[0].active = 1;
    PlaceGirl(40, 62, 0.5f, -2);
    CollideTiles();
    EXPECT_EQ(Cell(1, 1), 0);
    EXPECT_EQ(Player.y, 64.0f);
    const DebrisSlot& s = DebrisTable[1];
    ASSERT_EQ(s.active, 1) << "the first free slot";
    EXPECT_EQ(s.life, 0);
    // The pieces start 8 px either side of x = 40 and of y = 64, her height after the bump. The
    // left pair flies left and the right pair right, and the upper pair rises faster. Her own vx
    // of 0.5 is not added.
    const DebrisPiece want[4] = {{32, 56, -2, -6.5f}, {32, 72, -2, -4.5f}, {48, 56, 2, -6.5f}, {48, 72, 2, -4.5f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.pieces[i].x, want[i].x) << i;
        EXPECT_EQ(s.pieces[i].y, want[i].y) << i;
        EXPECT_EQ(s.pieces[i].vx, want[i].vx) << i;
        EXPECT_EQ(s.pieces[i].vy, want[i].vy) << i;
    }
    // With every slot taken the block still breaks.
    BuildStage({"....", ".B..", "...."});
    // A newly started slot gets life 0, so a 7 surviving in each slot shows that no running debris
    // was restarted.
    for (DebrisSlot& d : DebrisTable) d.active = 1, d.life = 7;
    PlaceGirl(40, 62, 0, -2);
    CollideTiles();
    EXPECT_EQ(Cell(1, 1), 0);
    for (const DebrisSlot& d : DebrisTable) ASSERT_EQ(d.life, 7);
}

TEST(TileEffects, NarrowZonesOfGoalSignAndKey) {
    // The special tile at column 1, row 1: L = T = 32.
    struct Case {
        const char* name;
        char tile;
        float x, y;
        bool fires;
    };
    // With the tile at 32, the goal fires for x between 32 and 48 and the key for x between 22 and
    // 58, both ends excluded. The goal's height band ends before y = 60, where 4 px of shared
    // height would remain.
    const Case cases[] = {
        {"goal: left edge open", 'G', 32, 32, false},    {"goal: just inside", 'G', 32.5f, 32, true},
        {"goal: right end open", 'G', 48, 32, false},    {"goal: height band", 'G', 40, 59.5f, true},
        {"goal: below the band", 'G', 40, 60, false},    {"sign: just inside", 'S', 47.5f, 5, true},
        {"sign: left edge open", 'S', 32, 32, false},    {"key: left end open", 'K', 22, 32, false},
        {"key: just inside left", 'K', 22.5f, 32, true}, {"key: right end open", 'K', 58, 32, false},
    };
    for (const Case& c : cases) {
        BuildStage({"...", std::string(".") + c.tile + ".", "..."});
        PlaceGirl(c.x, c.y);
        CollideTiles();
        if (c.tile == 'G') {
            EXPECT_EQ(ClearState, c.fires ? 1 : 0) << c.name;
        }
        if (c.tile == 'S') {
            EXPECT_EQ(SignNumber, c.fires ? 1 : 0) << c.name;
        }
        if (c.tile == 'K') {
            EXPECT_EQ(Player.keys[0], c.fires ? 1 : 0) << c.name;
        }
    }
    // A sign is shown only while she stands at it; the goal keeps a later clear state.
    BuildStage({"...", ".S.", "..."}, false, {{'S', 178}});
    PlaceGirl(40, 32);
    CollideTiles();
    EXPECT_EQ(SignNumber, 3);
    PlaceGirl(60, 32);
    CollideTiles();
    EXPECT_EQ(SignNumber, 0);
    BuildStage({"...", ".G.", "..."});
    ClearState = 2;
    PlaceGirl(40, 32);
    CollideTiles();
    EXPECT_EQ(ClearState, 2);
}

// Tile 96 launches spikes of code 20. Spike b has another code and d is already stuck, so both
// keep their state. The zone asks for more than 2 px of overlap: x = 18.5 puts her right edge at
// 34.5, 2.5 px into the tile, while x = 18 gives exactly 2 and does nothing.
TEST(TileEffects, TriggerLaunchesOnlyArmedTrapsOfItsKind) {
    BuildStage({"......", ".T....", "......"}, false, {{'T', 96}});
    const int a = AddSpike(20, 4, 0), b = AddSpike(22, 4, 1), c = AddSpike(20, 5, 0), d = AddSpike(20, 5, 2);
    TrapTable.state[d] = TrapState::Stuck;
    PlaceGirl(18.5f, 2.5f); // x in (18, 62), y in (2, 62)
    CollideTiles();
    EXPECT_EQ(TrapTable.state[a], TrapState::Flying);
    EXPECT_EQ(TrapTable.state[b], TrapState::Armed) << "another kind";
    EXPECT_EQ(TrapTable.state[c], TrapState::Flying);
    EXPECT_EQ(TrapTable.state[d], TrapState::Stuck);
    EXPECT_EQ(Cell(1, 1), 96) << "the trigger stays";
    PlaceGirl(18, 2.5f);
    // Spike a is armed again because the trigger is still in place and would launch it a second
    // time if the zone included its left end.
    TrapTable.state[a] = TrapState::Armed;
    CollideTiles();
    EXPECT_EQ(TrapTable.state[a], TrapState::Armed) << "left end of the zone is open";
}

TEST(TileEffects, BalloonItemsAndTheSamePassBalloonScan) {
    struct Case {
        int code;
        PlayerMode mode0;
        int want_timer;
    };
    // The expected timers are one less than 360, 720, 1440 and 2160, because the pass that takes
    // the balloon also uses up its first tick. The old value of 5 is replaced, not added to,
    // whatever mode she was in.
    const Case cases[] = {{184, PlayerMode::Normal, 359},
                          {185, PlayerMode::Normal, 719},
                          {186, PlayerMode::Balloon, 1439},
                          {187, PlayerMode::BalloonBurst, 2159}};
    for (const Case& c : cases) {
        BuildStage({"...", "...", ".u.", "..."}, false, {{'u', c.code}});
        Player.mode = c.mode0;
        Player.balloon_timer = 5;
        PlaceGirl(40, 70);
        CollideTiles();
        EXPECT_EQ(Player.mode, PlayerMode::Balloon) << c.code;
        EXPECT_EQ(Player.balloon_timer, c.want_timer) << c.code;
        EXPECT_EQ(Player.balloon_x, 32.0f);
        EXPECT_EQ(Player.balloon_y, 22.0f);
        EXPECT_EQ(Cell(1, 2), 0);
    }
    // The balloon just taken already bumps the block above it in the same pass.
    BuildStage({".#.", "...", ".u.", "..."});
    // The new balloon hangs 8 px left of her and 48 px above, so at y = 64 its top is at 16, in
    // the lower half of the block in row 0. It is set to the block's bottom at 32, which puts her
    // at 32 + 48 = 80.
    PlaceGirl(40, 64, 0, -1);
    CollideTiles();
    EXPECT_EQ(Player.y, 80.0f);
    EXPECT_EQ(Player.vy, 0.5f);
}

TEST(TileCollision, BalloonAgainstSpikeTiles) {
    // A left spike at column 2, row 1 (L = 64, T = 32); her body stays clear of it.
    struct Case {
        const char* name;
        float bx, by;
        PlayerMode want_mode;
        float want_x, want_vx;
    };
    // The balloon is placed apart from her body so that the contact can come from it alone. A push
    // sets her x from the spike, not from where she was: 64 + 39 = 103, although she started at
    // 150.
    const Case cases[] = {
        {"flat side pushes her right by 39", 85, 32, PlayerMode::Balloon, 103, 0},
        {"point bursts it and she keeps her motion", 40, 32, PlayerMode::BalloonBurst, 150, -1},
        {"beyond the point is nothing", 31.5f, 32, PlayerMode::Balloon, 150, -1},
    };
    for (const Case& c : cases) {
        BuildStage({"......", "..<...", "......", "......", "......"});
        Player.mode = PlayerMode::Balloon;
        Player.balloon_timer = 100;
        Player.balloon_x = c.bx;
        Player.balloon_y = c.by;
        PlaceGirl(150, 130, -1, 0);
        CollideTiles();
        EXPECT_EQ(Player.mode, c.want_mode) << c.name;
        EXPECT_EQ(Player.x, c.want_x) << c.name;
        EXPECT_EQ(Player.vx, c.want_vx) << c.name;
        EXPECT_EQ(Player.y, 130.0f) << c.name;
    }
}

TEST(TileCollision, ScanWindowStaysInsideTheStage) {
    // Above the stage the first row is still examined.
    BuildStage({"##..", "...."});
    // Her feet are at -32 + 32 = 0, exactly the top edge of row 0, so she lands although her whole
    // body is above the stage.
    PlaceGirl(10, -32, 0, 1);
    CollideTiles();
    EXPECT_EQ(Player.vy, 0.0f);
    // Cells stored beyond the stage's rows and columns are not part of it.
    BuildStage({"..", ".."});
    // Her feet at 72 would be in the upper half of the cell at column 1, row 2, and she would land
    // on it if the scan used the storage size instead of the stage's two rows.
    Cell(1, 2) = 3;
    Cell(2, 1) = 3;
    PlaceGirl(40, 40, 1, 1);
    CollideTiles();
    EXPECT_EQ(Player.vy, 1.0f);
    EXPECT_EQ(Player.vx, 1.0f);
    // Below the last row nothing is examined; no grid in play, nothing at all.
    BuildStage({"#", "#"});
    PlaceGirl(0, 70, 1, 1);
    CollideTiles();
    EXPECT_EQ(Player.vy, 1.0f);
    BuildStage({"..", "##"});
    // With this value the pass leaves before its first step. Even the sign number, which a normal
    // pass clears, keeps its 4, and the floor under her feet at 32.5 does not stop her.
    CustomSetActive = 2;
    PlaceGirl(10, 0.5f, 0, 1);
    SignNumber = 4;
    CollideTiles();
    EXPECT_EQ(Player.vy, 1.0f);
    EXPECT_EQ(SignNumber, 4);
}
