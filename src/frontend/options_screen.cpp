// The options screen: music, sound effects, the frame-rate readout and blood.
#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "render/screen_helpers.h"

namespace {

struct OptionRow {
    const char* label;
    const char* help[3];
};

// The row order ties several things together: MenuCursor indexes this table and picks the case of
// the switch below, and the first four rows show Options[i] under the same number. A moved row
// needs its case and option moved with it. A null help line is skipped.
const OptionRow OptionRows[5] = {
    {"音楽", {"音楽をオフまたはオンにします。", "音楽が気になる方はオフにしてください。", nullptr}},
    {"効果音", {"効果音をオフまたはオンにします。", "効果音が気になる方はオフにしてください。", nullptr}},
    {"FPS表示", {"FPSをオフまたはオンにします。", nullptr, nullptr}},
    {"血が飛び散るアニメーション",
     {"トゲに当たったときに", "血の飛び散るアニメーションをオフまたはオンにします。",
      "血が飛び散るのが嫌いな方はオフにしてください。"}},
    {"もどる", {"設定を終了します。", nullptr, nullptr}},
};

} // namespace

// Runs one frame. It draws before it reads the keys, so a changed option or a moved cursor shows
// on the next frame.
void StepOptionsScreen() {
    DrawImage(0, 0, AssetCatalogue.TitleImage, 0);
    if (MenuCursor >= 0 && MenuCursor <= 4) {
        for (int i = 0; i < 3; ++i) {
            const char* line = OptionRows[MenuCursor].help[i];
            if (line) DrawCentredText(320, 120 + 20 * i, line, WhiteColour(), FontSet.Font20);
        }
    }
    DrawEdgedText(20, 200 + 30 * MenuCursor, "⇒", HighlightColour(), FontSet.Font20);
    // Only the first four rows hold a setting; a value other than 0 or 1 gets no text at all.
    for (int i = 0; i < 4; ++i) {
        if (Options[i] == 1) {
            DrawEdgedText(400, 200 + 30 * i, "オン", HighlightColour(), FontSet.Font20);
        } else if (Options[i] == 0) {
            DrawEdgedText(400, 200 + 30 * i, "オフ", DimColour(), FontSet.Font20);
        }
    }
    for (int i = 0; i < 5; ++i) {
        DrawEdgedText(50, 200 + 30 * i, OptionRows[i].label, i == MenuCursor ? HighlightColour() : WhiteColour(),
                      FontSet.Font20);
    }
    DrawEdgedText(22, 400, "カーソル上下キーで項目選択", WhiteColour(), FontSet.Font32);
    DrawEdgedText(22, 432, "Enterキーで設定変更", WhiteColour(), FontSet.Font32);

    MoveMenuCursor();

    if (!KeyPressed(KeyEnter, LatchEnter)) return;
    switch (MenuCursor) {
    case 0:
        // The exclusive or with 1 swaps 0 and 1. The music then stops or starts at once, without
        // waiting for the player to leave the screen.
        Options[OptionMusic] ^= 1;
        if (Options[OptionMusic] == 0) {
            StopSound(AssetCatalogue.Music[TitleMusic]);
        } else if (Options[OptionMusic] == 1) {
            PlayMusic(TitleMusic);
        }
        PlaySoundEffect(SoundCue::CursorConfirm);
        break;
    case 1:
        Options[OptionSoundEffects] ^= 1;
        // Switching sound effects off is silent; switching them on confirms.
        if (Options[OptionSoundEffects] == 1) PlaySoundEffect(SoundCue::CursorConfirm);
        break;
    case 2:
        Options[OptionFrameRate] ^= 1;
        PlaySoundEffect(SoundCue::CursorConfirm);
        break;
    case 3:
        Options[OptionBlood] ^= 1;
        PlaySoundEffect(SoundCue::CursorConfirm);
        break;
    case 4:
        // The toggles above change only memory; the save file is accessed in write mode on this
        // row alone. MenuCursor is shared with the main menu, so it is set before that scene runs.
        SceneState = MainMenu;
        MenuCursor = 3;
        SaveFileAccess(SaveFileMode::Write);
        PlaySoundEffect(SoundCue::CursorConfirm);
        break;
    }
}
