// Puts every picture of the game together by file name.
#include "art.h"
#include "media/asset_files.h"

// Fills the picture set the caller passes in. Each texture is drawn from scratch by a Make
// function and stored in the set's map under its file name, so a name used twice would keep just
// the later picture. The window icon goes in a field of its own, and the manual's pictures come
// last, from a function that gets the whole set.
bool BuildPictures(PictureSet& set) {
    auto& t = set.textures;
    t[GirlSheetFile] = MakeGirlSheet();
    t[MapPartsSheetFile] = MakeMapPartsSheet();
    // Backgrounds are numbered from 1 while the name table starts at 0, so BackgroundFiles[0] gets
    // MakeBackground(1).
    for (int k = 0; k < 5; ++k) t[BackgroundFiles[k]] = MakeBackground(k + 1);
    t[BloodImageFile] = MakeBloodImage();
    t[CountBalloonSheetFile] = MakeCountBalloonSheet();
    t[TitleImageFile] = MakeTitleImage();
    t[TitleObjectsSheetFile] = MakeTitleObjectsSheet();
    t[StageSelectBackgroundFile] = MakeStageSelectBackground();
    t[StageSelectTilesFile] = MakeStageSelectTiles(false);
    t[CustomSelectTilesFile] = MakeStageSelectTiles(true);
    // These colour pairs are shared by the overlays below, red for losing and gold for winning.
    const Rgba red_top = Mix(Pal('i'), Pal('w'), 0.3f), red_bottom = Pal('R');
    const Rgba gold_top = Mix(Pal('y'), Pal('w'), 0.5f), gold_bottom = Pal('Y');
    t[GameOverImageFile] =
        MakeOverlay("GAME OVER", "ゲームオーバー", "Rキー：リトライ　　Sキー：ステージセレクトへ", red_top, red_bottom);
    t[StageClearImageFile] = MakeOverlay("STAGE CLEAR!", "ステージクリア！",
                                         "Zキー：次のステージへ　　Sキー：ステージセレクトへ", gold_top, gold_bottom);
    t[CustomStageClearImageFile] =
        MakeOverlay("STAGE CLEAR!", "ステージクリア！", "Sキー：ステージセレクトへもどる", gold_top, gold_bottom);
    t[AllClearImageFile] = MakeOverlay("ALL STAGES CLEAR!", "全ステージクリア！　おめでとう！",
                                       "Zキー：スタッフクレジットへ", gold_top, Pal('p'));
    t[PauseImageFile] =
        MakeOverlay("PAUSE", "一時停止中", "Tabキー：ゲームにもどる\nSキー：ステージセレクトへ　　Dキー：ギブアップ",
                    Pal('w'), Pal('c'));
    set.icon = MakeIcon();
    MakeManualPictures(set);
    return true;
}
