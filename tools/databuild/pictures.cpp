// Puts every picture of the game together by file name.
#include "art.h"

namespace {

const char* const kBackgroundNames[5] = {"背景01.png", "背景02.png", "背景03.png", "背景04.png", "背景05.png"};

} // namespace

bool BuildPictures(PictureSet& set) {
    auto& t = set.textures;
    t["少女.png"] = MakeGirlSheet();
    t["マップパーツ.png"] = MakeMapPartsSheet();
    for (int k = 0; k < 5; ++k) t[kBackgroundNames[k]] = MakeBackground(k + 1);
    t["血.png"] = MakeBloodImage();
    t["カウントバルーン.png"] = MakeCountBalloonSheet();
    t["タイトル画面.png"] = MakeTitleImage();
    t["タイトル画面オブジェ.png"] = MakeTitleObjectsSheet();
    t["ステージ選択背景.png"] = MakeStageSelectBackground();
    t["ステージ選択オブジェ.png"] = MakeStageSelectTiles(false);
    t["ステージ選択オブジェ2.png"] = MakeStageSelectTiles(true);
    const Rgba red_top = Mix(Pal('i'), Pal('w'), 0.3f), red_bottom = Pal('R');
    const Rgba gold_top = Mix(Pal('y'), Pal('w'), 0.5f), gold_bottom = Pal('Y');
    t["ゲームオーバー.png"] =
        MakeOverlay("GAME OVER", "ゲームオーバー", "Rキー：リトライ　　Sキー：ステージセレクトへ", red_top, red_bottom);
    t["ステージクリア.png"] = MakeOverlay("STAGE CLEAR!", "ステージクリア！",
                                          "Zキー：次のステージへ　　Sキー：ステージセレクトへ", gold_top, gold_bottom);
    t["ステージクリア2.png"] =
        MakeOverlay("STAGE CLEAR!", "ステージクリア！", "Sキー：ステージセレクトへもどる", gold_top, gold_bottom);
    t["オールステージクリア.png"] = MakeOverlay("ALL STAGES CLEAR!", "全ステージクリア！　おめでとう！",
                                                "Zキー：スタッフクレジットへ", gold_top, Pal('p'));
    t["一時停止.png"] =
        MakeOverlay("PAUSE", "一時停止中", "Tabキー：ゲームにもどる\nSキー：ステージセレクトへ　　Dキー：ギブアップ",
                    Pal('w'), Pal('c'));
    set.icon = MakeIcon();
    MakeManualPictures(set);
    return true;
}
