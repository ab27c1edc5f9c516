// The girl's keys, physics, sprite, balloon and the room change.
#include <cmath>
#include <functional>

#include "play_fixture.h"

using namespace playtest;

namespace {

// A room with a floor in row 6: standing, her y is 160.
void FloorStage(char floor = '#') {
    const std::string f(20, floor);
    // BuildStage resets the globals, so a test sets Player, Paused and the like only after this
    // call. The floor's top edge is at 6 * 32 = 192, which leaves 32 px below y 160 for her to
    // stand in.
    BuildStage({"....................", "....................", "....................", "....................",
                "....................", "....................", f, "...................."});
    PlaceGirl(100, 160);
}

// Returns copies, so the result stays valid after the capture log is cleared for the next frame.
std::vector<PlaySprite> SpritesOf(const std::vector<PlaySprite>& all, int image) {
    std::vector<PlaySprite> out;
    for (const PlaySprite& s : all)
        if (s.image == image) out.push_back(s);
    return out;
}

} // namespace

// The wanted speeds come from friction applied after a limit of 2: 2 * 0.8 = 1.6 on ground and 2 *
// 0.97 = 1.94 on ice. With no key held, ten frames multiply the speed by the factor ten times,
// leaving about 0.17 of 1.6 on ground but 1.43 of 1.94 on ice.
TEST(PlayerWalking, KeysAccelerationFrictionAndFacing) {
    struct Case {
        const char* name;
        char floor;
        bool left, right;
        float vx0;
        int facing0;
        int frames;
        float want_vx;
        int want_facing;
    };
    const Case cases[] = {
        {"both keys leave vx to friction and face right", '#', true, true, 0.0f, 0, 1, 0.0f, 1},
        {"both keys while moving left", '#', true, true, -1.0f, 0, 1, -0.8f, 1},
        {"top speed on ground", '#', false, true, 0.0f, 0, 10, 1.6f, 1},
        {"top speed to the left", '#', true, false, 0.0f, 1, 10, -1.6f, 0},
        {"top speed on ice", 'I', false, true, 0.0f, 0, 60, 1.94f, 1},
        {"ground stops quickly", '#', false, false, 1.6f, 1, 10, static_cast<float>(1.6f * std::pow(0.8f, 10)), 1},
        {"ice stops slowly", 'I', false, false, 1.94f, 1, 10, static_cast<float>(1.94f * std::pow(0.97f, 10)), 1},
    };
    for (const Case& c : cases) {
        FloorStage(c.floor);
        Player.vx = c.vx0;
        Player.facing = c.facing0;
        StepFrame(); // the first landing puts her on the floor (and on the ice)
        // The landing frame already applied friction once, so the start speed is set again.
        // Without this, the case starting at -1 would be measured from -0.8 and end at -0.64.
        Player.vx = c.vx0;
        Keys(c.left, c.right, false);
        StepFrames(c.frames);
        EXPECT_NEAR(Player.vx, c.want_vx, 1e-4) << c.name;
        EXPECT_EQ(Player.facing, c.want_facing) << c.name;
    }
}

// A step moves on one of four frames, 3 wrapping to 0, and sets the distance back to zero instead
// of carrying the remainder over. The nearest float to 6.65 is about 6.6500001, so it passes a
// double comparison with 6.65 even though she stands still.
TEST(PlayerWalking, AnimationStepsBeyondSixPointSixFiveEitherWay) {
    struct Case {
        const char* name;
        float distance0;
        int frame0;
        bool left, right;
        int want_frame;
        bool reset;
    };
    const Case cases[] = {
        {"forward past the step", 6.0f, 1, false, true, 2, true},
        {"backward walking also advances and wraps", -6.0f, 3, true, false, 0, true},
        {"6.65f is beyond 6.65 in double precision", 6.65f, 0, false, false, 1, true},
        {"just below stays", 6.64f, 0, false, false, 0, false},
    };
    for (const Case& c : cases) {
        FloorStage();
        Player.walk_distance = c.distance0;
        Player.walk_frame = c.frame0;
        Keys(c.left, c.right, false);
        // The animation is decided within StepPlayer alone, so no tile pass is needed here.
        StepPlayer();
        EXPECT_EQ(Player.walk_frame, c.want_frame) << c.name;
        if (c.reset) {
            EXPECT_EQ(Player.walk_distance, 0.0f) << c.name;
        }
    }
}

