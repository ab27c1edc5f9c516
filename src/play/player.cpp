// The girl: keys, physics, her sprite and balloon, her move and the room change.
#include "core/core.h"
#include "media/media.h"
#include "play/play_common.h"

using namespace play_detail;

// Runs one frame of the girl: keys change her velocity, her sprite and balloon are drawn, and then
// the velocity is added to her position. All of it works on the shared Player record, whose
// position, speed and airborne mark the tile and trap contacts also change. A frozen frame is
// still drawn, but takes no input and makes no move. Last comes the room change, which slides the
// view by altering ScreenOrigin and freezes her through RoomScroll.
void play_detail::DrawPlaySprite(int x, int y, int src_x, int src_y, int w, int h, int image, int mirrored) {
    if (PlayDrawing.observer) PlayDrawing.observer(PlaySprite{x, y, src_x, src_y, w, h, image, mirrored});
    if (!PlayDrawing.off) DrawImageRegion(x, y, src_x, src_y, w, h, image, 1, mirrored);
}

namespace {

constexpr float WalkAccel = 0.95f;
constexpr float IceWalkAccel = 0.125f;
constexpr float JumpSpeed = 4.3f;
constexpr float BalloonJumpSpeed = 1.4f;
constexpr float Gravity = 0.125f;
constexpr float BalloonGravity = 0.03125f;
constexpr float SpeedLimit = 4.3f;
constexpr float BalloonSpeedLimit = 1.4f;
constexpr float WalkClamp = 2.0f;
constexpr float Friction = 0.8f;
constexpr float IceFriction = 0.97f;
constexpr double WalkFrameDistance = 6.65;
constexpr int BurstFrames = 60;

// StepPlayer asks once, at its start, so a slide that ChangeRoom begins holds her only from the
// next step.
bool FrameFrozen() { return ClearState != ClearPlaying || RoomScroll != ScrollNone || FadeActive == 1 || Paused == 1; }

void ReadPlayInput() {
    // With driven set, the values already in PlayInput are used and the keyboard is not read.
    if (PlayInput.driven) return;
    PlayInput.left = IsKeyDown(KeyLeft) == 1;
    PlayInput.right = IsKeyDown(KeyRight) == 1;
    PlayInput.jump = IsKeyDown(KeyZ) == 1;
}

void WalkJumpAndFall() {
    PlayerRecord& p = Player;
    const float accel = p.on_ice ? IceWalkAccel : WalkAccel;
    if (PlayInput.left) {
        p.vx -= accel;
        p.facing = 0;
    }
    if (PlayInput.right) {
        p.vx += accel;
        p.facing = 1;
    }

    // The jump test comes before gravity because falling speed sets airborne again below; a
    // landing contact has to clear it between steps. In balloon mode airborne is kept at 0, so
    // each new press lifts her, even in the air.
    if (PlayInput.jump && p.jump_held == 0 && p.on_ice == 0 && p.airborne == 0) {
        PlaySoundEffect(SoundCue::Jump);
        if (p.mode == PlayerMode::Balloon) {
            p.airborne = 0;
            p.vy = -BalloonJumpSpeed;
        } else {
            p.airborne = 1;
            p.vy = -JumpSpeed;
        }
    }
    // Stored even when the jump was refused, so a key held through a landing does not jump again
    // until it is released.
    p.jump_held = PlayInput.jump ? 1 : 0;

    // The limits are compared in double precision with the float value.
    if (p.mode == PlayerMode::Balloon) {
        p.vy += BalloonGravity;
        if (static_cast<double>(p.vy) < -1.4) p.vy = -BalloonSpeedLimit;
        if (static_cast<double>(p.vy) > 1.4) p.vy = BalloonSpeedLimit;
    } else {
        p.vy += Gravity;
        if (static_cast<double>(p.vy) < -4.3) p.vy = -SpeedLimit;
        if (static_cast<double>(p.vy) > 4.3) {
            p.vy = SpeedLimit;
            p.airborne = 1;
        } else if (p.vy > 0) {
            // Any downward speed counts as airborne, so she cannot jump after walking off an edge.
            p.airborne = 1;
        }
    }

    if (p.vx < -WalkClamp) p.vx = -WalkClamp;
    if (p.vx > WalkClamp) p.vx = WalkClamp;
    // Friction follows the clamp, so the top speed is 2.0 * 0.8 = 1.6 a frame on ground and 2.0 *
    // 0.97 = 1.94 on ice.
    p.vx *= p.on_ice ? IceFriction : Friction;

    p.walk_distance += p.vx;
    const double walked = p.walk_distance;
    // The distance is signed, so turning back cancels it. At 1.6 a frame, four frames give 6.4 and
    // the fifth gives 8.0, which changes the picture.
    if (walked > WalkFrameDistance || walked < -WalkFrameDistance) {
        p.walk_frame = (p.walk_frame + 1) % 4;
        p.walk_distance = 0;
    }
}

// The balloon she carries floats above her.
void PlaceBalloon() {
    PlayerRecord& p = Player;
    // A burst balloon is no longer moved and stays where it burst.
    if (p.mode != PlayerMode::Balloon) return;
    p.balloon_x = p.x - 8;
    p.balloon_y = p.y - 48;
}

void DrawGirlAndBalloon() {
    const PlayerRecord& p = Player;
    const int ox = ScreenOrigin.x, oy = ScreenOrigin.y;
    const int girl_frame = (p.walk_frame >= 0 && p.walk_frame <= 3) ? p.walk_frame : 0;
    DrawPlaySprite(Trunc(p.x) + ox, Trunc(p.y) + oy, 16 * girl_frame, 0, 16, 32, AssetCatalogue.GirlSheet,
                   p.facing == 1 ? 1 : 0);

    if (p.mode == PlayerMode::Balloon) {
        if (p.balloon_timer >= 1 && p.balloon_timer <= 2160) {
            // A timer of 2159 gives k = 35, column 15 of the second row, so the source is 480, 48.
            const int k = (p.balloon_timer - 1) / 60; // frame for k + 1 seconds left
            DrawPlaySprite(Trunc(p.balloon_x) + ox, Trunc(p.balloon_y) + oy, 32 * (k % 20), 48 * (k / 20), 32, 48,
                           AssetCatalogue.CountBalloonSheet, 0);
        }
    } else if (p.mode == PlayerMode::BalloonBurst) {
        if (p.balloon_timer >= 0 && p.balloon_timer < BurstFrames) {
            // The four burst pictures follow the last countdown picture in the second row, 15
            // frames each.
            DrawPlaySprite(Trunc(p.balloon_x) + ox, Trunc(p.balloon_y) + oy, 512 + 32 * (p.balloon_timer / 15), 48, 32,
                           48, AssetCatalogue.CountBalloonSheet, 0);
        }
    }
}

// The balloon's countdown (it holds her up until it runs out) and the burst
// of a balloon that met a spike; either ends in the normal mode.
void RunBalloonTimer(bool frozen) {
    PlayerRecord& p = Player;
    if (p.mode == PlayerMode::Balloon) {
        p.airborne = 0;
        if (!frozen) p.balloon_timer -= 1;
        if (p.balloon_timer <= 0) p.mode = PlayerMode::Normal;
    } else if (p.mode == PlayerMode::BalloonBurst) {
        if (!frozen) p.balloon_timer += 1;
        if (p.balloon_timer >= BurstFrames) {
            p.balloon_timer = 0;
            p.mode = PlayerMode::Normal;
        }
    }
}

// Also holds for the negative origins reached by going right or down: -640 % 640 is 0.
bool MultipleOf(int v, int step) { return v % step == 0; }

// Starts or continues the slide of the view when her centre leaves the room.
void ChangeRoom() {
    const float sx = static_cast<float>(ScreenOrigin.x) + Player.x;
    const float sy = static_cast<float>(ScreenOrigin.y) + Player.y;
    int d = RoomScroll;
    // She is 16 wide and 32 high, so her centre passes 640 at 632 and 480 at 464.
    if (sx > 632) d = ScrollRight;
    if (sx < -8) d = ScrollLeft;
    if (sy > 464) d = ScrollDown;
    RoomScroll = d;

    // Leaving at the top overrides any other direction. The slide starts from a multiple of 480,
    // so its first step of 8 cannot end it; it takes 60 steps.
    if (sy < -16) {
        ScreenOrigin.y += 8;
        RoomScroll = MultipleOf(ScreenOrigin.y, 480) ? ScrollNone : ScrollUp;
        return;
    }
    switch (d) {
    case ScrollRight:
        ScreenOrigin.x -= 8;
        if (MultipleOf(ScreenOrigin.x, 640)) RoomScroll = ScrollNone;
        break;
    case ScrollLeft:
        ScreenOrigin.x += 8;
        if (MultipleOf(ScreenOrigin.x, 640)) RoomScroll = ScrollNone;
        break;
    case ScrollDown:
        ScreenOrigin.y -= 8;
        if (MultipleOf(ScreenOrigin.y, 480)) RoomScroll = ScrollNone;
        break;
    case ScrollUp:
        ScreenOrigin.y += 8;
        if (MultipleOf(ScreenOrigin.y, 480)) RoomScroll = ScrollNone;
        break;
    default:
        break;
    }
}

} // namespace

void StepPlayer() {
    const bool frozen = FrameFrozen();
    if (DeathState == DeathAlive) {
        if (!frozen) {
            ReadPlayInput();
            WalkJumpAndFall();
        }
        PlaceBalloon();
        DrawGirlAndBalloon();
        RunBalloonTimer(frozen);
    }
    if (DeathState == DeathGameOverShown) {
        DrawPlaySprite(Trunc(Player.x) + ScreenOrigin.x, Trunc(Player.y) + ScreenOrigin.y, 96, 0, 32, 32,
                       AssetCatalogue.GirlSheet, Player.vx >= 0 ? 1 : 0);
    }
    if (DeathState == DeathAlive && !frozen) {
        Player.x += Player.vx;
        Player.y += Player.vy;
    }
    // Runs on frozen frames too, since a slide freezes the frame and could otherwise never finish.
    ChangeRoom();
    // Ice must be touched again before the next step to keep its effect.
    Player.on_ice = 0;
}
