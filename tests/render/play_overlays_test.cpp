/*
 * Checks the debris, blood, game-over, clear and pause steps of a play frame by setting global
 * state by hand and running just those steps. Tests that need keys build a KeyFeed first, then a
 * stage helper resets the globals and sets up play, and only then does the test set its own
 * trigger or state. Each frame samples the key script, runs the steps and presents, so script
 * frame numbers line up with the number of steps run. Results are read back from the same globals
 * and, for a clear, from the save file in the KeyFeed's temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "key_feed.h"
#include "render/render.h"
#include "shell/play_frame.h"
#include "support/e2e.h"

namespace {

// The steps of a play frame after the trap pass, in PlayFrame's order: debris,
// sign, death and blood, game over, clear and pause.
void OverlaySteps() {
    // The flag is tested before it is set, so UpdateTraps itself is skipped and running starts
    // with the step after it. Walking the real table keeps these tests on the game's own step
    // order.
    bool after_traps = false;
    for (const PlayStep step : PlayFrameSteps) {
        if (after_traps) step();
        if (step == UpdateTraps) after_traps = true;
    }
}

// A built-in stage of 10 x 10 cells with one block at column 2, row 3.
void SmallStageWithBlock(TileCode block) {
    // The reset has to come first: the state is global, so leftovers from an earlier test or table
    // row would leak in, and a reset after the assignments would wipe them.
    ResetAllGlobals();
    SceneState = Playing;
    CurrentStage = 5;
    MapColumns = 10;
    MapRows = 10;
    // StageMap is stored column by column with 45 rows to a column, so column 2, row 3 is index
    // 93, even though this stage uses only 10 rows.
    StageMap[2 * 45 + 3] = block;
    Options[OptionBlood] = 1;
}

// A custom stage 0 with a start, a goal and a balloon item that the
// girl has taken (gone from the live grid, still in the pristine one).
void CustomStageWithTakenBalloon() {
    ResetAllGlobals();
    SceneState = Playing;
    CustomSetActive = 1;
    StageCursor = 0;
    // The pristine map is stored row by row, 60 cells to a row, unlike the live map, which goes
    // column by column.
    auto pristine = [](int column, int row) -> TileCode& { return SetPristineMaps[0][60 * row + column]; };
    pristine(1, 10) = 1;
    pristine(15, 10) = 2;
    pristine(7, 9) = 184;
    // Copies while swapping the layout: the balloon at column 7, row 9 is pristine index 547; 547
    // % 60 = 7 and 547 / 60 = 9, giving live index 45 * 7 + 9 = 324.
    for (int k = 0; k < SetMapCells; ++k) SetLiveMaps[0][45 * (k % 60) + k / 60] = SetPristineMaps[0][k];
    SetLiveMaps[0][45 * 7 + 9] = 0;
}

} // namespace

TEST(Debris, FallsAndLivesFor121Updates) {
    ResetAllGlobals();
    SceneState = Playing;
    DebrisSlot& slot = DebrisTable[7];
    slot.active = 1;
    // Position, then velocity. One update raises vy by 0.3 to -1.7 and then moves y from 50 to
    // 48.3; moving first would give 48.
    slot.pieces[2] = {100, 50, 1, -2};
    OverlaySteps();
    EXPECT_FLOAT_EQ(slot.pieces[2].vy, -1.7f);
    EXPECT_FLOAT_EQ(slot.pieces[2].y, 48.3f) << "gravity comes before the move";
    EXPECT_FLOAT_EQ(slot.pieces[2].x, 101);
    // Starts at 1 because one update has already run, making 120 in total when the loop ends.
    for (int i = 1; i < 120; ++i) OverlaySteps();
    EXPECT_EQ(slot.active, 1) << "still flying after 120 updates";
    OverlaySteps();
    EXPECT_EQ(slot.active, 0) << "gone after the 121st";
    EXPECT_EQ(slot.life, 0);
}

// One drop against a block at (2, 3), whose faces are x 64..96, y 96..128.
TEST(BloodSpray, DropsMeetTheFacesOfSolidBlocks) {
    struct Case {
        const char* name;
        TileCode block;
        float x, y, vx, vy;
        float want_x, want_y, want_vx, want_vy;
        int want_active;
    };
    // A drop moves by 0.005 of its speed and then gains 9 in vy: through the spike, y goes 94.5 +
    // 0.5 = 95 and vy 100 to 109. At the left face, 63 + 1 = 64 touches the block, so x goes back
    // to 63 and vx 200 turns into -0.2. In free flight vx loses 1.25%, as -800 to -790.
    const Case cases[] = {
        {"rests on the top face", 3, 80, 94.5f, 0, 100, 80, 95, 0, 0.8f, 1},
        {"drops back from the underside", 188, 80, 127, 0, -100, 80, 127, 0, 2.4f, 1},
        {"stopped by the left face", 90, 63, 110, 200, 0, 63, 110, -0.2f, 9, 1},
        {"stopped by the right face", 191, 96.5f, 110, -200, 0, 95, 110, 0.2f, 9, 1},
        {"a spike is not solid for blood", 16, 80, 94.5f, 0, 100, 80, 95, 0, 109, 1},
        {"a lock for key 3 is solid, a key is not", 93, 80, 94.5f, 0, 100, 80, 95, 0, 109, 1},
        {"leaves through the left edge", 3, 2, 50, -800, 0, -2, 50, -790, 9, 0},
        {"leaves past the last column", 3, 287.9f, 50, 100, 0, 288.4f, 50, 98.75f, 9, 0},
    };
    for (const Case& c : cases) {
        SmallStageWithBlock(c.block);
        // Turns the spray on without a death, so the one drop placed below is the one under test.
        BloodState = 2;
        BloodParticle& p = BloodSpray[100];
        p = {1, c.x, c.y, c.vx, c.vy, 0, 0};
        OverlaySteps();
        EXPECT_EQ(p.active, c.want_active) << c.name;
        EXPECT_FLOAT_EQ(p.x, c.want_x) << c.name;
        EXPECT_FLOAT_EQ(p.y, c.want_y) << c.name;
        EXPECT_FLOAT_EQ(p.vx, c.want_vx) << c.name;
        EXPECT_FLOAT_EQ(p.vy, c.want_vy) << c.name;
    }
}

TEST(BloodSpray, RunsUnseenWithTheBloodOptionOff) {
    SmallStageWithBlock(3);
    Options[OptionBlood] = 0;
    Player.x = 80;
    Player.y = 40;
    DeathTrigger = 1;
    OverlaySteps();
    EXPECT_EQ(DeathState, 1);
    EXPECT_EQ(BloodState, 2);
    int moved = 0;
    for (const BloodParticle& p : BloodSpray) {
        EXPECT_TRUE(p.vx >= -800 && p.vx <= 800);
        // Her centre is 8 right of and 16 below Player.x and Player.y: 80 + 8 = 88, 40 + 16 = 56.
        // A drop still exactly there has not moved.
        if (p.x != 88 || p.y != 56) ++moved;
    }
    EXPECT_GT(moved, 400) << "the spray is thrown from her centre and moves in the frame of the death";
}

// The death sets the latches, so keys held at that moment do nothing until
// they are let go and pressed again; R then puts her back at the checkpoint
// with the stage's taken items restored.
TEST(GameOver, HeldRWaitsForAFreshPressThenRestartsAtTheCheckpoint) {
    KeyFeed keys("0 R\n10 -\n12 R\n13 -\n");
    CustomStageWithTakenBalloon();
    // Screen origin, keys held, then her position. The player values below all differ from these,
    // so a restart that forgets a field shows up.
    Checkpoint = {-640, 0, {1, 0, 1}, 700, 300};
    Player.x = 900;
    Player.y = 200;
    Player.vx = 3;
    Player.mode = PlayerMode::Balloon;
    Player.balloon_timer = 50;
    Player.airborne = 1;
    DeathTrigger = 2;
    KillerKind = 16;
    // Covers script frames 0 to 11, including the release at frame 10 that frees the latch; the
    // single frame after it is 12, the fresh press.
    keys.Frames(12, OverlaySteps);
    EXPECT_EQ(DeathState, 1) << "R held through the death did not restart";
    EXPECT_EQ(Player.x, 900);
    keys.Frame(OverlaySteps);
    EXPECT_EQ(DeathState, 0);
    EXPECT_EQ(BloodState, 0);
    EXPECT_EQ(DeathTrigger, 0);
    EXPECT_EQ(KillerKind, 0);
    EXPECT_EQ(ScreenOrigin.x, -640);
    EXPECT_EQ(Player.x, 700);
    EXPECT_EQ(Player.y, 300);
    EXPECT_EQ(Player.vx, 0);
    EXPECT_EQ(Player.mode, PlayerMode::Normal);
    EXPECT_EQ(Player.balloon_timer, 0);
    EXPECT_EQ(Player.airborne, 0);
    EXPECT_EQ(Player.keys[0], 1);
    EXPECT_EQ(Player.keys[1], 0);
    EXPECT_EQ(SetLiveMaps[0][45 * 7 + 9], 184) << "the balloon item is back";
    EXPECT_EQ(SceneState, Playing);
}

TEST(GameOver, SGoesBackToTheSelectScreenOfTheStageKind) {
    for (int custom : {0, 1}) {
        // Built anew in each pass so that frame numbering and the script start again from 0.
        KeyFeed keys("0 -\n2 S\n");
        SmallStageWithBlock(3);
        CustomSetActive = custom;
        DeathTrigger = 5;
        keys.Frames(3, OverlaySteps);
        EXPECT_EQ(SceneState, custom ? BackToCustomSelect : BackToStageSelect);
    }
}

// Tab pauses only while she is alive and the stage is not cleared.
TEST(Pause, TabOnlyWhilePlaying) {
    struct Case {
        const char* name;
        int death_state, clear_state, fade;
        int want_paused;
    };
    const Case cases[] = {
        {"playing", 0, 0, 0, 1},
        {"game over screen", 1, 0, 0, 0},
        {"clear screen", 0, 2, 0, 0},
        {"during a fade", 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        KeyFeed keys("0 -\n1 Tab\n");
        SmallStageWithBlock(3);
        DeathState = c.death_state;
        // State 2 is the clear screen already showing. Starting from 1 would run the clear itself,
        // which opens a stage and saves.
        ClearState = c.clear_state;
        CurrentStage = 3;
        FadeActive = c.fade;
        keys.Frames(2, OverlaySteps);
        EXPECT_EQ(Paused, c.want_paused) << c.name;
    }
}

TEST(Pause, DGivesUpWithTheWholeDeathSequence) {
    KeyFeed keys("0 -\n1 Tab\n2 -\n3 D\n");
    SmallStageWithBlock(3);
    keys.Frames(3, OverlaySteps);
    ASSERT_EQ(Paused, 1);
    // Pause runs after the death step, so the trigger that D sets here is not acted on until the
    // next call.
    keys.Frame(OverlaySteps);
    EXPECT_EQ(Paused, 0);
    EXPECT_EQ(DeathTrigger, 5);
    EXPECT_EQ(DeathState, 0) << "she dies at the next call";
    keys.Frame(OverlaySteps);
    EXPECT_EQ(DeathState, 1);
    EXPECT_EQ(BloodState, 2);
    EXPECT_EQ(KeyLatches[LatchD], 1);
    EXPECT_EQ(KeyLatches[LatchTab], 0) << "latches follow their keys again after the death frame";
}

// A clear opens the next stage, writes the save file, and Z goes on.
TEST(StageClear, OpensTheNextStageSavesAndZGoesOn) {
    struct Case {
        const char* name;
        int custom, stage;
        // The open byte is a zero-based stage index, so stage 30 is byte 29, found at offset 39 of
        // the save file. A value of -1 skips the flag and save content checks.
        int want_stage, want_open_byte, want_scene_after_z;
        bool want_save;
    };
    // Clearing 29 and clearing 30 both end with CurrentStage at 30 and byte 29 set, yet Z leads to
    // different scenes, so CurrentStage alone cannot tell the two screens apart.
    const Case cases[] = {
        {"stage 29 opens 30", 0, 29, 30, 29, NextStage, true},
        {"stage 30 leads to the credits", 0, 30, 30, 29, ToCredits, true},
        {"stage 1 opens 2", 0, 1, 2, 1, NextStage, true},
        {"a custom stage changes nothing; Z does nothing", 1, 7, 7, -1, Playing, false},
    };
    for (const Case& c : cases) {
        KeyFeed keys("0 Z\n3 -\n5 Z\n");
        SmallStageWithBlock(3);
        CustomSetActive = c.custom;
        CurrentStage = c.stage;
        StageOpenFlags[0] = 1;
        StageOpenFlags[30] = StageOpenFlags[31] = 0xFF;
        ClearState = 1;
        // Frames 0 to 4 hold Z through the clear and then release it; the sixth frame below brings
        // the fresh press at script frame 5.
        keys.Frames(5, OverlaySteps);
        EXPECT_EQ(ClearState, 2) << c.name;
        EXPECT_EQ(SceneState, Playing) << c.name << ": Z held at the clear does nothing";
        EXPECT_EQ(CurrentStage, c.want_stage) << c.name;
        const std::string save = keys.dir().file("save.dat");
        EXPECT_EQ(e2e::FileExists(save), c.want_save) << c.name;
        if (c.want_open_byte >= 0) {
            EXPECT_EQ(StageOpenFlags[c.want_open_byte], 1) << c.name;
            const std::string bytes = e2e::ReadFile(save);
            ASSERT_EQ(bytes.size(), 46u) << c.name;
            EXPECT_EQ(bytes[10 + c.want_open_byte], 1) << c.name;
        }
        keys.Frame(OverlaySteps);
        EXPECT_EQ(SceneState, c.want_scene_after_z) << c.name;
    }
}

TEST(StageClear, SLeavesExceptOnTheAllClearScreen) {
    struct Case {
        int custom, stage, want_scene;
    };
    // Only built-in stage 30 ignores S and stays in Playing.
    const Case cases[] = {{0, 4, BackToStageSelect}, {0, 30, Playing}, {1, 4, BackToCustomSelect}};
    for (const Case& c : cases) {
        KeyFeed keys("0 -\n2 S\n");
        SmallStageWithBlock(3);
        CustomSetActive = c.custom;
        CurrentStage = c.stage;
        ClearState = 1;
        keys.Frames(3, OverlaySteps);
        EXPECT_EQ(SceneState, c.want_scene) << "custom " << c.custom << " stage " << c.stage;
    }
}

// Keys do nothing while a transition out of play draws its fade frames.
TEST(StageClear, KeysDoNothingOnceTheSceneHasChanged) {
    KeyFeed keys("0 -\n2 Z\n");
    SmallStageWithBlock(3);
    CurrentStage = 4;
    ClearState = 1;
    // Must follow the stage helper, which sets Playing. With the clear still pending, Z at frame 2
    // would otherwise move on to NextStage.
    SceneState = BackToStageSelect;
    keys.Frames(3, OverlaySteps);
    EXPECT_EQ(SceneState, BackToStageSelect);
}