// Counts the jumps made over 200 frames on a floor with Z held as `z` says.
int JumpsOver200Frames(char floor, const std::function<bool(int)>& z) {
    FloorStage(floor);
    // Lands her before counting starts; the ice case needs this, since the floor type she stands
    // on is learned from a landing.
    StepFrame();
    int jumps = 0;
    for (int f = 0; f < 200; ++f) {
        Keys(false, false, z(f));
        const float before = Player.vy;
        StepFrame();
        // A jump sets vy to -4.3 and the same frame adds gravity, giving -4.175. The comparison is
        // exact because both sides do the same float arithmetic, and a speed that was not negative
        // before marks the take-off itself.
        if (Player.vy == -4.3f + 0.125f && before >= 0) ++jumps;
    }
    return jumps;
}

// A jump made at frame 0 lands at frame 67, since 68 frames of gravity are needed to bring her
// back down. A second press at frame 20 therefore falls in mid-air, while one at frame 100 finds
// her standing.
TEST(PlayerJump, LatchMidAirPressAndIce) {
    EXPECT_EQ(JumpsOver200Frames('#', [](int) { return true; }), 1) << "holding Z jumps once";
    EXPECT_EQ(JumpsOver200Frames('#', [](int f) { return f < 5 || f >= 20; }), 1)
        << "a press in mid-air is used up and is not kept for the landing";
    EXPECT_EQ(JumpsOver200Frames('#', [](int f) { return f < 5 || f >= 100; }), 2) << "a fresh press after landing";
    EXPECT_EQ(JumpsOver200Frames('I', [](int f) { return f >= 5; }), 0) << "no jump from ice";
}

// Gravity has no exception for standing: StepPlayer makes vy 0.125, moves her to 160.125 and marks
// her airborne, then CollideTiles undoes all three. Reading her state between the two calls gives
// the sunken values.
TEST(PlayerJump, StandingSinksAnEighthAndIsPutBack) {
    FloorStage();
    for (int f = 0; f < 3; ++f) {
        StepPlayer();
        EXPECT_EQ(Player.y, 160.125f);
        EXPECT_EQ(Player.airborne, 1);
        CollideTiles();
        EXPECT_EQ(Player.y, 160.0f);
        EXPECT_EQ(Player.vy, 0.0f);
        EXPECT_EQ(Player.airborne, 0);
    }
}

TEST(PlayerJump, BalloonPressesLiftInMidAirUntilAnIceLanding) {
    FloorStage();
    Player.mode = PlayerMode::Balloon;
    Player.balloon_timer = 2000;
    PlaceGirl(100, 40); // in the air
    Keys(false, false, true);
    StepFrame();
    // Balloon gravity is a quarter of the usual 0.125, so a lift of -1.4 reads -1.36875 after its
    // own frame.
    EXPECT_EQ(Player.vy, -1.4f + 0.03125f);
    // The flag stays 0 although she is high above the floor, so with a balloon it does not tell
    // whether she touches ground.
    EXPECT_EQ(Player.airborne, 0);
    // The key has to be released first, because a held key counts as one press.
    Keys(false, false, false);
    StepFrames(30);
    Keys(false, false, true);
    StepFrame();
    EXPECT_EQ(Player.vy, -1.4f + 0.03125f) << "a new press in mid-air lifts her again";

    // On ice (landed in the previous pass) a press does nothing.
    FloorStage('I');
    // FloorStage has reset the player, so the balloon must be given again.
    Player.mode = PlayerMode::Balloon;
    Player.balloon_timer = 2000;
    StepFrame();
    ASSERT_EQ(Player.y, 160.0f);
    Keys(false, false, true);
    StepFrame();
    // A lift would have put her near 158.6 here.
    EXPECT_EQ(Player.y, 160.0f);
}

