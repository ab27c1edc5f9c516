// The trap objects: flight, walls, direction cells, bouncers, contacts and the death stab.
#include "play_fixture.h"

using namespace playtest;

namespace {

// An empty built-in stage of the given size, the girl far from everything.
void EmptyStage(int columns, int rows, bool custom = false) {
    BuildStage({"."}, custom, {}, columns, rows);
    // She is parked here so that no trap touches her by accident. A test that wants a contact must
    // place her again after this call.
    PlaceGirl(600, 400);
}

} // namespace

TEST(TrapFlight, SpikesSnapFlushAgainstWalls) {
    struct Case {
        const char* name;
        int code, column, row;
        int wall_column, wall_row;
        bool wide; // a row of three wall cells centred on the wall cell
        int frames;
        float want_x, want_y;
        TrapState want_state;
    };
    // A spike stops only when a step takes it into the wall; resting flush is still flight. Moving
    // left from 128 by 8, it is at 96 after four frames, and the fifth reaches 88 and is set back
    // to 96 and stuck. Falling by 12 from 256 it passes 280 and reaches 292, which goes back to
    // 320 - 32 = 288.
    const Case cases[] = {
        {"left at 8: one frame short of the wall", 20, 4, 3, 2, 3, false, 4, 96, 96, TrapState::Flying},
        {"left at 8: 88 snaps back to 96", 20, 4, 3, 2, 3, false, 5, 96, 96, TrapState::Stuck},
        {"down at 12: two frames", 27, 1, 8, 1, 10, false, 2, 32, 280, TrapState::Flying},
        {"down at 12: 292 snaps to 288", 27, 1, 8, 1, 10, false, 3, 32, 288, TrapState::Stuck},
        {"down at 8: 288 is not yet in the floor", 23, 1, 8, 1, 10, false, 4, 32, 288, TrapState::Flying},
        {"down at 8: 296 snaps to 288", 23, 1, 8, 1, 10, false, 5, 32, 288, TrapState::Stuck},
        {"stuck stays", 23, 1, 8, 1, 10, false, 9, 32, 288, TrapState::Stuck},
        {"right at 12 into a wall", 25, 1, 2, 4, 2, false, 6, 96, 64, TrapState::Stuck},
        {"up at 8 into a ceiling", 22, 3, 5, 3, 2, true, 9, 96, 96, TrapState::Stuck},
        {"up into a lone block the right-edge probe shoves it left", 22, 3, 5, 3, 2, false, 9, 64, 88,
         TrapState::Stuck},
    };
    for (const Case& c : cases) {
        EmptyStage(12, 12);
        Cell(c.wall_column, c.wall_row) = 3;
        // The neighbours matter to an upward spike. Under a wide ceiling it is set back down to
        // 96. Under a lone block the probe at its right edge takes the block for a side wall, so x
        // goes from 96 to 64 and y stays at 88.
        if (c.wide) Cell(c.wall_column - 1, c.wall_row) = Cell(c.wall_column + 1, c.wall_row) = 3;
        const int n = AddSpike(c.code, c.column, c.row);
        TrapTable.state[n] = TrapState::Flying;
        for (int f = 0; f < c.frames; ++f) UpdateTraps();
        EXPECT_EQ(TrapTable.x[n], c.want_x) << c.name;
        EXPECT_EQ(TrapTable.y[n], c.want_y) << c.name;
        EXPECT_EQ(TrapTable.state[n], c.want_state) << c.name;
    }
}

TEST(TrapFlight, OnlyPlainBlocksStopSpikesAndHazards) {
    for (int code : {4, 16, 188, 190, 191}) {
        EmptyStage(12, 12);
        Cell(2, 3) = static_cast<TileCode>(code);
        const int s = AddSpike(20, 4, 3);
        TrapTable.state[s] = TrapState::Flying;
        const int h = AddHazard(160, 4, 5);
        Cell(2, 5) = static_cast<TileCode>(code);
        for (int f = 0; f < 6; ++f) UpdateTraps();
        // Six steps of 8 from 128 give 80, which is inside column 2 (64 to 96). A cell of code 3
        // there would have stopped the spike at 96 in the fifth frame.
        EXPECT_EQ(TrapTable.x[s], 80.0f) << code;
        EXPECT_EQ(TrapTable.state[s], TrapState::Flying) << code;
        EXPECT_EQ(TrapTable.mover_x[h], 104) << code;
        EXPECT_EQ(TrapTable.state[h], TrapState::Moving) << code;
    }
}

