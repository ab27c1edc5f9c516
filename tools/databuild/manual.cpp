// The manual's pictures, cut from the same sheets the game draws from.
#include "art.h"
#include "media/asset_files.h"

namespace {

Canvas Tile(const Canvas& sheet, int x, int y, int w = 32, int h = 32) {
    return ScaleNearest(Crop(sheet, x, y, w, h), 2);
}

} // namespace

void MakeManualPictures(PictureSet& set) {
    const Canvas& parts = set.textures[MapPartsSheetFile];
    const Canvas& girl = set.textures[GirlSheetFile];
    const Canvas& balloons = set.textures[CountBalloonSheetFile];
    auto& m = set.manual;
    m["block.png"] = Tile(parts, 0, 0);
    m["spike_left.png"] = Tile(parts, 32, 0);
    m["spike_right.png"] = Tile(parts, 64, 0);
    m["spike_up.png"] = Tile(parts, 96, 0);
    m["spike_down.png"] = Tile(parts, 128, 0);
    m["goal.png"] = Tile(parts, 160, 0);
    m["question.png"] = Tile(parts, 192, 0);
    m["used.png"] = Tile(parts, 224, 0);
    m["hazard.png"] = Tile(parts, 256, 0);
    m["sign.png"] = Tile(parts, 288, 0);
    for (int k = 0; k < 3; ++k) {
        m["lock" + std::to_string(k + 1) + ".png"] = Tile(parts, 320 + 32 * k, 0);
        m["key" + std::to_string(k + 1) + ".png"] = Tile(parts, 416 + 32 * k, 0);
    }
    m["balloon_block.png"] = Tile(parts, 0, 32);
    m["breakable.png"] = Tile(parts, 32, 32);
    m["ice.png"] = Tile(parts, 64, 32);
    m["balloon.png"] = Tile(balloons, 160, 0, 32, 48);
    // The girl: her four walking frames side by side, and her sorry end.
    Canvas walk(64, 32);
    for (int f = 0; f < 4; ++f) BlitRegion(walk, girl, 16 * f, 0, 16, 32, 16 * f, 0);
    m["girl.png"] = ScaleNearest(walk, 2);
    m["girl_dead.png"] = Tile(girl, 96, 0);
    // A small scene: the girl in the meadow between a block and a spike.
    Canvas scene = Crop(set.textures[BackgroundFiles[0]], 0, 256, 320, 160);
    for (int c = 0; c < 10; ++c) BlitRegion(scene, parts, 0, 0, 32, 32, 32 * c, 128);
    BlitRegion(scene, parts, 192, 0, 32, 32, 96, 32);
    BlitRegion(scene, parts, 96, 0, 32, 32, 192, 96);
    BlitRegion(scene, parts, 160, 0, 32, 32, 256, 96);
    BlitRegion(scene, parts, 0, 32, 32, 32, 32, 96);
    BlitRegion(scene, girl, 0, 0, 16, 32, 120, 96, true);
    m["scene.png"] = ScaleNearest(scene, 2);
    m["title.png"] = set.textures[TitleImageFile];
}
