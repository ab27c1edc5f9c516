// The names of the game's data files, listed once: the game opens them
// (pictures, sounds and music in shell/assets.cpp, the icon here in media, the
// manual from the main menu) and the data build makes them.
#pragma once

#include "media/media.h"

inline constexpr const char* AssetDataFolder = "Data";
inline constexpr const char* PictureFolder = "テクスチャ";
inline constexpr const char* EffectFolder = "効果音";
inline constexpr const char* MusicFolder = "音楽";

// The window's icon, in Data.
inline constexpr const char* IconFile = "アイコン.png";
// The manual, beside the program.
inline constexpr const char* ManualDocument = "ポルンカ!!説明書.html";

// Pictures, in Data/テクスチャ.
inline constexpr const char* GirlSheetFile = "少女.png";
inline constexpr const char* MapPartsSheetFile = "マップパーツ.png";
inline constexpr const char* BackgroundFiles[5] = {"背景01.png", "背景02.png", "背景03.png", "背景04.png",
                                                   "背景05.png"};
inline constexpr const char* GameOverImageFile = "ゲームオーバー.png";
inline constexpr const char* BloodImageFile = "血.png";
inline constexpr const char* StageClearImageFile = "ステージクリア.png";
inline constexpr const char* StageSelectBackgroundFile = "ステージ選択背景.png";
inline constexpr const char* StageSelectTilesFile = "ステージ選択オブジェ.png";
inline constexpr const char* PauseImageFile = "一時停止.png";
inline constexpr const char* CountBalloonSheetFile = "カウントバルーン.png";
inline constexpr const char* TitleImageFile = "タイトル画面.png";
inline constexpr const char* TitleObjectsSheetFile = "タイトル画面オブジェ.png";
inline constexpr const char* CustomSelectTilesFile = "ステージ選択オブジェ2.png";
inline constexpr const char* CustomStageClearImageFile = "ステージクリア2.png";
inline constexpr const char* AllClearImageFile = "オールステージクリア.png";

// Sound effects, in Data/効果音.
inline constexpr const char* CursorMoveEffectFile = "カーソル選択音.mp3";
inline constexpr const char* CursorConfirmEffectFile = "カーソル決定音.mp3";
inline constexpr const char* JumpEffectFile = "ジャンプ.mp3";
inline constexpr const char* QuestionBlockEffectFile = "ハテナブロック.mp3";
inline constexpr const char* ItemGetEffectFile = "アイテム入手.mp3";
inline constexpr const char* BalloonGetEffectFile = "風船入手.wav";
inline constexpr const char* BlockBreakEffectFile = "ブロック破壊.wav";
inline constexpr const char* GameOverEffectFile = "ゲームオーバー.mp3";
inline constexpr const char* StageClearEffectFile = "ステージクリア.mp3";
// In the order of the game's SoundEffect codes.
inline constexpr int EffectFileCount = 9;
inline constexpr const char* EffectFiles[EffectFileCount] = {
    CursorMoveEffectFile, CursorConfirmEffectFile, JumpEffectFile,     QuestionBlockEffectFile, ItemGetEffectFile,
    BalloonGetEffectFile, BlockBreakEffectFile,    GameOverEffectFile, StageClearEffectFile,
};

// Music, in Data/音楽, in the order of the game's MusicTrack codes.
inline constexpr int MusicFileCount = 3;
inline constexpr const char* MusicFiles[MusicFileCount] = {
    "タイトルスクリーン.mp3",
    "ゲームBGM.mp3",
    "スタッフクレジット.mp3",
};

// Every sound cue with its file and what it is: the effects in the order of
// the game's SoundEffect codes, then the music in the order of its MusicTrack
// codes. The kind, not the file's size, decides how a sound plays.
struct SoundCueFile {
    const char* folder;
    const char* file;
    SoundKind kind;
};
inline constexpr int SoundCueCount = EffectFileCount + MusicFileCount;
inline constexpr SoundCueFile SoundCueFiles[SoundCueCount] = {
    {EffectFolder, CursorMoveEffectFile, SoundKind::Effect}, {EffectFolder, CursorConfirmEffectFile, SoundKind::Effect},
    {EffectFolder, JumpEffectFile, SoundKind::Effect},       {EffectFolder, QuestionBlockEffectFile, SoundKind::Effect},
    {EffectFolder, ItemGetEffectFile, SoundKind::Effect},    {EffectFolder, BalloonGetEffectFile, SoundKind::Effect},
    {EffectFolder, BlockBreakEffectFile, SoundKind::Effect}, {EffectFolder, GameOverEffectFile, SoundKind::Effect},
    {EffectFolder, StageClearEffectFile, SoundKind::Effect}, {MusicFolder, MusicFiles[0], SoundKind::Music},
    {MusicFolder, MusicFiles[1], SoundKind::Music},          {MusicFolder, MusicFiles[2], SoundKind::Music},
};
