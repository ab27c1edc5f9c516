// Play presentation: the background, the tile grid and the play overlays.
// Drawing only; PlayFrame (shell/play_frame.h) places each in its frame.
#pragma once

#include "core/tile_catalogue.h"

void DrawStageBackground();
void DrawTileMap();
// The background picture of a background number (1..30), 0 for none.
int StageBackgroundImage(int background_number);
// A picture of the tile sheets for the cell whose top-left corner is (x, y).
void DrawTilePicture(const TilePicture& picture, int x, int y);

// The overlays, each drawn only while its state asks for it.
void DrawDebris();
void DrawSignBox();
void DrawBlood(); // translucent; leaves the blend mode opaque in any case
void DrawGameOver();
void DrawClearScreen();
void DrawPauseScreen();

// The cells DrawTileMap visits for a grid of the given size seen from a
// screen origin: columns first_column..end_column-1, rows first_row..end_row-1
// (empty when an end does not lie beyond its first).
struct VisibleCells {
    int first_column, end_column, first_row, end_row;
};
VisibleCells VisibleCellsOf(int columns, int rows, int origin_x, int origin_y);