TEST(TrapFlight, PausedSpikeStaysDrawnAndStillKills) {
    EmptyStage(12, 12);
    const int n = AddSpike(20, 4, 3);
    TrapTable.state[n] = TrapState::Flying;
    // A pause stops the flight but not the contact check or the drawing. Her right edge at 134 is
    // 6 px into the point of the spike, which stays at 128.
    Paused = 1;
    PlaceGirl(118, 96); // at the left point
    CaptureSprites cap;
    UpdateTraps();
    EXPECT_EQ(TrapTable.x[n], 128.0f);
    // The contact records which side killed her, and the end of the pass turns that into 5. The
    // killer's kind is the spike's code minus 19, here 20 - 19 = 1.
    EXPECT_EQ(DeathTrigger, 5);
    EXPECT_EQ(KillerKind, 1);
    ASSERT_EQ(cap.sprites().size(), 1u);
    EXPECT_EQ(cap.sprites()[0].x, 128);
    EXPECT_EQ(cap.sprites()[0].src_x, 32);
}

// A direction cell acts when the hazard lies exactly over it. Eight steps of 8 from 64 end at 128,
// the left edge of column 4. Had a partial overlap been enough, it would have turned a frame
// earlier at 120. The new direction is set in the frame of arrival and the first step upward, 160
// to 156, comes in the next.
TEST(MovingHazards, DirectionCellsTurnOnlyAnExactCover) {
    for (bool on_path : {true, false}) {
        EmptyStage(12, 12);
        // In the second run the cell is one row below the path, which shows that the hazard does
        // not react to a direction cell it merely passes by.
        Cell(4, on_path ? 5 : 6) = 170;
        const int n = AddHazard(165, 2, 5); // right 8 from mover_x 64
        for (int f = 0; f < 8; ++f) UpdateTraps();
        EXPECT_EQ(TrapTable.mover_x[n], 128);
        EXPECT_EQ(TrapTable.direction[n], on_path ? 2 : 5);
        UpdateTraps();
        EXPECT_EQ(TrapTable.mover_x[n], on_path ? 128 : 136);
        EXPECT_EQ(TrapTable.mover_y[n], on_path ? 156 : 160);
    }
}

// The hazard steps from 96 to 100, meets the wall at 128 and is set back to 96 as stopped. The
// contact check of that same frame still kills; from the next frame on it is only drawn.
TEST(MovingHazards, KillsInTheFrameItStopsAndNeverAfter) {
    for (bool in_reach : {true, false}) {
        EmptyStage(12, 12);
        Cell(4, 2) = 3;
        const int n = AddHazard(161, 3, 2); // right 4, one step from the wall
        if (in_reach) PlaceGirl(110, 64);
        UpdateTraps();
        EXPECT_EQ(TrapTable.state[n], TrapState::Stopped);
        EXPECT_EQ(TrapTable.mover_x[n], 96);
        EXPECT_EQ(DeathTrigger, in_reach ? 5 : 0);
        // The second half needs a DeathTrigger that is still 0, so the run in which she has just
        // been killed stops here.
        if (in_reach) continue;
        PlaceGirl(110, 64);
        CaptureSprites cap;
        UpdateTraps();
        EXPECT_EQ(DeathTrigger, 0) << "a stopped hazard is harmless";
        ASSERT_EQ(cap.sprites().size(), 1u) << "and still drawn";
        EXPECT_EQ(cap.sprites()[0].src_x, 256);
    }
}

