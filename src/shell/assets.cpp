// The game's pictures and sounds, loaded behind the loading screen.
#include <cmath>
#include <cstring>

#include "core/core.h"
#include "core/game_state.h"
#include "media/media.h"
#include "shell/shell.h"

namespace {

struct ImageEntry {
    int AssetCatalogueRecord::*handle;
    const char* path;
};

// In load order.
const ImageEntry ImageTable[] = {
    {&AssetCatalogueRecord::GirlSheet, "Data\\テクスチャ\\少女.png"},
    {&AssetCatalogueRecord::MapPartsSheet, "Data\\テクスチャ\\マップパーツ.png"},
    {&AssetCatalogueRecord::Background01, "Data\\テクスチャ\\背景01.png"},
    {&AssetCatalogueRecord::GameOverImage, "Data\\テクスチャ\\ゲームオーバー.png"},
    {&AssetCatalogueRecord::BloodImage, "Data\\テクスチャ\\血.png"},
    {&AssetCatalogueRecord::StageClearImage, "Data\\テクスチャ\\ステージクリア.png"},
    {&AssetCatalogueRecord::Background02, "Data\\テクスチャ\\背景02.png"},
    {&AssetCatalogueRecord::StageSelectBackground, "Data\\テクスチャ\\ステージ選択背景.png"},
    {&AssetCatalogueRecord::StageSelectTiles, "Data\\テクスチャ\\ステージ選択オブジェ.png"},
    {&AssetCatalogueRecord::PauseImage, "Data\\テクスチャ\\一時停止.png"},
    {&AssetCatalogueRecord::Background03, "Data\\テクスチャ\\背景03.png"},
    {&AssetCatalogueRecord::CountBalloonSheet, "Data\\テクスチャ\\カウントバルーン.png"},
    {&AssetCatalogueRecord::TitleImage, "Data\\テクスチャ\\タイトル画面.png"},
    {&AssetCatalogueRecord::TitleObjectsSheet, "Data\\テクスチャ\\タイトル画面オブジェ.png"},
    {&AssetCatalogueRecord::Background04, "Data\\テクスチャ\\背景04.png"},
    {&AssetCatalogueRecord::Background05, "Data\\テクスチャ\\背景05.png"},
    {&AssetCatalogueRecord::CustomSelectTiles, "Data\\テクスチャ\\ステージ選択オブジェ2.png"},
    {&AssetCatalogueRecord::CustomStageClearImage, "Data\\テクスチャ\\ステージクリア2.png"},
    {&AssetCatalogueRecord::AllClearImage, "Data\\テクスチャ\\オールステージクリア.png"},
};

const char* const EffectPaths[SoundEffectCount] = {
    "Data\\効果音\\カーソル選択音.mp3", "Data\\効果音\\カーソル決定音.mp3", "Data\\効果音\\ジャンプ.mp3",
    "Data\\効果音\\ハテナブロック.mp3", "Data\\効果音\\アイテム入手.mp3",   "Data\\効果音\\風船入手.wav",
    "Data\\効果音\\ブロック破壊.wav",   "Data\\効果音\\ゲームオーバー.mp3", "Data\\効果音\\ステージクリア.mp3",
};

const char* const MusicPaths[MusicTrackCount] = {
    "Data\\音楽\\タイトルスクリーン.mp3",
    "Data\\音楽\\ゲームBGM.mp3",
    "Data\\音楽\\スタッフクレジット.mp3",
};

constexpr int SoundBuffers = 3;

// Ends the game when any load has failed; pictures are checked first.
void StopOnFailedLoad() {
    for (const ImageEntry& entry : ImageTable)
        if (AsyncLoadState(AssetCatalogue.*entry.handle) == -1)
            FatalError("テクスチャの読み込みに失敗しました。", true);
    for (int k = 0; k < SoundEffectCount; ++k)
        if (AsyncLoadState(AssetCatalogue.Effects[k]) == -1) FatalError("サウンドの読み込みに失敗しました。", true);
    for (int k = 0; k < MusicTrackCount; ++k)
        if (AsyncLoadState(AssetCatalogue.Music[k]) == -1) FatalError("サウンドの読み込みに失敗しました。", true);
}

} // namespace

void LoadImages() {
    for (const ImageEntry& entry : ImageTable) AssetCatalogue.*entry.handle = LoadImage(entry.path);
}

void LoadSounds() {
    for (int k = 0; k < SoundEffectCount; ++k) AssetCatalogue.Effects[k] = LoadSound(EffectPaths[k], SoundBuffers);
    for (int k = 0; k < MusicTrackCount; ++k) AssetCatalogue.Music[k] = LoadSound(MusicPaths[k], SoundBuffers);
}

void RunLoadingScreen() {
    const int total = PendingAsyncLoads();
    while (ProcessMessages() == 0) {
        ClearScreen();
        const int done = total - PendingAsyncLoads();
        const char* text = "読み込み中...";
        DrawText(320 - TextWidth(text, static_cast<int>(std::strlen(text)), FontSet.Font32) / 2, 400, text,
                 ColorOf(255, 255, 255), FontSet.Font32, ColorOf(0, 0, 0));
        // With nothing pending at the start the bar is shown full.
        const float progress = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
        DrawRectangle(0, 448, static_cast<int>(std::trunc(progress * 640.0)), 480, ColorOf(0, 255, 192), 1);
        StopOnFailedLoad();
        FlipScreen();
        if (PendingAsyncLoads() == 0) break;
    }
    // A load that failed after this frame's checks but before the pending
    // count reached 0 must not slip through.
    if (PendingAsyncLoads() == 0) StopOnFailedLoad();
}