// The limit applies after gravity: -9 on foot ends at exactly -4.3, not -4.175. Sixty frames are
// enough to hit the falling limits, as unchecked gravity would reach 60 * 0.125 = 7.5 on foot and
// 60 * 0.03125 = 1.875 with a balloon.
TEST(PlayerPhysics, VerticalSpeedLimitsPerMode) {
    struct Case {
        const char* name;
        PlayerMode mode;
        float vy0;
        int frames;
        float want_vy;
    };
    const Case cases[] = {
        {"falling on foot", PlayerMode::Normal, 0.0f, 60, 4.3f},
        {"rising on foot", PlayerMode::Normal, -9.0f, 1, -4.3f},
        {"falling after a burst", PlayerMode::BalloonBurst, 4.3f, 1, 4.3f},
        {"sinking with a balloon", PlayerMode::Balloon, 0.0f, 60, 1.4f},
        {"rising with a balloon", PlayerMode::Balloon, -3.0f, 1, -1.4f},
    };
    for (const Case& c : cases) {
        BuildStage({"."}, false, {}, 10, 45);
        PlaceGirl(100, 0, 0, c.vy0);
        Player.mode = c.mode;
        Player.balloon_timer = c.mode == PlayerMode::Balloon ? 2000 : 0;
        for (int f = 0; f < c.frames; ++f) {
            Player.y = 0; // keep her in the room
            StepPlayer();
        }
        EXPECT_EQ(Player.vy, c.want_vy) << c.name;
    }
}

// The picture number is (timer - 1) / 60, with 20 pictures of 32 px to a sheet row. Timer 60 gives
// picture 0 and 61 gives 1; timer 1439 gives 23, which is column 3 of the second row, or (96, 48).
// Timer 2161 would need picture 36, and nothing is drawn.
TEST(PlayerBalloon, CountFramesFromTheTimer) {
    struct Case {
        int timer;
        bool drawn;
        int src_x, src_y;
    };
    const Case cases[] = {
        {359, true, 160, 0},   {719, true, 352, 0}, {1439, true, 96, 48}, {2159, true, 480, 48},
        {2160, true, 480, 48}, {2161, false, 0, 0}, {60, true, 0, 0},     {61, true, 32, 0},
    };
    for (const Case& c : cases) {
        FloorStage();
        Player.mode = PlayerMode::Balloon;
        Player.balloon_timer = c.timer;
        // The capture must start after FloorStage, which replaces PlayDrawing and would drop the
        // observer. Captures must not overlap either, as each destructor removes the observer.
        CaptureSprites cap;
        StepPlayer();
        const auto balloons = SpritesOf(cap.sprites(), BalloonImage);
        ASSERT_EQ(balloons.size(), c.drawn ? 1u : 0u) << c.timer;
        if (!c.drawn) continue;
        EXPECT_EQ(balloons[0].src_x, c.src_x) << c.timer;
        EXPECT_EQ(balloons[0].src_y, c.src_y) << c.timer;
        EXPECT_EQ(balloons[0].x, 100 - 8);
        EXPECT_EQ(balloons[0].y, 160 - 48);
        EXPECT_EQ(balloons[0].w, 32);
        EXPECT_EQ(balloons[0].h, 48);
    }
}

// Timers 359 down to 301 show picture 5, which is 59 frames; each of the five lower pictures then
// gets a full 60, and 59 + 300 = 359.
TEST(PlayerBalloon, SixSecondBalloonCountsDownAndVanishesWithoutBurst) {
    FloorStage();
    Player.mode = PlayerMode::Balloon;
    Player.balloon_timer = 359;
    CaptureSprites cap;
    std::vector<int> shown; // count-frame source x of each frame
    // The bound of 400 ends the loop even if the balloon never runs out.
    for (int f = 0; f < 400 && Player.mode == PlayerMode::Balloon; ++f) {
        // The log grows across frames, so without clearing it earlier sprites would be counted
        // again.
        cap.clear();
        StepFrame();
        for (const PlaySprite& s : SpritesOf(cap.sprites(), BalloonImage)) shown.push_back(s.src_x);
    }
    ASSERT_EQ(shown.size(), 359u) << "gone after 359 frames";
    EXPECT_EQ(std::count(shown.begin(), shown.end(), 160), 59);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(std::count(shown.begin(), shown.end(), 32 * k), 60) << k;
    EXPECT_EQ(Player.mode, PlayerMode::Normal);
    cap.clear();
    StepFrame();
    EXPECT_TRUE(SpritesOf(cap.sprites(), BalloonImage).empty()) << "no burst animation";
}

