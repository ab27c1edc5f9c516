// Rules of the front-end screens that are hard to see from outside.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "frontend/frontend.h"
#include "render/key_feed.h"

namespace {

void StartTitle() {
    ResetAllGlobals();
    SceneState = TitleScreen;
    ResetTitleAnimation();
}

} // namespace

// The first title frame already adds gravity, speeds the ball up and starts
// a hop, all of whose moduli hit at frame 0.
TEST(TitleAnimation, FirstFrameMovesSpeedsUpAndHops) {
    KeyFeed keys;
    StartTitle();
    keys.Frame(StepFrontEnd);
    const TitleAnimationRecord& a = TitleAnimation;
    EXPECT_FLOAT_EQ(a.walker_x, 636);
    EXPECT_FLOAT_EQ(a.walker_y, 320);
    EXPECT_FLOAT_EQ(a.walker_vy, -4) << "on the ground at a frame divisible by 60: a hop";
    EXPECT_FLOAT_EQ(a.obstacle_x, 1020);
    EXPECT_FLOAT_EQ(a.obstacle_vx, -4.25f);
    EXPECT_EQ(a.title_frame, 1);
    EXPECT_EQ(a.walker_tick, 1);
    keys.Frames(5, StepFrontEnd);
    EXPECT_EQ(a.walker_frame, 0) << "a walking frame lasts 7 frames";
    keys.Frame(StepFrontEnd);
    EXPECT_EQ(a.walker_frame, 1);
}

// The ball catches her; 120 frames later the chase starts over the other
// way round, and after the next catch back again.
TEST(TitleAnimation, CatchThenTurnAroundBothWays) {
    KeyFeed keys;
    StartTitle();
    TitleAnimationRecord& a = TitleAnimation;
    for (int heading : {0, 1}) {
        int frames = 0;
        while (a.caught == 0 && frames < 5000) {
            keys.Frame(StepFrontEnd);
            ++frames;
        }
        ASSERT_EQ(a.caught, 1) << "heading " << heading;
        EXPECT_EQ(a.heading, heading);
        const float caught_x = a.walker_x;
        // The frame of the catch counts as the first of the 120.
        keys.Frames(118, StepFrontEnd);
        EXPECT_EQ(a.caught, 1);
        EXPECT_FLOAT_EQ(a.walker_x, caught_x) << "she stands still while caught";
        keys.Frame(StepFrontEnd);
        EXPECT_EQ(a.caught, 0);
        EXPECT_EQ(a.heading, 1 - heading);
        EXPECT_EQ(a.title_frame, 0);
        EXPECT_FLOAT_EQ(a.walker_x, heading == 0 ? -64 : 640);
        EXPECT_FLOAT_EQ(a.walker_speed, heading == 0 ? -3 : -4);
        EXPECT_FLOAT_EQ(a.obstacle_vx, heading == 0 ? -3.5f : -4);
        EXPECT_FLOAT_EQ(a.obstacle_x, 1024);
    }
}

// Enter held through a fade must be pressed again afterwards.
TEST(TitleScreen, EnterHeldThroughAFadeWaitsForAFreshPress) {
    KeyFeed keys("0 Enter\n20 -\n25 Enter\n");
    StartTitle();
    FadeActive = 1;
    keys.Frames(10, StepFrontEnd);
    FadeActive = 0;
    keys.Frames(10, StepFrontEnd);
    EXPECT_EQ(SceneState, TitleScreen);
    keys.Frames(6, StepFrontEnd);
    EXPECT_EQ(SceneState, MainMenu);
}

// Counting calls from the start of the roll: the music fade begins with the
// first call past -1440 and the title follows 160 calls later.
TEST(Credits, RollAndMusicFadeTiming) {
    struct Case {
        const char* script;
        int fade_call, end_call;
    };
    const Case cases[] = {
        {"0 -\n", 3841, 4000},
        {"0 Enter\n", 961, 1120},
        {"0 Z\n", 961, 1120},
    };
    for (const Case& c : cases) {
        KeyFeed keys(c.script);
        ResetAllGlobals();
        SceneState = Credits;
        CreditScroll = 480;
        FrontEnd.CreditsVolume = 160;
        int fade_call = 0, end_call = 0;
        for (int call = 1; call <= 5000 && end_call == 0; ++call) {
            keys.Frame(StepCredits);
            if (fade_call == 0 && FrontEnd.CreditsVolume < 160) fade_call = call;
            if (SceneState == BackToTitle) end_call = call;
        }
        EXPECT_EQ(fade_call, c.fade_call) << c.script;
        EXPECT_EQ(end_call, c.end_call) << c.script;
    }
}

// Enter on the custom select picks a random background 1..30 and starts the stage.
TEST(CustomSelect, EnterPicksABackgroundAndStarts) {
    for (int run = 0; run < 20; ++run) {
        KeyFeed keys("0 Enter\n");
        ResetAllGlobals();
        SceneState = CustomSelect;
        CustomSetActive = 1;
        StageCursor = 4;
        keys.Frame(StepFrontEnd);
        EXPECT_EQ(SceneState, StartCustomStage);
        EXPECT_GE(BackgroundNumber, 1);
        EXPECT_LE(BackgroundNumber, 30);
    }
}

// A move and Enter in one frame: the cursor is past the grid when Enter is
// tested, and there is no stage there to start.
TEST(StageSelect, EnterWithAMoveOffTheGridStartsNothing) {
    struct Case {
        const char* script;
        int cursor, want_cursor;
    };
    const Case cases[] = {{"0 Right+Enter\n", 29, 0}, {"0 Left+Enter\n", 0, 29}, {"0 Up+Enter\n", 2, 26}};
    for (const Case& c : cases) {
        KeyFeed keys(c.script);
        ResetAllGlobals();
        SceneState = StageSelect;
        for (int k = 0; k < 30; ++k) StageOpenFlags[k] = 1;
        StageOpenFlags[30] = StageOpenFlags[31] = 0xFF;
        StageCursor = c.cursor;
        keys.Frame(StepFrontEnd);
        EXPECT_EQ(SceneState, StageSelect) << c.script;
        EXPECT_EQ(StageCursor, c.want_cursor) << c.script;
        EXPECT_EQ(FrontEnd.LockedNoticeFlag, 0) << c.script;
    }
}