TEST(Bouncers, ReboundFromExposedFaces) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        float x, y, step_x, step_y;
        int frames;
        float want_x, want_y, want_step_x, want_step_y;
    };
    // A bouncer turns at a face between two cells of different code, is set flush to it and
    // reverses the step on that axis alone. Under the ceiling that ends at 96, y goes 100, 96, 92;
    // being flush at 96 does nothing, and 92 is set back to 96 with the step turned to 4. In the
    // corner case both axes cross at once: 34 and 66 become 30 and 62, then 32 and 64.
    const Case cases[] = {
        {"under a ceiling it turns down, flush",
         {"..........", "..........", "##########", "..........", ".........."},
         100,
         100,
         -4,
         -4,
         2,
         92,
         96,
         -4,
         4},
        {"just below the rebound band nothing yet",
         {"..........", "..........", "##########", "..........", ".........."},
         100,
         100,
         -4,
         -4,
         1,
         96,
         96,
         -4,
         -4},
        {"inside a region of one code nothing rebounds",
         {"..........", ".####.....", ".####.....", ".####.....", ".####....."},
         70,
         66,
         -4,
         -4,
         1,
         66,
         62,
         -4,
         -4},
        {"another solid code is another surface",
         {"..........", ".####.....", ".HHHH.....", ".####.....", ".####....."},
         70,
         66,
         -4,
         -4,
         1,
         66,
         64,
         -4,
         4},
        {"the invisible 190 is solid",
         {"..........", "..........", "..H.......", "..........", ".........."},
         64,
         100,
         -4,
         -4,
         2,
         56,
         96,
         -4,
         4},
        {"ice is not solid for bouncers",
         {"..........", "..........", "..I.......", "..........", ".........."},
         64,
         100,
         -4,
         -4,
         2,
         56,
         92,
         -4,
         -4},
        {"a corner of two cells turns both ways",
         {"..........", "##########", "#.........", "#.........", "#........."},
         34,
         66,
         -4,
         -4,
         1,
         32,
         64,
         4,
         4},
    };
    for (const Case& c : cases) {
        ResetAllGlobals();
        // The stage is made 10 by 5 first and the picture is then painted in cell by cell, so the
        // grid size does not depend on the picture. The bouncer is added afterwards at a free
        // pixel position rather than at a cell.
        BuildStage({"."}, false, {}, 10, 5);
        for (int j = 0; j < static_cast<int>(c.rows.size()); ++j)
            for (int i = 0; i < static_cast<int>(c.rows[j].size()); ++i) Cell(i, j) = LegendCode(c.rows[j][i], {});
        PlaceGirl(600, 400);
        const int n = AddBouncer(c.x, c.y, c.step_x, c.step_y);
        for (int f = 0; f < c.frames; ++f) UpdateTraps();
        EXPECT_EQ(TrapTable.x[n], c.want_x) << c.name;
        EXPECT_EQ(TrapTable.y[n], c.want_y) << c.name;
        EXPECT_EQ(TrapTable.step_x[n], c.want_step_x) << c.name;
        EXPECT_EQ(TrapTable.step_y[n], c.want_step_y) << c.name;
    }
}

// The border of the stage holds a bouncer without turning it, so its step keeps its sign and it
// stays there in later frames. Five steps of 4 would otherwise carry it 16 px too far.
TEST(Bouncers, PinnedAtTheBorderOfTheStage) {
    struct Case {
        const char* name;
        bool custom;
        float x, y, step;
        float want;
    };
    const Case cases[] = {
        {"top left", false, 4, 4, -4, 0},
        {"bottom right of a 10 x 8 stage", false, 316, 252, 4, -1},
        {"bottom right of a custom stage", true, 1916, 1436, 4, -2},
    };
    for (const Case& c : cases) {
        EmptyStage(10, 8, c.custom);
        const int n = AddBouncer(c.x, c.y, c.step, c.step);
        for (int f = 0; f < 5; ++f) UpdateTraps();
        // The want field is a marker, not a coordinate: 0 stands for the top left corner, -1 for
        // the size of the built-in stage (10 * 32 by 8 * 32) and -2 for the custom size, 60 * 32
        // by 45 * 32. The limit applies to the bouncer's own x and y, so they may equal the full
        // width and height.
        const float want_x = c.want == 0 ? 0 : (c.want == -1 ? 320 : 1920);
        const float want_y = c.want == 0 ? 0 : (c.want == -1 ? 256 : 1440);
        EXPECT_EQ(TrapTable.x[n], want_x) << c.name;
        EXPECT_EQ(TrapTable.y[n], want_y) << c.name;
        EXPECT_EQ(TrapTable.step_x[n], c.step) << c.name << ": velocity kept";
        EXPECT_EQ(TrapTable.step_y[n], c.step) << c.name;
    }
    // A solid last column has an exposed face toward the outside.
    EmptyStage(10, 8);
    for (int j = 0; j < 8; ++j) Cell(9, j) = 3;
    // The bouncer starts just outside column 9, whose right face is at 320. One step takes it to
    // 316, inside the wall, and it is set back to 320 with its x step reversed.
    const int n = AddBouncer(320, 100, -4, 4);
    UpdateTraps();
    EXPECT_EQ(TrapTable.x[n], 320.0f);
    EXPECT_EQ(TrapTable.step_x[n], 4.0f);
}

