// The main menu: five items framed by a pair of arrows.
#include <cstdlib>

#include "core/core.h"
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/asset_files.h"
#include "media/media.h"
#include "render/screen_helpers.h"
#include "stage/stage.h"

namespace {

// Draws the main menu and acts on Enter, one frame per StepMainMenu call. MenuCursor indexes the
// item table and also selects the case, so table order and case numbers must agree. Drawing comes
// before input, so a cursor move shows on the next frame.
struct MenuItem {
    const char* label;
    const char* help[2];
};

const MenuItem MenuItems[5] = {
    {"ゲームスタート", {"ゲームを開始します。", "がんばって全ステージクリアしましょう。"}},
    {"自作ステージを読み込む", {"ステージエディタで作ったステージを", "遊ぶことができます。"}},
    {"あそびかた", {"遊び方はここを選択してください。", nullptr}},
    {"オプション", {"音楽、効果音などを設定したい場合は", "ここを選択してください。"}},
    {"おしまい", {"ゲームを終了します。", nullptr}},
};

} // namespace

void StepMainMenu() {
    DrawImage(0, 0, AssetCatalogue.TitleImage, 0);
    if (MenuCursor >= 0 && MenuCursor <= 4) {
        for (int i = 0; i < 2; ++i) {
            const char* line = MenuItems[MenuCursor].help[i];
            // Items with one line of help hold nullptr for the second.
            if (line) DrawCentredText(320, 120 + 20 * i, line, WhiteColour(), FontSet.Font20);
        }
    }
    // Both arrows are one string with a gap for the label, drawn at the height of the chosen row:
    // row 2 is at 280.
    DrawCentredText(320, 200 + 40 * MenuCursor, "→　　　　　　　　　　　　←", HighlightColour(), FontSet.Font36);
    for (int i = 0; i < 5; ++i) {
        DrawCentredText(320, 200 + 40 * i, MenuItems[i].label, i == MenuCursor ? HighlightColour() : WhiteColour(),
                        FontSet.Font36);
    }
    DrawEdgedText(22, 400, "カーソル上下キーで項目選択", WhiteColour(), FontSet.Font32);
    DrawEdgedText(22, 432, "Enterキーで決定", WhiteColour(), FontSet.Font32);

    MoveMenuCursor();

    if (!KeyPressed(KeyEnter, LatchEnter)) return;
    switch (MenuCursor) {
    case 0:
        PlaySoundEffect(SoundCue::CursorConfirm);
        SceneState = StageSelect;
        StageCursor = 0;
        CustomSetActive = 0;
        break;
    case 1:
        PlaySoundEffect(SoundCue::CursorConfirm);
        // The call returns only after the player has chosen or cancelled; a cancel leaves the main
        // menu showing.
        if (OpenStageSet() == 0) {
            CustomSetActive = 1;
            SceneState = CustomSelect;
        } else {
            CustomSetActive = 0;
        }
        StageCursor = 0;
        break;
    case 2:
        PlaySoundEffect(SoundCue::CursorConfirm);
        OpenDocument(ManualDocument); // "あそびかた": the manual beside the program
        break;
    case 3:
        PlaySoundEffect(SoundCue::CursorConfirm);
        SceneState = OptionsScreen;
        // The cursor is shared with the options screen, which would otherwise open on row 3.
        MenuCursor = 0;
        break;
    case 4:
        EndKit();
        std::exit(0);
    }
}