// A pause, a fade, a stage clear and a room slide each stop the simulation but not the drawing.
// The speed of 1 and the running timer are there so that an unfrozen frame would show up in her
// position or the count.
TEST(PlayerBalloon, FrozenFramesDrawButKeepTheCount) {
    for (int which = 0; which < 4; ++which) {
        FloorStage();
        Player.mode = PlayerMode::Balloon;
        Player.balloon_timer = 100;
        Player.walk_frame = 2;
        Player.vx = 1.0f;
        if (which == 0) Paused = 1;
        if (which == 1) FadeActive = 1;
        if (which == 2) ClearState = 2;
        // The comma keeps both assignments under the one if without braces.
        if (which == 3) RoomScroll = ScrollRight, ScreenOrigin.x = -8;
        CaptureSprites cap;
        StepPlayer();
        EXPECT_EQ(Player.balloon_timer, 100) << which;
        EXPECT_EQ(Player.x, 100.0f) << which;
        ASSERT_EQ(cap.sprites().size(), 2u) << which;
        EXPECT_EQ(cap.sprites()[0].src_x, 32) << "her last walking frame";
    }
}

// The burst stays where the balloon was, far from her at (100, 160), and its y is cut to a whole
// pixel. Sixty frames at 15 per picture give source x 512, 544, 576 and 608; the ten extra frames
// show that drawing stops.
TEST(PlayerBalloon, BurstPlaysFourFramesAtTheStoredPlace) {
    FloorStage();
    Player.mode = PlayerMode::BalloonBurst;
    Player.balloon_timer = 0;
    Player.balloon_x = 300;
    Player.balloon_y = 20.7f;
    CaptureSprites cap;
    std::vector<int> shown;
    for (int f = 0; f < 70; ++f) {
        cap.clear();
        StepFrame();
        for (const PlaySprite& s : SpritesOf(cap.sprites(), BalloonImage)) {
            shown.push_back(s.src_x);
            EXPECT_EQ(s.x, 300);
            EXPECT_EQ(s.y, 20);
            EXPECT_EQ(s.src_y, 48);
        }
    }
    ASSERT_EQ(shown.size(), 60u);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(shown[i], 512 + 32 * (i / 15)) << i;
    EXPECT_EQ(Player.mode, PlayerMode::Normal);
}

// The sign of vx picks the side, with zero counted as rightward. One sprite in the balloon case as
// well means a dead girl's balloon is not drawn.
TEST(PlayerDrawing, DeadPoseOnlyAndMirroredAtRest) {
    struct Case {
        float vx;
        PlayerMode mode;
        int want_mirrored;
    };
    const Case cases[] = {{0.0f, PlayerMode::Normal, 1},
                          {0.3f, PlayerMode::Normal, 1},
                          {-0.01f, PlayerMode::Normal, 0},
                          {0.0f, PlayerMode::Balloon, 1}};
    for (const Case& c : cases) {
        FloorStage();
        Player.vx = c.vx;
        Player.vy = 2;
        Player.mode = c.mode;
        Player.balloon_timer = 300;
        DeathState = 1;
        CaptureSprites cap;
        StepPlayer();
        ASSERT_EQ(cap.sprites().size(), 1u);
        const PlaySprite& s = cap.sprites()[0];
        EXPECT_EQ(s.image, GirlImage);
        EXPECT_EQ(s.src_x, 96);
        EXPECT_EQ(s.w, 32);
        EXPECT_EQ(s.mirrored, c.want_mirrored) << c.vx;
        EXPECT_EQ(Player.x, 100.0f) << "the dead do not move";
        EXPECT_EQ(Player.balloon_timer, 300);
    }
    // While restarting nothing is drawn.
    FloorStage();
    DeathState = 2;
    CaptureSprites cap;
    StepPlayer();
    EXPECT_TRUE(cap.sprites().empty());
}