// Built-in stages clamp to the size they were built with, custom ones to a fixed 60 by 45 even
// though this one is built as 10 by 8. So (40, 40) reads cell (9, 7) in one and (59, 44) in the
// other.
TEST(TrapTileAt, ClampsIntoTheStage) {
    struct Case {
        bool custom;
        int i, j;
        int want;
    };
    const Case cases[] = {
        {false, -5, -5, 11}, {false, 9, 7, 22},  {false, 40, 40, 22}, {false, 9, -1, 33},
        {false, 3, 2, 44},   {true, 70, 50, 55}, {true, 59, 44, 55},  {true, -1, 100, 66},
    };
    for (const Case& c : cases) {
        EmptyStage(10, 8, c.custom);
        // Each cell a case can end in holds its own number, so a wrong clamp on either axis gives
        // a wrong value instead of a lucky match.
        Cell(0, 0) = 11;
        Cell(9, 7) = 22;
        Cell(9, 0) = 33;
        Cell(3, 2) = 44;
        Cell(59, 44) = 55;
        Cell(0, 44) = 66;
        EXPECT_EQ(TrapTileAt(c.i, c.j), c.want) << c.custom << " " << c.i << "," << c.j;
    }
}

TEST(SpikeContacts, FacesOfTheFourDirections) {
    // The spike at X = 96, Y = 160.
    struct Case {
        const char* name;
        int code;
        float x, y, vx, vy;
        int death0;
        int want_death;
        float want_x, want_y, want_vx, want_vy;
        int want_airborne;
    };
    // Ends of the zones differ by side: the left spike's base still catches her at x = 128, its
    // far end, while the right spike's base lets her go at x = 80. On the upward spike, feet at
    // 129 + 32 = 161 are 1 px in and harmless, but 164 kills.
    const Case cases[] = {
        {"left: base pushes her right", 20, 120, 160, -1, 0, 0, 0, 128, 160, 0, 0, 1},
        {"left: base at its far end", 20, 128, 160, -1, 0, 0, 0, 128, 160, 0, 0, 1},
        {"left: point from the left", 20, 80, 160, 1, 0, 0, 1, 80, 160, 1, 0, 1},
        {"right: base pushes her left", 21, 82, 160, 1, 0, 0, 0, 80, 160, 0, 0, 1},
        {"right: base end open", 21, 80, 160, 1, 0, 0, 0, 80, 160, 1, 0, 1},
        {"right: point", 21, 120, 160, -1, 0, 0, 1, 120, 160, -1, 0, 1},
        {"up: feet 4 px into the point", 22, 96, 132, 0, 1, 0, 3, 96, 132, 0, 1, 1},
        {"up: feet on its top edge are safe", 22, 96, 129, 0, 1, 0, 0, 96, 129, 0, 1, 1},
        {"up: base bumps", 22, 96, 190, 0, -1, 0, 0, 96, 192, 0, 0.5f, 1},
        {"up: side strip", 22, 83, 160, 1, 0, 0, 1, 83, 160, 1, 0, 1},
        {"down: she stands on it", 23, 96, 128.125f, 0, 0.125f, 0, 0, 96, 128, 0, 0, 0},
        {"down: head in the point", 23, 96, 172, 0, -1, 0, 4, 96, 172, 0, -1, 1},
        {"down: the dead are not held up", 23, 96, 128.125f, 0, 0.125f, 5, 5, 96, 128.125f, 0, 0.125f, 1},
    };
    for (const Case& c : cases) {
        EmptyStage(12, 12);
        const int n = AddSpike(c.code, 3, 5);
        PlaceGirl(c.x, c.y, c.vx, c.vy);
        Player.airborne = 1;
        DeathTrigger = c.death0;
        // SpikeContact is called directly because the full pass would turn the result into 5. Here
        // the side is still visible: 1 for a side, 3 for her feet and 4 for her head.
        SpikeContact(n);
        EXPECT_EQ(DeathTrigger, c.want_death) << c.name;
        // The kind is expected only when this contact did the killing. A girl already dead at the
        // start, or one merely pushed by a base, leaves it at 0.
        EXPECT_EQ(KillerKind, c.want_death >= 1 && c.want_death <= 4 && c.death0 == 0 ? c.code - 19 : 0) << c.name;
        EXPECT_EQ(Player.x, c.want_x) << c.name;
        EXPECT_EQ(Player.y, c.want_y) << c.name;
        EXPECT_EQ(Player.vx, c.want_vx) << c.name;
        EXPECT_EQ(Player.vy, c.want_vy) << c.name;
        EXPECT_EQ(Player.airborne, c.want_airborne) << c.name;
    }
}

