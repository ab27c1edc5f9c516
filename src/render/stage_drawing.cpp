// The stage behind a play frame: the background picture and the tiles in view.
#include "core/game_state.h"
#include "core/tile_catalogue.h"
#include "media/media.h"
#include "render/render.h"

int StageBackgroundImage(int background_number) {
    const int n = background_number;
    if (n >= 1 && n <= 6) return AssetCatalogue.Background01;
    if (n >= 7 && n <= 12) return AssetCatalogue.Background02;
    if (n >= 13 && n <= 18) return AssetCatalogue.Background03;
    if (n >= 19 && n <= 24) return AssetCatalogue.Background04;
    if (n >= 25 && n <= 30) return AssetCatalogue.Background05;
    return 0;
}

void DrawStageBackground() {
    const int image = StageBackgroundImage(BackgroundNumber);
    if (image != 0) DrawImage(0, 0, image, 0);
}

VisibleCells VisibleCellsOf(int columns, int rows, int origin_x, int origin_y) {
    // At most 21 x 16 cells: one room, plus the column and row that a room
    // change half-way between two cells brings in.
    const int qx = origin_x / 32;
    const int qy = origin_y / 32;
    VisibleCells v;
    v.first_column = -qx < 0 ? 0 : -qx;
    v.first_row = -qy < 0 ? 0 : -qy;
    v.end_column = columns < 21 - qx ? columns : 21 - qx;
    v.end_row = rows < 16 - qy ? rows : 16 - qy;
    return v;
}

void DrawTilePicture(const TilePicture& picture, int x, int y) {
    if (picture.sheet == TileSheet::None) return;
    const int image =
        picture.sheet == TileSheet::MapParts ? AssetCatalogue.MapPartsSheet : AssetCatalogue.CountBalloonSheet;
    DrawImageRegion(x, y - picture.lift, picture.src_x, picture.src_y, picture.width, picture.height, image, 1, 0);
}

void DrawTileMap() {
    const TileCode* grid = PlayGrid();
    if (!grid) return;
    int columns = PlayGridColumns();
    int rows = PlayGridRows();
    // Never look past the grid's storage, whatever size a stage file claims.
    if (columns > StageMapMaxColumns) columns = StageMapMaxColumns;
    if (rows > StageMapRowsPerColumn) rows = StageMapRowsPerColumn;
    const VisibleCells v = VisibleCellsOf(columns, rows, ScreenOrigin.x, ScreenOrigin.y);
    for (int c = v.first_column; c < v.end_column; ++c) {
        for (int r = v.first_row; r < v.end_row; ++r) {
            DrawTilePicture(TileInfo(grid[c * StageMapRowsPerColumn + r]).picture, 32 * c + ScreenOrigin.x,
                            32 * r + ScreenOrigin.y);
        }
    }
}
