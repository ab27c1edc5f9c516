// The overlays of a play frame: flying debris, the sign box, the death with
// its blood spray and the game-over screen, the clear screens and the pause.
#include <string>

#include "core/core.h"
#include "core/game_state.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "render/render.h"
#include "render/screen_helpers.h"
#include "stage/stage.h"

namespace {

int GridColumns() {
    const int columns = PlayGridColumns();
    return columns > StageMapMaxColumns ? StageMapMaxColumns : columns;
}

int GridRows() {
    const int rows = PlayGridRows();
    return rows > StageMapRowsPerColumn ? StageMapRowsPerColumn : rows;
}

void MoveAndDrawDebris() {
    for (DebrisSlot& slot : DebrisTable) {
        if (slot.active != 1) continue;
        for (DebrisPiece& piece : slot.pieces) piece.vy += 0.3f;
        for (DebrisPiece& piece : slot.pieces) {
            piece.y += piece.vy;
            piece.x += piece.vx;
            DrawImageRegion(static_cast<int>(piece.x) + ScreenOrigin.x, static_cast<int>(piece.y) + ScreenOrigin.y, 96,
                            32, 12, 12, AssetCatalogue.MapPartsSheet, 1, 0);
        }
        slot.life += 1;
        if (slot.life > 120) {
            slot.life = 0;
            slot.active = 0;
        }
    }
}

void DrawSignBox() {
    if (SignNumber < 1 || SignNumber > 4) return;
    SetBlendMode(1, 200);
    DrawRectangle(40, 160, 600, 320, ColorOf(0, 0, 0), 1);
    SetBlendMode(0, 0);
    for (int i = 0; i < 4; ++i) {
        const int line = 4 * (SignNumber - 1) + i;
        std::string text;
        if (CustomSetActive == 1) {
            if (StageCursor >= 0 && StageCursor < SetStageCount)
                text = Utf16ToUtf8(SetTexts[StageCursor][line], SetTextUnits);
        } else {
            text = Utf16ToUtf8(StageTexts[line], StageTextUnits);
        }
        DrawFormattedTextWithFont(60, 180 + 30 * i, WhiteColour(), FontSet.Font20, "%s", text.c_str());
    }
}

void StartDeath() {
    if (DeathTrigger < 1 || DeathTrigger > 5 || DeathState != 0) return;
    PlaySoundEffect(GameOver);
    StopSound(AssetCatalogue.Music[GameMusic]);
    DeathState = 1;
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    KeyLatches[LatchTab] = 1;
    KeyLatches[LatchD] = 1;
    BloodState = 1;
}

void ThrowBlood() {
    if (BloodState != 1) return;
    for (BloodParticle& p : BloodSpray) {
        p.active = 1;
        p.x = Player.x + 8;
        p.y = Player.y + 16;
        p.vx = static_cast<float>(RandomUpTo(800) - 400);
        p.vy = static_cast<float>(RandomUpTo(800) - 650);
    }
    BloodState = 2;
}

void RunBlood() {
    if (BloodState != 2) return;
    SetBlendMode(1, 200);
    const TileCode* grid = PlayGrid();
    const int columns = GridColumns();
    const int rows = GridRows();
    for (BloodParticle& p : BloodSpray) {
        if (p.active != 1) continue;
        if (Options[OptionBlood] == 1)
            DrawImage(ScreenOrigin.x + static_cast<int>(p.x) - 1, ScreenOrigin.y + static_cast<int>(p.y) - 1,
                      AssetCatalogue.BloodImage, 1);
        p.x += p.vx / 200;
        p.vx *= 0.9875f;
        p.y += p.vy / 200;
        p.vy += 9;
        if (p.x < 0 || p.y < 0 || p.x > 32 * columns - 32 || p.y > 32 * rows - 32) p.active = 0;
        if (p.vx < -800) p.vx = -800;
        if (p.vx > 800) p.vx = 800;
        if (p.vy < -800) p.vy = -800;
        if (p.vy > 800) p.vy = 800;
        p.cx = static_cast<int>(p.x * 0.03125f);
        p.cy = static_cast<int>(p.y * 0.03125f);
        if (p.cx < 0 || p.cy < 0 || p.cx > columns - 1 || p.cy > rows - 1) p.active = 0;
        if (p.active != 1 || !grid) continue;
        for (int j = p.cx; j <= p.cx + 1 && j < columns; ++j) {
            for (int l = p.cy; l <= p.cy + 1 && l < rows; ++l) {
                if (!TileInfo(grid[j * StageMapRowsPerColumn + l]).solid_for_girl) continue;
                const float left = static_cast<float>(32 * j);
                const float top = static_cast<float>(32 * l);
                if (p.vy >= 0 && left <= p.x && p.x <= left + 32 && top - 2 <= p.y && p.y <= top + 2) {
                    p.vy = 0.8f;
                    p.y = top - 1;
                } else if (p.vy < 0 && left <= p.x && p.x <= left + 32 && top + 28 <= p.y && p.y <= top + 32) {
                    p.vy = 2.4f;
                    p.y = top + 31;
                }
                if (p.vx >= 0 && left <= p.x && p.x <= left + 8 && top <= p.y && p.y <= top + 32) {
                    p.vx = -0.2f;
                    p.x = left - 1;
                }
                if (p.vx < 0 && left + 24 <= p.x && p.x <= left + 32 && top <= p.y && p.y <= top + 32) {
                    p.vx = 0.2f;
                    p.x = left + 31;
                }
            }
        }
    }
}

// Back to the select screen the stage was chosen from.
int LeaveScene() { return CustomSetActive == 1 ? BackToCustomSelect : BackToStageSelect; }

void RunGameOver() {
    if (DeathState != 1) return;
    DrawImage(0, 0, AssetCatalogue.GameOverImage, 1);
    if (KeyPressed(KeyR, LatchEnter)) {
        PlaySoundEffect(CursorConfirm);
        ScreenOrigin.x = Checkpoint.origin_x;
        ScreenOrigin.y = Checkpoint.origin_y;
        Player.x = Checkpoint.x;
        Player.y = Checkpoint.y;
        for (int k = 0; k < 3; ++k) Player.keys[k] = Checkpoint.keys[k];
        DeathState = 2;
        BloodState = 0;
        Player.vx = 0;
        Player.vy = 0;
        DeathTrigger = 0;
        KillerKind = 0;
        Player.balloon_timer = 0;
        Player.mode = Normal;
        if (CustomSetActive == 1) {
            CustomStageSetAccess(1);
        } else {
            LoadBuiltInStage();
        }
        PlayMusic(GameMusic);
        DeathState = 0;
        Player.airborne = 0;
        // The latch follows R, so a held R waits for its release.
        KeyLatches[LatchEnter] = IsKeyDown(KeyR);
    }
    if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
        PlaySoundEffect(CursorConfirm);
        SceneState = LeaveScene();
    }
}

