// The game's pictures in the editor: the stage as play shows it, drawn with
// the game's own tile pictures into canvases, the palette's pictures, and the
// marks of what play never shows.
#include <imgui.h>

#include <cstdio>

#include "core/game_state.h"
#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"
#include "media/media.h"
#include "render/render.h"
#include "shell/shell.h"

namespace {

// A code's palette cell is column code % 16 and row code / 16, which makes the canvas 512 x 768
// pixels. LoadEditorPictures draws with this layout and PaletteUv looks pictures up with it, so
// both must follow any change.
constexpr int PaletteCellWidth = 32;
constexpr int PaletteCellHeight = 48; // the count balloons stand 16 pixels above their cell
constexpr int PaletteColumns = 16;

// The girl standing, where play puts her on the start cell.
void DrawGirlAtStart(int cell_x, int cell_y) {
    // The 8 centres a 16 pixel wide picture in the 32 pixel cell: 8 + 16 + 8.
    DrawImageRegion(cell_x + 8, cell_y, 0, 0, 16, 32, AssetCatalogue.GirlSheet, 1, 0);
}

// Draws into whatever canvas DrawIntoCanvas chose last; (x, y) is the cell's top-left corner
// there. The layers go from back to front: tile, object, girl.
void DrawCodePicture(TileCode code, int x, int y) {
    const TileProperties& info = TileInfo(code);
    DrawTilePicture(info.picture, x, y);
    // Traps are drawn by the trap pass where they move; at the stage's start they sit on their cells.
    if (info.object) DrawTilePicture(info.object_picture, x, y);
    if (code == Tile::Start) DrawGirlAtStart(x, y);
}

ImU32 MarkColour(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// Indexed by a direction number from 0 to 3, so the order here must stay that of the tile codes'
// directions.
const char* const Arrows[4] = {"←", "→", "↑", "↓"};

// The text is 45% of the cell's size but at least 9 pixels: a 32 pixel cell gives 14.4, a 16 pixel
// cell gives 7.2 and is raised to 9. The dark copy goes down first, one pixel lower and to the
// right, so the text stays readable on bright tiles.
void Label(ImDrawList* list, float x, float y, float cell, ImU32 colour, const char* text) {
    const float size = cell * 0.45f < 9.0f ? 9.0f : cell * 0.45f;
    list->AddText(ImGui::GetFont(), size, ImVec2(x + 1, y + 1), IM_COL32(0, 0, 0, 230), text);
    list->AddText(ImGui::GetFont(), size, ImVec2(x, y), colour, text);
}

} // namespace

int BackgroundOfStage(const EditorDocument& document, int stage_index) {
    // A set's stage gets a background at random when played; the editor shows
    // the one its place in the set would have as a built-in stage.
    if (document.kind == DocumentKind::Set) return stage_index + 1;
    return 1;
}

// The window must be open first. On false, the canvases made so far stay in ui, and the caller
// still has to run ReleaseEditorPictures.
bool LoadEditorPictures(EditorUi& ui) {
    LoadImages();
    CreateFontSet();
    // Copied after loading, so that RestoreEditorPictures has the filled records to put back.
    ui.assets = AssetCatalogue;
    ui.fonts = FontSet;
    ui.palette = CreateCanvas(PaletteColumns * PaletteCellWidth, 16 * PaletteCellHeight);
    ui.test.canvas = CreateCanvas(640, 480);
    ui.thumbnails.scratch = CreateCanvas(SetMapColumns * 32, SetMapRows * 32);
    if (!ui.palette || !ui.test.canvas || !ui.thumbnails.scratch) return false;
    // Cleared to zero alpha, so what a picture leaves uncovered stays see-through in the palette.
    ClearCanvas(ui.palette, 0x00000000u);
    DrawIntoCanvas(ui.palette);
    for (int code = 0; code < 256; ++code) {
        const int x = (code % PaletteColumns) * PaletteCellWidth;
        // The extra 16 leaves room for a balloon above the cell. Code 35 is column 3, row 2, so it
        // is drawn at x = 96, y = 2 * 48 + 16 = 112.
        const int y = (code / PaletteColumns) * PaletteCellHeight + 16;
        DrawCodePicture(static_cast<TileCode>(code), x, y);
    }
    // Without this, later drawing would still go into the palette canvas.
    DrawIntoWindow();
    return true;
}

// Call this after anything that starts the game's globals afresh; otherwise later drawing would
// use the reset records.
void RestoreEditorPictures(const EditorUi& ui) {
    AssetCatalogue = ui.assets;
    FontSet = ui.fonts;
}

// This also runs after a load that failed partway, so a handle may still be its initial 0. The
// single handles keep their old values afterwards, so nothing may be drawn with ui from here on.
void ReleaseEditorPictures(EditorUi& ui) {
    DestroyCanvas(ui.palette);
    DestroyCanvas(ui.test.canvas);
    DestroyCanvas(ui.map.canvas);
    DestroyCanvas(ui.thumbnails.scratch);
    for (int canvas : ui.thumbnails.canvases) DestroyCanvas(canvas);
    ui.thumbnails.canvases.clear();
}

// Gives fractions of the canvas, and covers the full 48 pixel height with the balloon's space,
// hence no 16 added to y. Code 35 has its corner at (96, 96), which gives 0.1875, 0.125, 0.25,
// 0.1875.
void PaletteUv(TileCode code, float uv[4]) {
    const float w = PaletteColumns * PaletteCellWidth, h = 16.0f * PaletteCellHeight;
    const int x = (code % PaletteColumns) * PaletteCellWidth;
    const int y = (code / PaletteColumns) * PaletteCellHeight;
    uv[0] = float(x) / w;
    uv[1] = float(y) / h;
    uv[2] = float(x + PaletteCellWidth) / w;
    uv[3] = float(y + PaletteCellHeight) / h;
}

// The canvas needs 32 pixels for each column and row of the stage. Its old content is wiped to
// opaque black, which is also what shows where there is no background image.
void DrawStagePicture(const EditorStage& stage, int background_number, int canvas) {
    ClearCanvas(canvas, 0xFF000000u);
    DrawIntoCanvas(canvas);
    const int background = StageBackgroundImage(background_number);
    // A room counts as soon as its first row and column lie inside the stage, so one that is
    // partly filled still gets its background.
    for (int room_y = 0; room_y * EditorRoomRows < stage.rows; ++room_y)
        for (int room_x = 0; room_x * EditorRoomColumns < stage.columns; ++room_x)
            if (background) DrawImage(room_x * 640, room_y * 480, background, 0);
    // Going from top to bottom lets a balloon that stands above its cell cover the row above,
    // which is already drawn.
    for (int row = 0; row < stage.rows; ++row)
        for (int column = 0; column < stage.columns; ++column)
            DrawCodePicture(stage.At(column, row), 32 * column, 32 * row);
    DrawIntoWindow();
}

// Marks go into ImGui's list in screen coordinates, not into the stage's canvas, so they follow
// the size of the cell as shown. A family without a case gets no mark.
void DrawCellMark(ImDrawList* list, TileCode code, float x, float y, float cell) {
    const TileProperties& info = TileInfo(code);
    const ImVec2 a(x, y), b(x + cell, y + cell);
    char text[16];
    switch (info.family) {
    case TileFamily::Start:
        list->AddRect(a, b, MarkColour(80, 255, 80), 0, 0, 2.0f);
        Label(list, x + 2, y + 1, cell, MarkColour(80, 255, 80), "S");
        break;
    case TileFamily::Trigger: {
        // Trigger numbers start at 1 and run through four directions in each group. Number 7 gives
        // group 1 and direction 2, shown as "2↑".
        const int group = (info.number - 1) / 4, direction = (info.number - 1) % 4;
        list->AddRectFilled(a, b, MarkColour(255, 140, 0, 110));
        list->AddRect(a, b, MarkColour(255, 160, 40), 0, 0, 1.5f);
        std::snprintf(text, sizeof text, "%d%s", group + 1, Arrows[direction]);
        Label(list, x + 2, y + cell * 0.3f, cell, MarkColour(255, 230, 160), text);
        break;
    }
    case TileFamily::TrapSpike: {
        // The label has the same form as a trigger's, group from 1 and then arrow, so a trigger
        // and the spikes of its group can be matched by eye.
        const int group = Tile::TrapSpikeGroup(code), direction = Tile::TrapSpikeDirection(code);
        list->AddRect(a, b, MarkColour(255, 160, 40), 0, 0, 1.0f);
        std::snprintf(text, sizeof text, "%d%s", group + 1, Arrows[direction]);
        Label(list, x + 1, y + 1, cell, MarkColour(255, 200, 120), text);
        break;
    }
    case TileFamily::FixedSpike:
        // Here the number is the direction itself, with no group folded in.
        Label(list, x + 1, y + 1, cell, MarkColour(255, 255, 255, 180), Arrows[info.number]);
        break;
    case TileFamily::RespawnMarker:
        list->AddCircleFilled(ImVec2(x + cell / 2, y + cell / 2), cell * 0.35f, MarkColour(40, 200, 255, 120));
        std::snprintf(text, sizeof text, "R%d", info.number + 1);
        Label(list, x + 2, y + cell * 0.3f, cell, MarkColour(200, 240, 255), text);
        break;
    case TileFamily::MovingHazard:
        // Numbers from 4 up repeat the four directions with the arrow doubled: 1 is "→" and 5 is
        // "→→".
        std::snprintf(text, sizeof text, "%s%s", Arrows[info.number % 4],
                      info.number >= 4 ? Arrows[info.number % 4] : "");
        Label(list, x + 1, y + 1, cell, MarkColour(255, 255, 120), text);
        break;
    case TileFamily::DirectionCell:
        list->AddRectFilled(a, b, MarkColour(0, 220, 220, 70));
        std::snprintf(text, sizeof text, "%s%s", Arrows[info.number % 4],
                      info.number >= 4 ? Arrows[info.number % 4] : "");
        Label(list, x + 2, y + cell * 0.3f, cell, MarkColour(160, 255, 255), text);
        break;
    case TileFamily::Bouncer:
        Label(list, x + 1, y + 1, cell, MarkColour(255, 255, 120), "↗");
        break;
    case TileFamily::BouncerWall:
        list->AddRectFilled(a, b, MarkColour(220, 60, 220, 80));
        // Three parallel diagonals cross the top-left half, at a quarter, a half and three
        // quarters of the cell.
        for (int k = 1; k < 4; ++k)
            list->AddLine(ImVec2(x + cell * float(k) / 4, y), ImVec2(x, y + cell * float(k) / 4), MarkColour(240, 120, 240), 1.0f);
        list->AddRect(a, b, MarkColour(240, 120, 240), 0, 0, 1.5f);
        break;
    case TileFamily::Sign:
        std::snprintf(text, sizeof text, "%d", info.number + 1);
        Label(list, x + cell * 0.65f, y + 1, cell, MarkColour(255, 255, 255), text);
        break;
    case TileFamily::QuestionBlock:
    case TileFamily::UsedQuestionBlock:
    case TileFamily::Lock:
    case TileFamily::Key:
        std::snprintf(text, sizeof text, "%d", info.number + 1);
        Label(list, x + cell * 0.65f, y + cell * 0.5f, cell, MarkColour(255, 255, 255), text);
        break;
    case TileFamily::Unused:
        list->AddRect(a, b, MarkColour(160, 160, 160), 0, 0, 1.0f);
        std::snprintf(text, sizeof text, "%d", int(code));
        Label(list, x + 1, y + 1, cell, MarkColour(200, 200, 200), text);
        break;
    default:
        break;
    }
}
