// The staff credits rolling up over black, then the music fades away.
#include "core/game_state.h"
#include "frontend/frontend.h"
#include "media/media.h"
#include "render/screen_helpers.h"

// StepCredits draws and advances one frame per call, keeping its place in CreditScroll and
// CreditsVolume. Once the lines have gone by, the volume drops by one a frame until the music
// stops and SceneState returns to the title.
const char* const CreditLines[CreditLineCount] = {
    "【スタッフクレジット】",
    "プログラミング : ぬいもり",
    "ゲームデザイン : ぬいもり",
    "音楽 : KIRANA-ONGAKUから借りました。",
    "効果音 : ほたる音房から借りました。(一部自作)",
    "【使用ソフト】",
    "【プログラム開発ソフト】",
    "GCC 12 / CMake / Ninja",
    "DX ライブラリ ver.3.13",
    "【画像制作】",
    "自作の画像生成ツール databuild",
    "【マップエディタ】",
    "自作のステージツール stagetool",
    "【効果音制作】",
    "自作のシンセサイザー databuild",
    "楽しんで頂けましたか？",
    "楽しんでくれた人はうれしいです。",
    "                          by【ぬいもり】",
};

void StepCredits() {
    DrawRectangle(0, 0, 640, 480, ColorOf(0, 0, 0), 1);
    for (int k = 0; k < CreditLineCount; ++k)
        DrawCentredText(320, static_cast<int>(CreditScroll + float(80 * k)), CreditLines[k], WhiteColour(), FontSet.Font24);
    CreditScroll -= 0.5f;
    // A held key brings the speed from half a pixel to two pixels a frame.
    if (IsKeyDown(KeyEnter) != 0 || IsKeyDown(KeyZ) != 0) CreditScroll -= 1.5f;
    // The last of the 18 lines sits 1360 below the first, so by now it is 80 pixels above the
    // screen.
    if (CreditScroll < -1440) {
        const int music = AssetCatalogue.Music[CreditsMusic];
        SetSoundVolume(FrontEnd.CreditsVolume, music);
        FrontEnd.CreditsVolume -= 1;
        if (FrontEnd.CreditsVolume <= 0) {
            SetSoundVolume(0, music);
            SleepMilliseconds(16);
            StopSound(music);
            SceneState = BackToTitle;
        }
    }
}