void StartClear() {
    if (ClearState != 1) return;
    PlaySoundEffect(StageClear);
    StopSound(AssetCatalogue.Music[GameMusic]);
    KeyLatches[LatchEnter] = 1;
    KeyLatches[LatchX] = 1;
    ClearedStage = 0;
    if (CustomSetActive != 1) {
        const int n = CurrentStage;
        ClearedStage = n;
        if (n >= 1 && n < 30) {
            CurrentStage = n + 1;
            StageOpenFlags[n] = 1;
        } else if (n == 30) {
            StageOpenFlags[29] = 1;
        }
        SaveFileAccess(1);
    }
    ClearState = 2;
}

void RunClearScreen() {
    if (ClearState != 2) return;
    if (CustomSetActive == 1) {
        DrawImage(0, 0, AssetCatalogue.CustomStageClearImage, 1);
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = BackToCustomSelect;
        }
    } else if (ClearedStage == 30) {
        DrawImage(0, 0, AssetCatalogue.AllClearImage, 1);
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = ToCredits;
        }
    } else {
        DrawImage(0, 0, AssetCatalogue.StageClearImage, 1);
        if (KeyPressed(KeyZ, LatchEnter) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = NextStage;
        }
        if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
            PlaySoundEffect(CursorConfirm);
            SceneState = BackToStageSelect;
        }
    }
}

void RunPause() {
    const bool tab = KeyPressed(KeyTab, LatchTab);
    if (tab && ClearState == 0 && DeathState == 0 && FadeActive == 0) {
        PlaySoundEffect(CursorConfirm);
        Paused = 1 - Paused;
    }
    if (Paused != 1) return;
    DrawImage(0, 0, AssetCatalogue.PauseImage, 1);
    if (KeyPressed(KeyS, LatchX) && SceneState == Playing) {
        PlaySoundEffect(CursorConfirm);
        SceneState = LeaveScene();
    }
    if (KeyPressed(KeyD, LatchD) && SceneState == Playing) {
        PlaySoundEffect(CursorConfirm);
        DeathTrigger = 5;
        Paused = 0;
    }
}

} // namespace

void DrawPlayOverlays() {
    MoveAndDrawDebris();
    DrawSignBox();
    StartDeath();
    ThrowBlood();
    RunBlood();
    SetBlendMode(0, 0);
    RunGameOver();
    StartClear();
    RunClearScreen();
    RunPause();
}