// Truncation turns -0.5 into 0, where rounding down would give -1. In the second case 700 - 640 =
// 60 and 500 - 480 = 20.
TEST(PlayerDrawing, PositionTruncatedTowardZeroPlusOrigin) {
    struct Case {
        float x, y;
        int ox, oy;
        int want_x, want_y;
        int facing;
    };
    const Case cases[] = {
        {-0.5f, 10.9f, 0, 0, 0, 10, 0},
        {700.7f, 500.5f, -640, -480, 60, 20, 1},
    };
    for (const Case& c : cases) {
        FloorStage();
        Paused = 1;
        PlaceGirl(c.x, c.y);
        ScreenOrigin = {c.ox, c.oy};
        Player.facing = c.facing;
        CaptureSprites cap;
        StepPlayer();
        ASSERT_EQ(cap.sprites().size(), 1u);
        EXPECT_EQ(cap.sprites()[0].x, c.want_x);
        EXPECT_EQ(cap.sprites()[0].y, c.want_y);
        EXPECT_EQ(cap.sprites()[0].mirrored, c.facing);
    }
}

// The limits are where x + 8 leaves 0..640 or y + 16 leaves 0..480; landing exactly on one changes
// nothing. In a corner the vertical direction replaces the horizontal one, and only the winner
// moves the origin, already by 8 px in the same call.
TEST(RoomChange, ThresholdsAreStrictAndLaterTestsWin) {
    struct Case {
        float x, y;
        int want_scroll;
        int want_ox, want_oy;
    };
    const Case cases[] = {
        {632.0f, 100, ScrollNone, 0, 0}, {632.5f, 100, ScrollRight, -8, 0}, {-8.0f, 100, ScrollNone, 0, 0},
        {-8.5f, 100, ScrollLeft, 8, 0},  {100, 464.0f, ScrollNone, 0, 0},   {100, 464.5f, ScrollDown, 0, -8},
        {100, -16.0f, ScrollNone, 0, 0}, {100, -16.5f, ScrollUp, 0, 8},     {700, 500, ScrollDown, 0, -8},
        {-20, 500, ScrollDown, 0, -8},   {700, -20, ScrollUp, 0, 8},        {-20, 100, ScrollLeft, 8, 0},
    };
    for (const Case& c : cases) {
        FloorStage();
        Paused = 1; // she stays where she is; the room test still runs
        PlaceGirl(c.x, c.y);
        StepPlayer();
        EXPECT_EQ(RoomScroll, c.want_scroll) << c.x << "," << c.y;
        EXPECT_EQ(ScreenOrigin.x, c.want_ox) << c.x << "," << c.y;
        EXPECT_EQ(ScreenOrigin.y, c.want_oy) << c.x << "," << c.y;
    }
}

TEST(RoomChange, SlideRunsByItselfAndFreezesHer) {
    struct Case {
        float x, y;
        int frames;
        int want_ox, want_oy;
    };
    // At 8 px a call, a 640 px room takes 80 calls and a 480 px one takes 60.
    const Case cases[] = {{633, 100, 80, -640, 0}, {100, 465, 60, 0, -480}};
    for (const Case& c : cases) {
        // The stage is three rooms wide and three high, so there is a neighbour to slide into.
        BuildStage({"."}, false, {}, 60, 45);
        PlaceGirl(c.x, c.y, 1.5f, 0);
        Paused = 1;
        StepPlayer(); // the crossing
        // With the pause lifted, only the slide itself can be holding her still.
        Paused = 0;
        // The crossing was call 1 and the one after the loop is the last, so this loop makes
        // frames - 2 calls: 1 + 78 + 1 = 80 for the sideways case.
        for (int f = 1; f < c.frames - 1; ++f) {
            StepPlayer();
            ASSERT_NE(RoomScroll, ScrollNone) << f;
        }
        StepPlayer();
        EXPECT_EQ(RoomScroll, ScrollNone);
        EXPECT_EQ(ScreenOrigin.x, c.want_ox);
        EXPECT_EQ(ScreenOrigin.y, c.want_oy);
        EXPECT_EQ(Player.x, c.x) << "frozen during the slide";
        // Her speed is kept through the slide, ready for when she moves again.
        EXPECT_EQ(Player.vx, 1.5f);
    }
}
