// The two select screens: the built-in stages (only the opened ones can be
// started) and the stages of a custom set.
#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "render/screen_helpers.h"

namespace {

// Indexed from 0, so the entry for stage n is at n - 1: the 10 at index 28 belongs to stage 29.
const int StageStars[30] = {2, 3, 2, 3, 2, 4, 4, 6, 3, 5, 6, 9, 6, 7, 5, 6, 7, 6, 3, 5, 5, 7, 8, 6, 6, 7, 8, 9, 10, 1};

// The grid has six columns and five rows of 90 by 40 cells. Index 8 is column 2, row 1, which
// lands at x 230, y 190.
int CellX(int index) { return 50 + 90 * (index % 6); }
int CellY(int index) { return 150 + 40 * (index / 6); }

// Left, Right, Up and Down, in that order; two keys in one frame both count.
void MoveStageCursor() {
    if (KeyPressed(KeyLeft, LatchLeft)) {
        PlaySoundEffect(SoundCue::CursorMove);
        StageCursor -= 1;
    }
    if (KeyPressed(KeyRight, LatchRight)) {
        PlaySoundEffect(SoundCue::CursorMove);
        StageCursor += 1;
    }
    if (KeyPressed(KeyUp, LatchUp)) {
        PlaySoundEffect(SoundCue::CursorMove);
        StageCursor -= 6;
    }
    if (KeyPressed(KeyDown, LatchDown)) {
        PlaySoundEffect(SoundCue::CursorMove);
        StageCursor += 6;
    }
}

// One correction is enough, because a frame moves the cursor by at most 7: Left and Up together
// from 0 give -7, which becomes 23. Up from 3 gives -3 and then 27, so a vertical move keeps its
// column.
void WrapStageCursor() {
    if (StageCursor < 0) StageCursor += 30;
    if (StageCursor > 29) StageCursor -= 30;
}

void DrawStars(int stars) {
    DrawEdgedText(22, 350, "難易度", WhiteColour(), FontSet.Font32);
    for (int i = 0; i < stars; ++i) DrawEdgedText(166 + 43 * i, 350, "★", StarColour(), FontSet.Font32);
}

// True when the cursor is on a stage of the grid (a wild value is drawn as nothing).
bool CursorOnGrid() { return StageCursor >= 0 && StageCursor <= 29; }

} // namespace

// An index outside the table gives 0, and DrawStars then draws the label without a star.
int BuiltInStageStars(int index) { return index >= 0 && index < 30 ? StageStars[index] : 0; }

void StepStageSelect() {
    const int tiles = AssetCatalogue.StageSelectTiles;
    DrawImage(0, 0, AssetCatalogue.StageSelectBackground, 0);
    for (int k = 0; k < 30; ++k) {
        const int column = k % 6;
        const int row = k / 6;
        // Opened stages come from the top 200 pixels of the sheet and closed ones from the 200
        // below. For index 8 the source is (180, 40) when opened and (180, 240) when closed.
        if (StageOpenFlags[k] == 1) {
            DrawImageRegion(CellX(k), CellY(k), 90 * column, 40 * row, 90, 40, tiles, 1, 0);
        } else if (StageOpenFlags[k] == 0) {
            DrawImageRegion(CellX(k), CellY(k), 90 * column, 200 + 40 * row, 90, 40, tiles, 1, 0);
        }
    }
    if (FadeActive == 0) {
        MoveStageCursor();
        // KeyPressed stands first so that it runs even while the notice is up; Enter then has no
        // further effect until the notice is gone.
        if (KeyPressed(KeyEnter, LatchEnter) && FrontEnd.LockedNoticeFlag == 0) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            // The cursor is not wrapped yet when a move and Enter come in the
            // same frame; a place off the grid is no stage at all.
            const int flag = CursorOnGrid() ? StageOpenFlags[StageCursor] : -1;
            if (flag == 1) {
                // CurrentStage counts from 1, the cursor from 0.
                CurrentStage = StageCursor + 1;
                SceneState = StartStage;
            } else if (flag == 0) {
                FrontEnd.LockedNoticeFlag = 1;
                // The countdown below already runs in this frame, so the notice is drawn for 80
                // frames, this one included.
                FrontEnd.LockedNoticeTimer = 80;
            }
        }
        if (KeyPressed(KeyX, LatchX)) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = MainMenu;
        }
    }
    WrapStageCursor();
    if (CursorOnGrid()) DrawImageRegion(CellX(StageCursor), CellY(StageCursor), 0, 400, 90, 40, tiles, 1, 0);
    DrawEdgedText(22, 390, "カーソル上下左右キーでステージ選択", WhiteColour(), FontSet.Font32);
    if (FrontEnd.LockedNoticeFlag == 0) {
        DrawEdgedText(22, 430, "Enterキーで決定 Xキーで戻る", WhiteColour(), FontSet.Font32);
    } else {
        DrawEdgedText(22, 430, "このステージはまだ選べません。", WarningColour(), FontSet.Font32);
        FrontEnd.LockedNoticeTimer -= 1;
        if (FrontEnd.LockedNoticeTimer <= 0) FrontEnd.LockedNoticeFlag = 0;
    }
    DrawStars(BuiltInStageStars(StageCursor));
}

// Works like StepStageSelect but without open flags: each of the 30 cells can be started. This
// sheet has a single set of tiles, so the cursor picture sits at y 200 instead of 400.
void StepCustomSelect() {
    const int tiles = AssetCatalogue.CustomSelectTiles;
    DrawImage(0, 0, AssetCatalogue.StageSelectBackground, 0);
    for (int k = 0; k < 30; ++k) DrawImageRegion(CellX(k), CellY(k), 90 * (k % 6), 40 * (k / 6), 90, 40, tiles, 1, 0);
    if (FadeActive == 0) {
        MoveStageCursor();
        if (KeyPressed(KeyEnter, LatchEnter)) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            // Nothing is looked up by the cursor here, so a move in the same frame does no harm:
            // WrapStageCursor corrects it before this function returns.
            BackgroundNumber = RandomUpTo(29) + 1;
            SceneState = StartCustomStage;
        }
        if (KeyPressed(KeyX, LatchX)) {
            PlaySoundEffect(SoundCue::CursorConfirm);
            SceneState = MainMenu;
        }
    }
    WrapStageCursor();
    if (CursorOnGrid()) DrawImageRegion(CellX(StageCursor), CellY(StageCursor), 0, 200, 90, 40, tiles, 1, 0);
    DrawEdgedText(22, 390, "カーソル上下左右キーでステージ選択", WhiteColour(), FontSet.Font32);
    DrawEdgedText(22, 430, "Enterキーで決定 Xキーで戻る", WhiteColour(), FontSet.Font32);
    // The difficulty of a custom stage is clamped to 1 to 10, so 0 shows one star and 14 shows
    // ten. The tenth star starts at x 553.
    int stars = CursorOnGrid() ? StageDifficulty[StageCursor] : 1;
    if (stars < 1) stars = 1;
    if (stars > 10) stars = 10;
    DrawStars(stars);
}