TEST(SpikeContacts, BalloonBurstsOnPointsAndRestsOnBases) {
    // The spike at X = 96, Y = 160; her body far below.
    struct Case {
        const char* name;
        int code;
        float bx, by;
        PlayerMode want_mode;
        float want_x, want_y;
        int airborne0, want_airborne;
    };
    // Her new place comes from the spike through the balloon's offset. The left base puts her at
    // 96 + 39 = 135. The upward base sets the balloon's top to 192 and so her to 192 + 48 = 240.
    // The downward base rests the balloon at 128 and her at 128 + 48 = 176, which counts as
    // landing and clears airborne.
    const Case cases[] = {
        {"only the balloon touches a point: it bursts, she lives", 22, 96, 136, PlayerMode::BalloonBurst, 300, 400, 1,
         1},
        {"left base pushes by 39", 20, 120, 160, PlayerMode::Balloon, 135, 400, 1, 1},
        {"up base bumps it and makes her airborne", 22, 96, 180, PlayerMode::Balloon, 300, 240, 0, 1},
        {"down base holds it up and lands her", 23, 96, 136, PlayerMode::Balloon, 300, 176, 1, 0},
    };
    for (const Case& c : cases) {
        EmptyStage(20, 15);
        const int n = AddSpike(c.code, 3, 5);
        PlaceGirl(300, 400, 1, 1);
        Player.airborne = c.airborne0;
        Player.mode = PlayerMode::Balloon;
        Player.balloon_timer = 100;
        Player.balloon_x = c.bx;
        Player.balloon_y = c.by;
        UpdateTraps();
        EXPECT_EQ(Player.mode, c.want_mode) << c.name;
        EXPECT_EQ(Player.x, c.want_x) << c.name;
        EXPECT_EQ(Player.y, c.want_y) << c.name;
        EXPECT_EQ(Player.airborne, c.want_airborne) << c.name;
        EXPECT_EQ(DeathTrigger, 0) << c.name;
        (void)n;
    }
}

