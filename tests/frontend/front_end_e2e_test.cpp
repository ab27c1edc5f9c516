// The menu screens seen from outside: the real game, headless, keys from a script.
#include <gtest/gtest.h>

#include <string>

#include "render/game_run.h"

namespace {

// A key script pressing each key of `presses` for one frame, five frames apart,
// starting at frame `from`: "Enter Down Down Enter" ...
std::string Presses(long from, const std::vector<std::string>& presses) {
    std::string script = "0 -\n";
    long f = from;
    for (const std::string& key : presses) {
        script += std::to_string(f) + " " + key + "\n" + std::to_string(f + 1) + " -\n";
        f += 5;
    }
    return script;
}

// The frame of press number `n` (from 0) of a Presses script.
long PressFrame(long from, int n) { return from + 5L * n; }

} // namespace

// Enter on the title opens the menu at once; held on, it does not pick the
// menu's first item.
TEST(FrontEndGame, EnterOnTheTitleOpensTheMenuAndHeldDoesNothingMore) {
    GameRun run;
    run.Play("0 -\n10 Enter\n40 -\n", 60);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.At(9)["scene"].i(), 10);
    EXPECT_EQ(run.At(10)["scene"].i(), 20);
    EXPECT_EQ(run.At(59)["scene"].i(), 20);
}

TEST(FrontEndGame, MenuCursorStopsAtBothEnds) {
    GameRun run;
    run.Play(Presses(10, {"Enter", "Up", "Up", "Down", "Down", "Down", "Down", "Down", "Down"}), 60);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    const int want[] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
    for (int n = 0; n < 9; ++n) EXPECT_EQ(run.At(PressFrame(10, n))["menu_cursor"].i(), want[n]) << "press " << n;
}

// Every option flips; "もどる" goes back to "オプション" and writes the four bytes.
TEST(FrontEndGame, OptionsFlipAndBackSaves) {
    GameRun run;
    run.Play(Presses(10, {"Enter", "Down", "Down", "Down", "Enter", "Enter", "Down", "Enter", "Down", "Enter", "Down",
                          "Enter", "Down", "Enter"}),
             90);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.At(PressFrame(10, 4))["scene"].i(), 40);
    EXPECT_EQ(run.At(PressFrame(10, 4))["menu_cursor"].i(), 0);
    const int want[4] = {0, 0, 1, 0};
    const e2e::Json& last = run.At(PressFrame(10, 13));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(last["options"][i].i(), want[i]) << "option " << i;
    EXPECT_EQ(last["scene"].i(), 20);
    EXPECT_EQ(last["menu_cursor"].i(), 3);
    const std::string save = e2e::ReadFile(run.dir.file("save.dat"));
    ASSERT_EQ(save.size(), 46u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(save[42 + i], want[i]) << "saved option " << i;
}

// "おしまい" ends the game at once, in the frame of the press.
TEST(FrontEndGame, QuitEndsAtOnce) {
    GameRun run;
    run.Play(Presses(10, {"Enter", "Down", "Down", "Down", "Down", "Enter"}), 200);
    EXPECT_EQ(run.result.exit_code, 0);
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back()["frame"].i(), PressFrame(10, 5) - 1) << "no frame was shown after the press";
}

TEST(FrontEndGame, HowToPlayOpensTheManualAndStays) {
    GameRun run;
    run.Play(Presses(10, {"Enter", "Down", "Down", "Enter"}), 40);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_NE(run.result.err.find("ポルンカ!!説明書.html"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.trace.back()["scene"].i(), 20);
}

// The select grid wraps; a locked stage shows its notice for 80 frames,
// during which Enter does nothing even on an open stage.
TEST(FrontEndGame, StageSelectWrapsAndLockedStagesWait) {
    GameRun run;
    // Press 0: title Enter; press 1: menu Enter, the select screen at index 0.
    const std::vector<std::string> moves = {"Right", "Right", "Up",   "Down", "Down", "Left", "Left",  "Left",
                                            "Left",  "Left",  "Left", "Left", "Left", "Left", "Right", "Right"};
    const int want[] = {1, 2, 26, 2, 8, 7, 6, 5, 4, 3, 2, 1, 0, 29, 0, 1};
    std::vector<std::string> presses = {"Enter", "Enter"};
    presses.insert(presses.end(), moves.begin(), moves.end());
    presses.insert(presses.end(), {"Enter", "Left", "Enter"});
    run.Play(Presses(10, presses) + "200 Enter\n201 -\n", 260);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.At(PressFrame(10, 1))["scene"].i(), 30);
    for (size_t n = 0; n < moves.size(); ++n)
        EXPECT_EQ(run.At(PressFrame(10, int(n) + 2))["cursor"].i(), want[n]) << "move " << n << " " << moves[n];
    // Enter on locked stage 2, then Left to stage 1 and Enter during the notice.
    const long locked = PressFrame(10, int(moves.size()) + 2);
    EXPECT_EQ(run.At(locked)["cursor"].i(), 1);
    EXPECT_EQ(run.At(locked + 10)["cursor"].i(), 0);
    for (long f = locked; f < 200; ++f) ASSERT_EQ(run.At(f)["scene"].i(), 30) << "frame " << f;
    EXPECT_EQ(run.At(200)["scene"].i(), 31) << "a fresh Enter after the notice starts stage 1";
    EXPECT_EQ(run.At(200)["stage"].i(), 1);
}

// Enter on locked stage 2 at frame 30 shows the notice in frames 30 to 109;
// an Enter on open stage 1 starts it only from frame 110 on.
TEST(FrontEndGame, NoticeLastsEightyFrames) {
    struct Case {
        long press;
        int want_scene;
    };
    for (const Case c : {Case{109, 30}, Case{110, 31}}) {
        GameRun run;
        run.Play("0 -\n10 Enter\n11 -\n15 Enter\n16 -\n20 Right\n21 -\n30 Enter\n31 -\n40 Left\n41 -\n" +
                     std::to_string(c.press) + " Enter\n" + std::to_string(c.press + 1) + " -\n",
                 c.press + 2);
        ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
        EXPECT_EQ(run.At(c.press)["scene"].i(), c.want_scene) << "Enter at frame " << c.press;
    }
}

TEST(FrontEndGame, XLeavesTheSelectScreen) {
    GameRun run;
    run.Play(Presses(10, {"Enter", "Enter", "X"}), 30);
    ASSERT_EQ(run.result.exit_code, 0) << run.result.err;
    EXPECT_EQ(run.At(PressFrame(10, 2))["scene"].i(), 20);
}
