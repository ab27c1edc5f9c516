// The manual's pictures, cut from the same sheets the game draws from.
#include "art.h"
#include "core/tile_catalogue.h"
#include "media/asset_files.h"

namespace {

// Cuts a piece and doubles it, so the default 32x32 cell becomes a 64x64 picture.
Canvas Cut(const Canvas& sheet, int x, int y, int w = 32, int h = 32) {
    return ScaleNearest(Crop(sheet, x, y, w, h), 2);
}

// The picture the game draws for a tile code.
Canvas CutTile(const Canvas& sheet, TileCode code) {
    const TilePicture& p = TileInfo(code).picture;
    return Cut(sheet, p.src_x, p.src_y, p.width, p.height);
}

} // namespace

// Reads finished sheets from set.textures, so these must be drawn before the call, and stores its
// results in set.manual. The keys are the file names that WriteManual looks up for the images in
// the manual, so renaming one means changing the HTML too.
void MakeManualPictures(PictureSet& set) {
    const Canvas& parts = set.textures[MapPartsSheetFile];
    const Canvas& girl = set.textures[GirlSheetFile];
    const Canvas& balloons = set.textures[CountBalloonSheetFile];
    auto& m = set.manual;
    m["block.png"] = CutTile(parts, Tile::Block);
    m["spike_left.png"] = CutTile(parts, Tile::FixedSpike(SpikeDirection::Left));
    m["spike_right.png"] = CutTile(parts, Tile::FixedSpike(SpikeDirection::Right));
    m["spike_up.png"] = CutTile(parts, Tile::FixedSpike(SpikeDirection::Up));
    m["spike_down.png"] = CutTile(parts, Tile::FixedSpike(SpikeDirection::Down));
    m["goal.png"] = CutTile(parts, Tile::Goal);
    m["question.png"] = CutTile(parts, Tile::QuestionBlock(0));
    m["used.png"] = CutTile(parts, Tile::UsedQuestionBlock(0));
    m["hazard.png"] = Cut(parts, HazardPicture.src_x, HazardPicture.src_y);
    m["sign.png"] = CutTile(parts, Tile::Signs.At(0));
    // File names count from 1 and the catalogue from 0: lock1.png shows Locks.At(0).
    for (int k = 0; k < 3; ++k) {
        m["lock" + std::to_string(k + 1) + ".png"] = CutTile(parts, Tile::Locks.At(k));
        m["key" + std::to_string(k + 1) + ".png"] = CutTile(parts, Tile::Keys.At(k));
    }
    m["balloon_block.png"] = CutTile(parts, Tile::BalloonBlocks.At(0));
    m["breakable.png"] = CutTile(parts, Tile::BreakableBlock);
    m["ice.png"] = CutTile(parts, Tile::Ice);
    m["balloon.png"] = CutTile(balloons, Tile::BalloonItems.At(0));
    // The girl: her four walking frames side by side, and her sorry end.
    Canvas walk(64, 32);
    // Frames are 16x32 and lie side by side in the sheet, so four of them fill the 64 pixels.
    for (int f = 0; f < 4; ++f) BlitRegion(walk, girl, 16 * f, 0, 16, 32, 16 * f, 0);
    m["girl.png"] = ScaleNearest(walk, 2);
    m["girl_dead.png"] = Cut(girl, 96, 0);
    // A small scene: the girl in the meadow between a block and a spike.
    Canvas scene = Crop(set.textures[BackgroundFiles[0]], 0, 256, 320, 160);
    // Ten 32-pixel tiles span the scene's 320 pixels, and y = 128 makes them its bottom row.
    for (int c = 0; c < 10; ++c) BlitRegion(scene, parts, 0, 0, 32, 32, 32 * c, 128);
    BlitRegion(scene, parts, 192, 0, 32, 32, 96, 32);
    BlitRegion(scene, parts, 96, 0, 32, 32, 192, 96);
    BlitRegion(scene, parts, 160, 0, 32, 32, 256, 96);
    BlitRegion(scene, parts, 0, 32, 32, 32, 32, 96);
    // The girl is 32 pixels tall, so y = 96 puts her feet on the ground at 128. She is mirrored,
    // and drawn last so that she lies over the rest.
    BlitRegion(scene, girl, 0, 0, 16, 32, 120, 96, true);
    m["scene.png"] = ScaleNearest(scene, 2);
    // Stored at its own size, unlike the doubled pictures above.
    m["title.png"] = set.textures[TitleImageFile];
}
