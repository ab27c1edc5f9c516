// The overlays of a play frame: flying debris, the sign box, the blood spray,
// the game-over screen, the clear screens and the pause screen. Drawing only:
// the rules behind them are in play/.
#include <string>

#include "core/game_state.h"
#include "core/tile_catalogue.h"
#include "core/utf16.h"
#include "media/media.h"
#include "render/render.h"
#include "render/screen_helpers.h"

void DrawDebris() {
    for (const DebrisSlot& slot : DebrisTable) {
        // The flag belongs to the slot, so its pieces are drawn all together or not at all.
        if (slot.active != 1) continue;
        for (const DebrisPiece& piece : slot.pieces)
            DrawImageRegion(static_cast<int>(piece.x) + ScreenOrigin.x, static_cast<int>(piece.y) + ScreenOrigin.y,
                            DebrisPicture.src_x, DebrisPicture.src_y, DebrisPicture.width, DebrisPicture.height,
                            AssetCatalogue.MapPartsSheet, 1, 0);
    }
}

void DrawSignBox() {
    if (SignNumber < 1 || SignNumber > 4) return;
    SetBlendMode(BlendMode::Alpha, 200);
    DrawRectangle(40, 160, 600, 320, ColorOf(0, 0, 0), 1);
    // Only the box is translucent; the text must be drawn after this reset to come out opaque.
    SetBlendMode(BlendMode::Opaque, 0);
    for (int i = 0; i < 4; ++i) {
        const int line = 4 * (SignNumber - 1) + i;
        std::string text;
        if (CustomSetActive == 1) {
            // With the cursor outside the set the text stays empty, and the box appears without
            // words.
            if (StageCursor >= 0 && StageCursor < SetStageCount)
                text = Utf16ToUtf8(Utf16Field(SetTexts[StageCursor][line], SetTextUnits));
        } else {
            text = Utf16ToUtf8(Utf16Field(StageTexts[line], StageTextUnits));
        }
        // Passing the text through "%s" keeps a percent sign in a stage's text from being read as
        // a format directive.
        DrawFormattedTextWithFont(60, 180 + 30 * i, WhiteColour(), FontSet.Font20, "%s", text.c_str());
    }
}

void DrawBlood() {
    if (BloodState == BloodRunning) {
        SetBlendMode(BlendMode::Alpha, 200);
        for (const BloodParticle& p : BloodSpray) {
            if (p.active != 1) continue;
            // The blood option hides the particles at drawing time and leaves their state alone.
            if (Options[OptionBlood] == 1)
                DrawImage(ScreenOrigin.x + static_cast<int>(p.x) - 1, ScreenOrigin.y + static_cast<int>(p.y) - 1,
                          AssetCatalogue.BloodImage, 1);
        }
    }
    SetBlendMode(BlendMode::Opaque, 0);
}

void DrawGameOver() {
    if (DeathState == DeathGameOverShown) DrawImage(0, 0, AssetCatalogue.GameOverImage, 1);
}

void DrawClearScreen() {
    // The custom set is asked about first, so clearing stage 30 of a custom set shows the custom
    // picture and not the all-clear one.
    if (ClearState != ClearPictureShown) return;
    if (CustomSetActive == 1)
        DrawImage(0, 0, AssetCatalogue.CustomStageClearImage, 1);
    else if (ClearedStage == 30)
        DrawImage(0, 0, AssetCatalogue.AllClearImage, 1);
    else
        DrawImage(0, 0, AssetCatalogue.StageClearImage, 1);
}

void DrawPauseScreen() {
    if (Paused == 1) DrawImage(0, 0, AssetCatalogue.PauseImage, 1);
}
