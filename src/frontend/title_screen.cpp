// The title screen: "Enterキーでスタート" over a girl forever chased by a spiked ball.
#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "render/screen_helpers.h"

const char* const TitleAuthorLine = "2026 ぬいもり";

namespace {

void DrawTitleAnimation() {
    const TitleAnimationRecord& a = TitleAnimation;
    const int sheet = AssetCatalogue.TitleObjectsSheet;
    const int x = static_cast<int>(a.walker_x);
    const int y = static_cast<int>(a.walker_y);
    if (a.caught == 0) {
        // The walking pictures are cells 2 to 5 of the sheet, x 64 to 160. The 64 pixels before
        // them hold the ball and the 64 from x 192 the caught picture.
        DrawImageRegion(x, y, 32 * (a.walker_frame + 2), 0, 32, 64, sheet, 1, a.heading);
    } else {
        DrawImageRegion(x, y, 192, 0, 64, 64, sheet, 1, a.heading);
    }
    DrawImageRegion(static_cast<int>(a.obstacle_x), static_cast<int>(a.obstacle_y), 0, 0, 64, 64, sheet, 1, 0);
}

// Moves the animation on by one frame, paced by title_frame, which StepTitleScreen advances
// afterwards. While caught is 1 nothing travels and only the timer leads to the next round.
void MoveTitleAnimation() {
    TitleAnimationRecord& a = TitleAnimation;
    if (a.caught == 0) {
        if (a.heading == 0) {
            // The speeds set for a new round are negative in both directions: heading 0 adds -4
            // and walks left, heading 1 subtracts -3 and walks right.
            a.walker_x += a.walker_speed;
        } else {
            a.walker_x -= a.walker_speed;
        }
        a.walker_y += a.walker_vy;
        a.obstacle_x += a.obstacle_vx;
        // Gravity acts on every tenth frame only. A jump starting at -4 rises 40, 30, 20 and then
        // 10 pixels, so its peak is at y 220, 100 above the ground at 320.
        if (a.title_frame % 10 == 0) a.walker_vy += 1.0f;
        if (a.title_frame % 240 == 0) a.obstacle_vx -= 0.25f;
    }
    if (a.walker_y > 320) {
        a.walker_y = 320;
        a.walker_vy = 0;
    }
    if (a.heading == 0) {
        if (a.title_frame % 60 == 0 && a.walker_y >= 320) a.walker_vy = -4;
        if (a.walker_x <= -32) a.walker_x = 640;
    } else if (a.heading == 1) {
        if (a.title_frame % 50 == 0 && a.walker_y >= 320) a.walker_vy = -4;
        if (a.walker_x >= 640) a.walker_x = -64;
    }
    if (a.obstacle_x <= -64) a.obstacle_x = 640;
    // The limits themselves do not count as a hit. With the ball at y 320, a walker at y 260 or
    // less passes over it.
    if (a.caught == 0 && a.obstacle_x - 60 < a.walker_x && a.walker_x < a.obstacle_x + 28 &&
        a.obstacle_y - 60 < a.walker_y && a.walker_y < a.obstacle_y + 60) {
        a.caught = 1;
        a.caught_timer = 0;
    }
    a.walker_tick += 1;
    if (a.walker_tick > 6) {
        a.walker_frame = a.walker_frame == 3 ? 0 : a.walker_frame + 1;
        a.walker_tick = 0;
    }
    if (a.caught == 1) {
        a.caught_timer += 1;
        // After the pause the next round runs in the other direction, with the speeds put back to
        // their starting values.
        if (a.caught_timer == 120) {
            if (a.heading == 0) {
                a.walker_x = -64;
                a.walker_speed = -3;
                a.obstacle_vx = -3.5f;
                a.heading = 1;
            } else if (a.heading == 1) {
                a.walker_x = 640;
                a.walker_speed = -4;
                a.obstacle_vx = -4;
                a.heading = 0;
            }
            // StepTitleScreen adds 1 after this, so the round begins at frame 0. Every modulo test
            // holds there, and the walker jumps straight away.
            a.title_frame = -1;
            a.caught_timer = 0;
            a.caught = 0;
            a.walker_tick = 0;
            a.walker_frame = 0;
            // The ball starts well past the 640 where it normally re-enters, which delays the
            // first meeting.
            a.obstacle_x = 1024;
            a.obstacle_y = 320;
            a.walker_vy = 0;
            a.walker_y = 320;
        }
    }
}

} // namespace

void StepTitleScreen() {
    DrawImage(0, 0, AssetCatalogue.TitleImage, 0);
    DrawCentredText(320, 380, "Enterキーでスタート", WhiteColour(), FontSet.Font48);
    // The latch follows Enter during a fade too, so a key held through the
    // fade-in must be pressed again.
    if (KeyPressed(KeyEnter, LatchEnter) && FadeActive == 0) {
        PlaySoundEffect(SoundCue::CursorConfirm);
        SceneState = MainMenu;
    }
    DrawTitleAnimation();
    MoveTitleAnimation();
    DrawCentredText(240, 432, TitleAuthorLine, WhiteColour(), FontSet.Font36);
    DrawEdgedText(512, 448, "ver.1.01", WhiteColour(), FontSet.Font20);
    TitleAnimation.title_frame += 1;
}