// When a spike kills, each spike with the same code jumps 10 px the way it points, whether it
// touched her, is far off or is already stuck. A code that differs by 4 points the same way but is
// another kind and does not move.
TEST(DeathStab, EverySpikeOfTheKillingKindJabsTen) {
    struct Case {
        const char* name;
        int code;
        float girl_y;
        float vy;
        float want_dy;
    };
    const Case cases[] = {
        {"upward spikes jab up", 22, 132, 1, -10},
        {"downward spikes jab down", 23, 185, -1, 10},
    };
    for (const Case& c : cases) {
        EmptyStage(12, 12);
        const int touched = AddSpike(c.code, 3, 5);
        const int far = AddSpike(c.code, 8, 5);
        const int walled = AddSpike(c.code, 10, 5);
        const int other = AddSpike(c.code + 4, 6, 5); // same direction, another kind
        TrapTable.state[far] = TrapState::Stuck;
        // The wall lies just past the tip of the last spike: row 4 ends at 160 and row 6 starts at
        // 192. It is three cells wide so that the spike is set back along its own axis and not
        // shoved sideways.
        for (int i = 9; i < 12; ++i) Cell(i, c.want_dy < 0 ? 4 : 6) = 3; // the jab of this one reaches into a wall
        PlaceGirl(96, c.girl_y, 0, c.vy);
        UpdateTraps();
        EXPECT_EQ(DeathTrigger, 5) << c.name;
        EXPECT_EQ(KillerKind, c.code - 19) << c.name;
        EXPECT_EQ(TrapTable.y[touched], 160 + c.want_dy) << c.name;
        EXPECT_EQ(TrapTable.y[far], 160 + c.want_dy) << c.name;
        EXPECT_EQ(TrapTable.y[walled], 160.0f) << c.name << ": snapped back against the wall";
        EXPECT_EQ(TrapTable.state[walled], TrapState::Stuck) << c.name;
        EXPECT_EQ(TrapTable.state[touched], TrapState::Armed) << c.name;
        EXPECT_EQ(TrapTable.y[other], 160.0f) << c.name;
        // The trigger is already 5 when the second pass starts, so the jab does not repeat and the
        // spikes stay 10 px out.
        UpdateTraps();
        EXPECT_EQ(TrapTable.y[touched], 160 + c.want_dy) << c.name << ": once only";
    }
}

TEST(DeathStab, FirstKillWinsAndAHazardTouchCancelsTheJab) {
    // Two spikes on the same cell: the lower number names the killer.
    for (bool swap : {false, true}) {
        // Both spikes reach her at the same depth, 6 px into the point, so the order in which they
        // were added decides. Code 24 gives kind 5 and code 20 gives kind 1.
        EmptyStage(12, 12);
        AddSpike(swap ? 20 : 24, 3, 5);
        AddSpike(swap ? 24 : 20, 3, 5);
        PlaceGirl(86, 160);
        UpdateTraps();
        EXPECT_EQ(KillerKind, swap ? 1 : 5);
        EXPECT_EQ(DeathTrigger, 5);
    }
    // A spike kill (3) then a moving hazard touch: 5 before the stab, the kind kept.
    EmptyStage(12, 12);
    const int spike = AddSpike(22, 3, 5);
    // The hazard touches her after the spike has set the trigger to 3 and before the jab is
    // decided. It raises the trigger to 5, so the spike stays at 160, but it does not replace the
    // kind already recorded.
    AddHazard(160, 3, 4);
    PlaceGirl(96, 132);
    UpdateTraps();
    EXPECT_EQ(DeathTrigger, 5);
    EXPECT_EQ(KillerKind, 3);
    EXPECT_EQ(TrapTable.y[spike], 160.0f);
    // A kill by the tile pass earlier in the frame keeps every spike from killing.
    EmptyStage(12, 12);
    AddSpike(20, 3, 5);
    PlaceGirl(86, 160);
    // A nonzero trigger on entry blocks further spike kills, so no kind is recorded even though
    // her edge is in the point. The pass still ends with 5.
    DeathTrigger = 1;
    UpdateTraps();
    EXPECT_EQ(KillerKind, 0);
    EXPECT_EQ(DeathTrigger, 5);
}

