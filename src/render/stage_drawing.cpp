// The stage behind a play frame: the background picture and the tiles in view.
#include "core/game_state.h"
#include "media/media.h"
#include "render/render.h"

void DrawStageBackground() {
    const int n = BackgroundNumber;
    int image;
    if (n >= 1 && n <= 6) {
        image = AssetCatalogue.Background01;
    } else if (n >= 7 && n <= 12) {
        image = AssetCatalogue.Background02;
    } else if (n >= 13 && n <= 18) {
        image = AssetCatalogue.Background03;
    } else if (n >= 19 && n <= 24) {
        image = AssetCatalogue.Background04;
    } else if (n >= 25 && n <= 30) {
        image = AssetCatalogue.Background05;
    } else {
        return;
    }
    DrawImage(0, 0, image, 0);
}

namespace {

struct TilePicture {
    int sheet; // 0 nothing, 1 map parts, 2 count balloon
    int src_x, src_y;
};

TilePicture PictureOf(TileCode code) {
    switch (code) {
    case 2:
        return {1, 160, 0};
    case 3:
        return {1, 0, 0};
    case 4:
    case 6:
    case 8:
    case 10:
    case 12:
    case 14:
        return {1, 192, 0};
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
    case 15:
        return {1, 224, 0};
    case 16:
        return {1, 32, 0};
    case 17:
        return {1, 64, 0};
    case 18:
        return {1, 96, 0};
    case 19:
        return {1, 128, 0};
    case 90:
        return {1, 320, 0};
    case 91:
        return {1, 352, 0};
    case 92:
        return {1, 384, 0};
    case 93:
        return {1, 416, 0};
    case 94:
        return {1, 448, 0};
    case 95:
        return {1, 480, 0};
    case 176:
    case 177:
    case 178:
    case 179:
        return {1, 288, 0};
    case 180:
    case 181:
    case 182:
    case 183:
        return {1, 0, 32};
    case 184:
        return {2, 160, 0};
    case 185:
        return {2, 352, 0};
    case 186:
        return {2, 96, 48};
    case 187:
        return {2, 480, 48};
    case 188:
        return {1, 32, 32};
    case 191:
        return {1, 64, 32};
    default:
        return {0, 0, 0};
    }
}

} // namespace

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
            const TilePicture picture = PictureOf(grid[c * StageMapRowsPerColumn + r]);
            const int x = 32 * c + ScreenOrigin.x;
            const int y = 32 * r + ScreenOrigin.y;
            if (picture.sheet == 1) {
                DrawImageRegion(x, y, picture.src_x, picture.src_y, 32, 32, AssetCatalogue.MapPartsSheet, 1, 0);
            } else if (picture.sheet == 2) {
                DrawImageRegion(x, y - 16, picture.src_x, picture.src_y, 32, 48, AssetCatalogue.CountBalloonSheet, 1,
                                0);
            }
        }
    }
}
