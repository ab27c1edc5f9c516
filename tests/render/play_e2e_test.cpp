// Play overlays seen from outside: the real game, headless, on small stages.
#include <gtest/gtest.h>

#include "game_run.h"

// Walking right into the spike kills her with R held all along: the held R
// does not restart; a fresh press puts her back at the start with the key
// and the lock of the stage back in place.
TEST(PlayOverlaysGame, DeathThenRetryAtTheCheckpointWithKeyAndLockBack) {
    GameRun run;
    run.PutStage(1, TrapStage());
    run.Play("0 R\n60 Right+R\n400 -\n410 R\n411 -\n420 Right\n", 700, {"--stage", "1"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const long died = run.FirstFrame("death_state", 1);
    ASSERT_GT(died, 0) << "the spike killed her";
    EXPECT_EQ(run.At(died)["blood_state"].i(), 2) << "the spray starts in the frame of the death";
    EXPECT_EQ(run.At(died - 1)["player"]["keys"][0].i(), 0) << "the key went into the lock";
    for (long f = died; f < 410; ++f) ASSERT_EQ(run.At(f)["death_state"].i(), 1) << "R held at the death, frame " << f;

    const e2e::Json& back = run.At(410);
    EXPECT_EQ(back["death_state"].i(), 0);
    EXPECT_EQ(back["blood_state"].i(), 0);
    EXPECT_EQ(back["death_trigger"].i(), 0);
    EXPECT_EQ(back["scene"].i(), 100);
    EXPECT_FLOAT_EQ(back["player"]["x"].f(), back["checkpoint"]["x"].f());
    EXPECT_FLOAT_EQ(back["player"]["y"].f(), back["checkpoint"]["y"].f());

    // Walking the same way again: the key is there to take and the lock
    // there to use it up, before the spike.
    const long again = run.FirstFrame("death_state", 1, 420);
    ASSERT_GT(again, 0) << "she dies at the spike again";
    long took_key = -1, used_key = -1;
    for (long f = 420; f < again; ++f) {
        const int key = run.At(f)["player"]["keys"][0].i();
        if (key == 1 && took_key < 0) took_key = f;
        if (key == 0 && took_key >= 0 && used_key < 0) used_key = f;
    }
    EXPECT_GT(took_key, 0) << "the key was put back";
    EXPECT_GT(used_key, 0) << "the lock was put back";
}

// Pausing freezes her; D on the pause screen gives the whole death; Tab on
// the game-over screen does nothing.
TEST(PlayOverlaysGame, PauseFreezesAndDGivesUp) {
    GameRun run;
    run.PutStage(1, TrapStage());
    run.Play("0 -\n110 Right\n120 Right+Tab\n121 Right\n150 D\n151 -\n160 Tab\n161 -\n", 200, {"--stage", "1"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    ASSERT_EQ(run.At(120)["paused"].i(), 1);
    EXPECT_FLOAT_EQ(run.At(149)["player"]["x"].f(), run.At(121)["player"]["x"].f()) << "frozen while paused";
    EXPECT_EQ(run.At(150)["paused"].i(), 0);
    EXPECT_EQ(run.At(150)["death_trigger"].i(), 5);
    EXPECT_EQ(run.At(151)["death_state"].i(), 1);
    EXPECT_EQ(run.At(151)["blood_state"].i(), 2);
    EXPECT_EQ(run.At(170)["paused"].i(), 0) << "Tab on the game-over screen";
    EXPECT_EQ(run.At(170)["death_state"].i(), 1);
}

// Clearing stage 29 opens 30 and saves; Z starts 30; clearing 30 shows the
// all-clear screen, where Tab does nothing and Z leads to the credits, which
// with Enter held give way to the title 1120 calls after they began.
TEST(PlayOverlaysGame, LastTwoStagesThenCreditsThenTitle) {
    GameRun run;
    run.PutStage(29, GoalStage());
    run.PutStage(30, GoalStage());
    run.Play("0 -\n110 Right\n200 Tab\n201 -\n220 Z\n221 -\n"
             "330 Right\n420 Tab\n421 -\n440 Z\n441 Enter\n",
             1800, {"--stage", "29"});
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const long cleared = run.FirstFrame("clear_state", 2);
    ASSERT_GT(cleared, 0);
    ASSERT_LT(cleared, 200);
    EXPECT_EQ(run.At(cleared)["stage"].i(), 30);
    EXPECT_EQ(run.At(cleared)["open"][29].i(), 1);
    const std::string save = e2e::ReadFile(run.dir.file("save.dat"));
    ASSERT_EQ(save.size(), 46u);
    EXPECT_EQ(save[10 + 29], 1) << "stage 30 open in the save file";
    EXPECT_EQ(run.At(210)["paused"].i(), 0) << "Tab on the clear screen";
    EXPECT_EQ(run.At(220)["scene"].i(), 101);

    const long second = run.FirstFrame("clear_state", 2, 300);
    ASSERT_GT(second, 0);
    EXPECT_EQ(run.At(second)["stage"].i(), 30);
    EXPECT_EQ(run.At(430)["paused"].i(), 0);
    EXPECT_EQ(run.At(440)["scene"].i(), 104);

    const long credits = run.FirstFrame("scene", 105);
    const long title = run.FirstFrame("scene", 106);
    ASSERT_GT(credits, 0);
    ASSERT_GT(title, 0);
    EXPECT_EQ(title - credits + 1, 1120) << "calls of the roll with Enter held";
    EXPECT_GT(run.FirstFrame("scene", 10, title), 0) << "back to the title";
}
