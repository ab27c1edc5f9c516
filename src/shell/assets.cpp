// The game's pictures and sounds, loaded behind the loading screen.
#include <cmath>
#include <cstring>
#include <string>

#include "core/core.h"
#include "core/game_state.h"
#include "media/asset_files.h"
#include "media/media.h"
#include "shell/shell.h"

namespace {

// Ties a catalogue field to its file through a pointer to member. LoadImages and StopOnFailedLoad
// walk the same table, so a picture added as a row is both loaded and checked.
struct ImageEntry {
    int AssetCatalogueRecord::*handle;
    const char* file;
};

// In load order.
const ImageEntry ImageTable[] = {
    {&AssetCatalogueRecord::GirlSheet, GirlSheetFile},
    {&AssetCatalogueRecord::MapPartsSheet, MapPartsSheetFile},
    {&AssetCatalogueRecord::Background01, BackgroundFiles[0]},
    {&AssetCatalogueRecord::GameOverImage, GameOverImageFile},
    {&AssetCatalogueRecord::BloodImage, BloodImageFile},
    {&AssetCatalogueRecord::StageClearImage, StageClearImageFile},
    {&AssetCatalogueRecord::Background02, BackgroundFiles[1]},
    {&AssetCatalogueRecord::StageSelectBackground, StageSelectBackgroundFile},
    {&AssetCatalogueRecord::StageSelectTiles, StageSelectTilesFile},
    {&AssetCatalogueRecord::PauseImage, PauseImageFile},
    {&AssetCatalogueRecord::Background03, BackgroundFiles[2]},
    {&AssetCatalogueRecord::CountBalloonSheet, CountBalloonSheetFile},
    {&AssetCatalogueRecord::TitleImage, TitleImageFile},
    {&AssetCatalogueRecord::TitleObjectsSheet, TitleObjectsSheetFile},
    {&AssetCatalogueRecord::Background04, BackgroundFiles[3]},
    {&AssetCatalogueRecord::Background05, BackgroundFiles[4]},
    {&AssetCatalogueRecord::CustomSelectTiles, CustomSelectTilesFile},
    {&AssetCatalogueRecord::CustomStageClearImage, CustomStageClearImageFile},
    {&AssetCatalogueRecord::AllClearImage, AllClearImageFile},
};

// LoadSounds splits one running cue index between Effects and Music. If these counts disagreed,
// handles would land in the wrong slot or past the end of an array.
static_assert(EffectFileCount == SoundEffectCount && MusicFileCount == MusicTrackCount &&
              SoundCueCount == int(SoundEffectCount) + int(MusicTrackCount));

// The game's path of a file in a folder of Data (the media layer resolves it).
std::string GamePath(const char* folder, const char* file) {
    return std::string(AssetDataFolder) + "\\" + folder + "\\" + file;
}

constexpr int SoundBuffers = 3;

// Ends the game when any load has failed; pictures are checked first.
void StopOnFailedLoad() {
    // Only -1 counts as a failure, so a load still running passes here and is asked about again in
    // the next frame.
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
    // Stores each handle as soon as LoadImage returns it; RunLoadingScreen waits for the loads
    // themselves. The temporary path lives until the end of the statement, which covers the call.
    for (const ImageEntry& entry : ImageTable)
        AssetCatalogue.*entry.handle = LoadImage(GamePath(PictureFolder, entry.file).c_str());
}

void LoadSounds() {
    for (int k = 0; k < SoundCueCount; ++k) {
        const SoundCueFile& cue = SoundCueFiles[k];
        const int handle = LoadSound(GamePath(cue.folder, cue.file).c_str(), SoundBuffers, cue.kind);
        // Effects come first in the cue list. The first music cue has k equal to SoundEffectCount
        // and so goes to Music[0].
        if (k < SoundEffectCount) {
            AssetCatalogue.Effects[k] = handle;
        } else {
            AssetCatalogue.Music[k - SoundEffectCount] = handle;
        }
    }
}

// Draws the progress bar until no load is pending. The count on entry stands for the whole bar, so
// the loads must be started before this call; those finished earlier are not counted.
void RunLoadingScreen() {
    const int total = PendingAsyncLoads();
    // A nonzero result leaves the loop even with loads pending, and the check after the loop is
    // then skipped.
    while (ProcessMessages() == 0) {
        ClearScreen();
        const int done = total - PendingAsyncLoads();
        const char* text = "読み込み中...";
        DrawText(320 - TextWidth(text, static_cast<int>(std::strlen(text)), FontSet.Font32) / 2, 400, text,
                 ColorOf(255, 255, 255), FontSet.Font32, ColorOf(0, 0, 0));
        // With nothing pending at the start the bar is shown full.
        const float progress = total > 0 ? static_cast<float>(done) / static_cast<float>(total) : 1.0f;
        // With 40 loads at the start and 10 pending, done is 30 and the bar ends at 0.75 * 640 =
        // 480.
        DrawRectangle(0, 448, static_cast<int>(std::trunc(progress * 640.0)), 480, ColorOf(0, 255, 192), 1);
        // Checked in every frame, so a failed load ends the game at once instead of after the
        // remaining loads.
        StopOnFailedLoad();
        FlipScreen();
        if (PendingAsyncLoads() == 0) break;
    }
    // A load that failed after this frame's checks but before the pending
    // count reached 0 must not slip through.
    if (PendingAsyncLoads() == 0) StopOnFailedLoad();
}
