// The data build's pictures: the shared palette, the sprite grids written as
// text under data/art, and the routines that compose every sheet.
#pragma once

#include <map>
#include <string>

#include "canvas.h"

// The palette of data/art/palette.txt, by letter and by name.
struct PaletteRecord {
    std::map<char, Rgba> by_letter;
    std::map<std::string, Rgba> by_name;
};
extern PaletteRecord Palette;

// Sprites of data/art/sprites, by file name without ".txt".
extern std::map<std::string, Canvas> Sprites;

bool LoadPalette(const std::string& path);
bool LoadSprites(const std::string& folder);
// Turns one grid (rows of palette letters, "." transparent) into a picture;
// `recolour` maps letters to other letters first (e.g. "yr" makes gold red).
Canvas SpriteFromGrid(const std::vector<std::string>& rows, const std::string& recolour = "");
Canvas SpriteOf(const std::string& name, const std::string& recolour = "");
Rgba Pal(char letter);

// The pictures of the game, by file name (without folder), composed in memory.
struct PictureSet {
    std::map<std::string, Canvas> textures; // under Data/テクスチャ
    Canvas icon;                            // Data/アイコン.png
    std::map<std::string, Canvas> manual;   // under 説明書画像
};

// Sprite sheets of the play screen and the front end.
Canvas MakeGirlSheet();
Canvas MakeMapPartsSheet();
Canvas MakeCountBalloonSheet();
Canvas MakeTitleObjectsSheet();
Canvas MakeStageSelectTiles(bool custom);
Canvas MakeBloodImage();
Canvas MakeIcon();
// Full-screen pictures.
Canvas MakeBackground(int theme); // 1..5
Canvas MakeTitleImage();
Canvas MakeStageSelectBackground();
Canvas MakeOverlay(const std::string& headline, const std::string& subline, const std::string& keys, Rgba top,
                   Rgba bottom);
// Pictures of the manual.
void MakeManualPictures(PictureSet& set);

bool BuildPictures(PictureSet& set);