TEST(TrapPass, HaltedFramesKeepObjectsStillAndBouncersHarmless) {
    struct Case {
        const char* name;
        int object; // 0 bouncer, 1 moving hazard, 2 armed spike
        bool halted;
        int want_death;
    };
    const Case cases[] = {
        {"bouncer in a halted frame", 0, true, 0},
        {"bouncer in play", 0, false, 5},
        {"moving hazard in a halted frame", 1, true, 5},
        {"spike in a halted frame", 2, true, 5},
    };
    for (const Case& c : cases) {
        // Five states halt the pass: a fade, a pause, a clear state, a room scroll and a running
        // death. Each is tried on its own. The case in normal play has nothing to vary, so it runs
        // once and skips the other rounds.
        for (int halt = 0; halt < 5; ++halt) {
            EmptyStage(12, 12);
            int n = 0;
            if (c.object == 0) n = AddBouncer(100, 100, 4, 4);
            if (c.object == 1) n = AddHazard(161, 3, 3);
            if (c.object == 2) n = AddSpike(20, 3, 3);
            PlaceGirl(100, 100);
            if (c.object == 2) PlaceGirl(86, 96);
            if (c.halted) {
                FadeActive = halt == 0;
                Paused = halt == 1;
                ClearState = halt == 2 ? 1 : 0;
                RoomScroll = halt == 3 ? ScrollDown : ScrollNone;
                DeathState = halt == 4 ? 2 : 0;
            } else if (halt > 0) {
                continue;
            }
            // This confirms that the chosen state really halts the pass before anything is
            // concluded from it. In a halted frame hazards and spikes stand still but kill; a
            // bouncer does neither.
            ASSERT_EQ(TrapPassHalted(), c.halted);
            UpdateTraps();
            EXPECT_EQ(DeathTrigger, c.want_death) << c.name << " " << halt;
            if (c.halted && c.object == 0) {
                EXPECT_EQ(TrapTable.x[n], 100.0f) << c.name;
            }
            if (c.halted && c.object == 1) {
                EXPECT_EQ(TrapTable.mover_x[n], 96) << c.name;
            }
        }
    }
}

TEST(TrapPass, HazardsBurstTheBalloonBouncersDoNot) {
    for (bool bouncer : {false, true}) {
        EmptyStage(20, 15);
        if (bouncer)
            AddBouncer(96, 96, 0, 0);
        else
            AddHazard(161, 3, 3);
        // The hazard moves 4 px before its contact is checked, from 96 to 100, whereas the bouncer
        // with zero steps stays at 96. The balloon sits 29.5 px right and 27.5 px above that
        // place, so the two overlap by a corner only.
        const float X = bouncer ? 96 : 100;
        Player.mode = PlayerMode::Balloon;
        Player.balloon_timer = 100;
        Player.balloon_x = X + 29.5f;
        Player.balloon_y = 96 - 27.5f;
        UpdateTraps();
        EXPECT_EQ(Player.mode, bouncer ? PlayerMode::Balloon : PlayerMode::BalloonBurst);
        EXPECT_EQ(DeathTrigger, 0);
    }
}

TEST(TrapPass, DrawingOrderAndPlaces) {
    EmptyStage(30, 15);
    ScreenOrigin = {-640, 0};
    // The bouncer is added first and expected last, so the drawing order cannot simply follow the
    // order of adding. Its fractional x shows the truncation: 700.9 is drawn at 700 - 640 = 60.
    const int b = AddBouncer(700.9f, 50, 0, 0);
    const int s = AddSpike(21, 22, 2);
    const int h = AddHazard(163, 25, 4);
    // Stuck and stopped objects do not move during the pass, so the expected places are simply
    // column times 32, shifted by the screen origin.
    TrapTable.state[s] = TrapState::Stuck;
    TrapTable.state[h] = TrapState::Stopped;
    CaptureSprites cap;
    UpdateTraps();
    // The check must be fatal, because the references below index three sprites and would read
    // past the end of a shorter list.
    ASSERT_EQ(cap.sprites().size(), 3u);
    const PlaySprite& first = cap.sprites()[0];
    const PlaySprite& second = cap.sprites()[1];
    const PlaySprite& third = cap.sprites()[2];
    EXPECT_EQ(first.x, 704 - 640);
    EXPECT_EQ(first.src_x, 64) << "a right spike";
    EXPECT_EQ(second.x, 800 - 640);
    EXPECT_EQ(second.y, 128);
    EXPECT_EQ(second.src_x, 256);
    EXPECT_EQ(third.x, 700 - 640) << "bouncers last, truncated";
    EXPECT_EQ(third.src_x, 256);
    for (const PlaySprite& p : cap.sprites()) {
        EXPECT_EQ(p.image, MapPartsImage);
        EXPECT_EQ(p.src_y, 0);
        EXPECT_EQ(p.w, 32);
        EXPECT_EQ(p.h, 32);
        EXPECT_EQ(p.mirrored, 0);
    }
    (void)b;
}
