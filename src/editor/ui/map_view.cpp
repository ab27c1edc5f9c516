// The map view: the stage as play draws it, zoomed and scrolled, with the cell
// grid, the room borders, the marks of what play never shows and the lines
// between the cells that belong together; the mouse paints, fills, picks and
// selects through the document's commands.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"

namespace {

// At the lowest zoom a 32-pixel cell is 8 screen pixels wide, too small for DrawGridAndRooms to
// draw cell lines; at the highest it is 128.
constexpr float MinZoom = 0.25f;
constexpr float MaxZoom = 4.0f;

// The canvas holds the stage at 32 pixels a cell whatever the zoom, so zooming and scrolling only
// change how it is shown and never cause a redraw. A new canvas is made only when there is none or
// the stage's size differs from the canvas's.
void RedrawCanvasWhenChanged(EditorUi& ui, const EditorDocument& document) {
    const EditorStage& stage = EditedStage(document);
    MapView& map = ui.map;
    if (map.canvas == 0 || map.canvas_columns != stage.columns || map.canvas_rows != stage.rows) {
        DestroyCanvas(map.canvas);
        map.canvas = CreateCanvas(stage.columns * 32, stage.rows * 32);
        map.canvas_columns = stage.columns;
        map.canvas_rows = stage.rows;
        // A revision of -1 stands for nothing drawn yet. Without it, a new canvas could pass the
        // check below with the old stage and revision and stay blank.
        map.drawn_revision = -1;
    }
    // Both are compared because each stage carries its own revision, so two stages can have the
    // same number.
    if (map.drawn_stage == document.current && map.drawn_revision == stage.revision) return;
    DrawStagePicture(stage, BackgroundOfStage(document, document.current), map.canvas);
    map.drawn_stage = document.current;
    map.drawn_revision = stage.revision;
}

// Turns cells and stage pixels into screen points for one frame. DrawMapView builds it afresh each
// time, as scrolling moves the origin and zooming changes the size of a cell.
struct Placement {
    ImVec2 origin; // the screen point of the map's top-left corner
    float cell = 32;
    ImVec2 Corner(int column, int row) const { return ImVec2(origin.x + float(column) * cell, origin.y + float(row) * cell); }
    ImVec2 Centre(int column, int row) const {
        return ImVec2(origin.x + (float(column) + 0.5f) * cell, origin.y + (float(row) + 0.5f) * cell);
    }
    // Takes stage pixels, of which a cell always has 32, unlike Corner and Centre, which take
    // cells. With cell at 64, the point (48, 16) lies 96 right of the origin and 32 below it.
    ImVec2 Point(float x, float y) const { return ImVec2(origin.x + x * cell / 32, origin.y + y * cell / 32); }
};

// c0 to c1 and r0 to r1 bound the cells in view, with c1 and r1 one past the last. The grid loops
// still include them, because line c1 is the right edge of column c1 - 1.
void DrawGridAndRooms(ImDrawList* list, const EditorStage& stage, const Placement& at, int c0, int r0, int c1, int r1) {
    const ImVec2 top_left = at.Corner(0, 0), bottom_right = at.Corner(stage.columns, stage.rows);
    if (at.cell >= 12) {
        for (int c = c0; c <= c1; ++c) {
            const float x = at.Corner(c, 0).x;
            list->AddLine(ImVec2(x, top_left.y), ImVec2(x, bottom_right.y), IM_COL32(255, 255, 255, 40));
        }
        for (int r = r0; r <= r1; ++r) {
            const float y = at.Corner(0, r).y;
            list->AddLine(ImVec2(top_left.x, y), ImVec2(bottom_right.x, y), IM_COL32(255, 255, 255, 40));
        }
    }
    // Room borders ignore the range in view and the limit on cell size, so they still divide the
    // map when it is too small for the grid.
    for (int c = 0; c <= stage.columns; c += EditorRoomColumns) {
        const float x = at.Corner(c, 0).x;
        list->AddLine(ImVec2(x, top_left.y), ImVec2(x, bottom_right.y), IM_COL32(255, 230, 0, 200), 2.0f);
    }
    for (int r = 0; r <= stage.rows; r += EditorRoomRows) {
        const float y = at.Corner(0, r).y;
        list->AddLine(ImVec2(top_left.x, y), ImVec2(bottom_right.x, y), IM_COL32(255, 230, 0, 200), 2.0f);
    }
    // The outer frame is drawn on its own because a stage whose size is no multiple of a room has
    // no room line at its far edges.
    list->AddRect(top_left, bottom_right, IM_COL32(255, 230, 0, 255), 0, 0, 2.0f);
}

// Each trigger to the trap spikes of its group, each question block to its
// respawn marker, each key to its lock.
void DrawLinks(ImDrawList* list, const EditorStage& stage, const Placement& at) {
    struct Cell {
        int column, row;
        TileCode code;
    };
    // The whole stage is scanned, not just the cells in view, since a line between two cells out
    // of view can still cross the window.
    std::vector<Cell> triggers, spikes, blocks, markers, keys, locks;
    for (int row = 0; row < stage.rows; ++row)
        for (int column = 0; column < stage.columns; ++column) {
            const TileCode code = stage.At(column, row);
            const Cell cell{column, row, code};
            if (Tile::Triggers.Holds(code)) triggers.push_back(cell);
            if (Tile::TrapSpikes.Holds(code)) spikes.push_back(cell);
            if (Tile::IsQuestionBlock(code)) blocks.push_back(cell);
            if (Tile::RespawnMarkers.Holds(code)) markers.push_back(cell);
            if (Tile::Keys.Holds(code)) keys.push_back(cell);
            if (Tile::Locks.Holds(code)) locks.push_back(cell);
        }
    // Tests every pair, so one cell can be joined to several and several to one. The dot sits on
    // the second cell and shows which way the link points. A cell without a partner gets no line.
    auto join = [&](const std::vector<Cell>& from, const std::vector<Cell>& to, auto belongs, ImU32 colour) {
        for (const Cell& a : from)
            for (const Cell& b : to)
                if (belongs(a.code, b.code)) {
                    list->AddLine(at.Centre(a.column, a.row), at.Centre(b.column, b.row), colour, 2.0f);
                    list->AddCircleFilled(at.Centre(b.column, b.row), 3.0f, colour);
                }
    };
    join(
        triggers, spikes, [](TileCode t, TileCode s) { return Tile::TriggerKind(t) == Tile::TrapSpikeKind(s); },
        IM_COL32(255, 150, 30, 220));
    join(
        blocks, markers,
        [](TileCode q, TileCode m) { return Tile::QuestionBlockNumber(q) == Tile::RespawnMarkers.IndexOf(m); },
        IM_COL32(60, 200, 255, 220));
    join(
        keys, locks, [](TileCode k, TileCode l) { return Tile::Keys.IndexOf(k) == Tile::Locks.IndexOf(l); },
        IM_COL32(255, 240, 80, 220));
}

// Marks only what belongs to the stage being edited: first the deaths of test plays, then the
// proof's furthest point, path and ghost. A proof covers a single stage, so the function returns
// early when another one is open.
void DrawPlayMarks(const EditorUi& ui, const EditorDocument& document, ImDrawList* list, const Placement& at) {
    for (const CellMark& death : ui.test.deaths) {
        if (death.stage != document.current) continue;
        const ImVec2 c = at.Centre(death.column, death.row);
        const float r = at.cell * 0.4f;
        list->AddLine(ImVec2(c.x - r, c.y - r), ImVec2(c.x + r, c.y + r), IM_COL32(255, 40, 40, 255), 3.0f);
        list->AddLine(ImVec2(c.x - r, c.y + r), ImVec2(c.x + r, c.y - r), IM_COL32(255, 40, 40, 255), 3.0f);
    }
    const ProofView& proof = ui.proof;
    if (proof.stage != document.current) return;
    if (proof.has_furthest) {
        // The stored position is the top-left corner of a figure 16 wide and 32 high; adding 8 and
        // 16 gives its middle. The path below is shifted in the same way.
        const ImVec2 c = at.Point(proof.furthest_x + 8, proof.furthest_y + 16);
        list->AddCircle(c, at.cell * 0.6f, IM_COL32(255, 60, 200, 255), 0, 3.0f);
        list->AddText(ImVec2(c.x + at.cell * 0.6f, c.y - 8), IM_COL32(255, 120, 220, 255), "ここまで到達");
    }
    if (!proof.ghost_x.empty()) {
        // Stepping by two leaves out every second segment, which makes the line dashed: points 0
        // to 1 are joined, 1 to 2 are not, 2 to 3 are.
        for (size_t k = 1; k < proof.ghost_x.size(); k += 2)
            list->AddLine(at.Point(proof.ghost_x[k - 1] + 8, proof.ghost_y[k - 1] + 16),
                          at.Point(proof.ghost_x[k] + 8, proof.ghost_y[k] + 16), IM_COL32(120, 255, 160, 140), 2.0f);
        if (proof.ghost_frame >= 0) {
            // Keeps the index within the recorded points should the frame number run past them.
            // The check for an empty path above is what makes size() - 1 valid here.
            const size_t k = std::min(size_t(proof.ghost_frame), proof.ghost_x.size() - 1);
            float uv[4];
            PaletteUv(Tile::Start, uv);
            // The girl of the start cell's picture: 16 x 32 from its 8th pixel.
            const float w = uv[2] - uv[0];
            const ImVec2 a = at.Point(proof.ghost_x[k], proof.ghost_y[k]);
            // The palette picture is 32 by 48, so the middle half of its width and the lower two
            // thirds of its height cut out the 16 by 32 figure. It is drawn half a cell wide and
            // one cell high, the same proportions.
            list->AddImage(CanvasTexture(ui.palette), a, ImVec2(a.x + at.cell / 2, a.y + at.cell),
                           ImVec2(uv[0] + w / 4, uv[1] + (uv[3] - uv[1]) / 3), ImVec2(uv[0] + w * 3 / 4, uv[3]),
                           IM_COL32(255, 255, 255, 170));
        }
    }
}

// The corners are in the order of the drag, so the first may lie right of or below the second.
// Read the result through Left, Top, Right and Bottom rather than by its raw corners.
CellRect DragRect(const MapView& map) {
    return CellRect{map.drag_column, map.drag_row, map.hover_column, map.hover_row};
}

// A command that fails without giving a reason leaves the status line as it was.
void Report(EditorUi& ui, bool done, const std::string& error) {
    if (!done && !error.empty()) ShowStatus(ui, error);
}

// Paints every cell on the line from the last painted cell, so a quick stroke leaves no gaps.
void PaintLine(EditorUi& ui, EditorDocument& document, int from_column, int from_row, int to_column, int to_row,
               TileCode code) {
    // The longer axis sets the number of steps, so neighbouring points are at most one cell apart.
    // From (2, 3) to (6, 5) there are 4 steps, through (3, 3), (4, 4) and (5, 4). With no distance
    // there are 0 steps, and the tests below avoid dividing by it and paint the one cell.
    const int steps = std::max(std::abs(to_column - from_column), std::abs(to_row - from_row));
    for (int k = 0; k <= steps; ++k) {
        const int column = steps ? from_column + (to_column - from_column) * k / steps : to_column;
        const int row = steps ? from_row + (to_row - from_row) * k / steps : to_row;
        TileCode now = 0;
        // Cells that cannot be read are skipped, and so are those that already hold the code, so
        // holding the button still does not issue the same command every frame.
        if (!ReadCell(document, column, row, now) || now == code) continue;
        std::string error;
        Report(ui, PaintCell(document, column, row, code, error), error);
    }
}

// Runs once a frame and carries each gesture from press to release in the flags of ui.map. A
// gesture must begin on a cell inside the stage, but it goes on when the mouse leaves the map, and
// it ends once neither the left nor the right button is down.
void UseMouse(EditorUi& ui, EditorDocument& document, bool hovered) {
    MapView& map = ui.map;
    const EditorStage& stage = EditedStage(document);
    const bool inside = stage.Holds(map.hover_column, map.hover_row);
    const bool left_click = hovered && inside && ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    const bool right_click = hovered && inside && ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    const bool any_down = ImGui::IsMouseDown(ImGuiMouseButton_Left) || ImGui::IsMouseDown(ImGuiMouseButton_Right);
    // Pulls the hovered cell to the nearest one in the stage, so a drag past the edge works on the
    // edge cells. With 40 columns, a hover at 43 gives 39 and one at -2 gives 0.
    const int column = std::clamp(map.hover_column, 0, stage.columns - 1);
    const int row = std::clamp(map.hover_row, 0, stage.rows - 1);
    std::string error;

    switch (ui.tool) {
    case EditorTool::Paint:
        if (left_click || right_click) {
            // BeginStroke and EndStroke must stay paired: the stroke opens on the press and closes
            // on the release, with every PaintCell of the drag in between.
            BeginStroke(document);
            map.painting = true;
            map.drag_erases = right_click;
            map.drag_column = column;
            map.drag_row = row;
        }
        // Also runs in the frame of the press, where start and end are the same cell, so a plain
        // click paints one cell.
        if (map.painting && any_down) {
            PaintLine(ui, document, map.drag_column, map.drag_row, column, row,
                      map.drag_erases ? Tile::Empty : ui.brush);
            // The cell just reached becomes the start of the next frame's line.
            map.drag_column = column;
            map.drag_row = row;
        }
        if (map.painting && !any_down) {
            EndStroke(document);
            map.painting = false;
        }
        break;
    case EditorTool::Fill:
        if (left_click || right_click) {
            // Filling changes nothing until the release. Until then only the first corner is kept,
            // and DrawToolPreview shows the rectangle.
            map.dragging = true;
            map.drag_erases = right_click;
            map.drag_column = column;
            map.drag_row = row;
        }
        if (map.dragging && !any_down) {
            map.dragging = false;
            const CellRect rect{map.drag_column, map.drag_row, column, row};
            Report(ui, FillRect(document, rect, map.drag_erases ? Tile::Empty : ui.brush, error), error);
        }
        break;
    case EditorTool::Eyedropper:
        if (left_click) {
            TileCode code = 0;
            if (ReadCell(document, column, row, code)) ui.brush = code;
            // One pick is enough: the tool goes back to painting with the code just taken.
            ui.tool = EditorTool::Paint;
        }
        break;
    case EditorTool::Select:
        if (hovered && inside && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
            // A double click takes the whole room.
            const int left = column / EditorRoomColumns * EditorRoomColumns;
            // Integer division finds the room and the multiplication gives its first row: if rooms
            // were 10 rows high, row 17 would give 10.
            const int top = row / EditorRoomRows * EditorRoomRows;
            // A room cut off by the stage's edge is selected only as far as the stage goes. The 1
            // is taken off because a CellRect includes its last column and row.
            map.selection = CellRect{left, top, std::min(left + EditorRoomColumns, stage.columns) - 1,
                                     std::min(top + EditorRoomRows, stage.rows) - 1};
            map.has_selection = true;
            // The second press of a double click is a click as well. Clearing the flags and
            // leaving here stops it from starting a drag that would replace the room by a single
            // cell.
            map.dragging = map.moving_selection = false;
            break;
        }
        if (left_click) {
            const CellRect& s = map.selection;
            // A press inside the selection picks it up to move it; a press anywhere else starts a
            // new one. Just one of the two flags is set.
            map.moving_selection =
                map.has_selection && column >= s.Left() && column <= s.Right() && row >= s.Top() && row <= s.Bottom();
            map.dragging = !map.moving_selection;
            map.drag_column = column;
            map.drag_row = row;
        }
        if (map.dragging && any_down) {
            map.selection = CellRect{map.drag_column, map.drag_row, column, row};
            map.has_selection = true;
        }
        if ((map.dragging || map.moving_selection) && !any_down) {
            // Letting go on the cell where the press began moves nothing.
            if (map.moving_selection && (column != map.drag_column || row != map.drag_row)) {
                const CellRect s = map.selection;
                // The selection shifts by as much as the mouse did. If it spans columns 4 to 6, is
                // grabbed at 5 and released at 8, it goes to 4 + 8 - 5 = 7 and then spans 7 to 9.
                // It follows the cells only if MoveRect succeeds.
                const int to_column = s.Left() + column - map.drag_column, to_row = s.Top() + row - map.drag_row;
                if (MoveRect(document, s, to_column, to_row, error)) {
                    map.selection =
                        CellRect{to_column, to_row, to_column + s.Right() - s.Left(), to_row + s.Bottom() - s.Top()};
                } else {
                    ShowStatus(ui, error);
                }
            }
            map.dragging = map.moving_selection = false;
        }
        break;
    }
}

void DrawToolPreview(const EditorUi& ui, ImDrawList* list, const Placement& at) {
    const MapView& map = ui.map;
    // The last column and row belong to the rectangle, so its far corner on screen is that of the
    // cell one beyond them.
    auto outline = [&](const CellRect& r, ImU32 colour) {
        list->AddRect(at.Corner(r.Left(), r.Top()), at.Corner(r.Right() + 1, r.Bottom() + 1), colour, 0, 0, 2.0f);
    };
    if (ui.tool == EditorTool::Fill && map.dragging) outline(DragRect(map), IM_COL32(80, 255, 80, 255));
    if (map.has_selection) outline(map.selection, IM_COL32(80, 180, 255, 255));
    if (map.moving_selection) {
        const CellRect& s = map.selection;
        const int dc = map.hover_column - map.drag_column, dr = map.hover_row - map.drag_row;
        outline(CellRect{s.Left() + dc, s.Top() + dr, s.Right() + dc, s.Bottom() + dr}, IM_COL32(255, 255, 255, 255));
    }
    // DrawMapView sets the hovered cell to -1 when the mouse is elsewhere, and then no cell is
    // outlined.
    if (map.hover_column >= 0 && map.hover_row >= 0)
        list->AddRect(at.Corner(map.hover_column, map.hover_row), at.Corner(map.hover_column + 1, map.hover_row + 1),
                      IM_COL32(255, 255, 255, 200), 0, 0, 1.5f);
}

void ZoomAndPan(EditorUi& ui, bool hovered, const ImVec2& origin) {
    ImGuiIO& io = ImGui::GetIO();
    MapView& map = ui.map;
    if (hovered && io.KeyCtrl && io.MouseWheel != 0) {
        const float old_zoom = map.zoom;
        // The two factors cancel out, 1.25 * 0.8 = 1, so a step in and a step out return to the
        // same zoom unless a limit cut one of them short.
        map.zoom = std::clamp(map.zoom * (io.MouseWheel > 0 ? 1.25f : 0.8f), MinZoom, MaxZoom);
        // Keep the point under the mouse where it is.
        const ImVec2 window = ImGui::GetWindowPos();
        // The mouse's distance from the map's corner, measured at the old zoom, grows with the
        // zoom; taking off its distance from the window's corner gives the scroll. With the mouse
        // 300 pixels into the map and 100 into the window, going from 1 to 1.25 scrolls to 375 -
        // 100 = 275.
        const float mx = io.MousePos.x - origin.x, my = io.MousePos.y - origin.y;
        ImGui::SetScrollX(mx * map.zoom / old_zoom - (io.MousePos.x - window.x));
        ImGui::SetScrollY(my * map.zoom / old_zoom - (io.MousePos.y - window.y));
    }
    if (hovered && ImGui::IsMouseDragging(ImGuiMouseButton_Middle)) {
        // Scrolls against the mouse's movement, so the map follows the hand.
        ImGui::SetScrollX(ImGui::GetScrollX() - io.MouseDelta.x);
        ImGui::SetScrollY(ImGui::GetScrollY() - io.MouseDelta.y);
    }
}

} // namespace

void DrawMapView(EditorUi& ui, EditorDocument& document) {
    // A proof plays on the game's globals, the pictures' handles among them.
    if (!ui.proof.running) RedrawCanvasWhenChanged(ui, document);
    const EditorStage& stage = EditedStage(document);
    MapView& map = ui.map;
    // While Ctrl is held the wheel belongs to ZoomAndPan, so the window must not scroll with it
    // too.
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_HorizontalScrollbar | (ImGui::GetIO().KeyCtrl ? ImGuiWindowFlags_NoScrollWithMouse : 0);
    ImGui::BeginChild("map", ImVec2(0, 0), true, flags);
    Placement at;
    at.cell = 32 * map.zoom;
    // The cursor's screen position already includes the scrolling, so cells map to the screen
    // without adding the scroll again. It must be read before the button below moves the cursor
    // on.
    at.origin = ImGui::GetCursorScreenPos();
    const ImVec2 size(float(stage.columns) * at.cell, float(stage.rows) * at.cell);
    // Gives the child window the map's full size to scroll over, and takes the left and right
    // presses so that a drag does not move the window.
    ImGui::InvisibleButton("cells", size, ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight);
    const bool hovered = ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (hovered) {
        // Rounding down matters left of and above the map: half a cell outside must give -1, where
        // a plain cast would give 0.
        map.hover_column = int(std::floor((mouse.x - at.origin.x) / at.cell));
        map.hover_row = int(std::floor((mouse.y - at.origin.y) / at.cell));
    } else if (!map.painting && !map.dragging && !map.moving_selection) {
        map.hover_column = map.hover_row = -1;
    } else {
        // A gesture under way keeps following the mouse off the map, so the cell may lie outside
        // the stage here; UseMouse clamps it.
        map.hover_column = int(std::floor((mouse.x - at.origin.x) / at.cell));
        map.hover_row = int(std::floor((mouse.y - at.origin.y) / at.cell));
    }
    // Needs the hovered cell found above. The canvas was brought up to date before this, so what
    // is painted now appears in the picture on the next frame, while the marks and links below
    // read the stage directly.
    if (!ui.test.running && !ui.proof.running) UseMouse(ui, document, hovered);
    ZoomAndPan(ui, hovered, at.origin);
    // A single request to centre a cell. It comes after ZoomAndPan so that its scroll position
    // wins, and it is cleared so that the user can scroll away again.
    if (map.scroll_to_cell) {
        ImGui::SetScrollX(float(map.focus_column) * at.cell - ImGui::GetWindowWidth() / 2);
        ImGui::SetScrollY(float(map.focus_row) * at.cell - ImGui::GetWindowHeight() / 2);
        map.scroll_to_cell = false;
    }

    // Only the part of the picture in view is handed to the renderer.
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 clip0 = list->GetClipRectMin(), clip1 = list->GetClipRectMax();
    // a and b are the corners of the part of the map inside the clip rectangle. As fractions of
    // the map's size they are also the texture coordinates: a view that starts 320 pixels into a
    // map 1280 wide starts at 0.25.
    const ImVec2 a(std::max(clip0.x, at.origin.x), std::max(clip0.y, at.origin.y));
    const ImVec2 b(std::min(clip1.x, at.origin.x + size.x), std::min(clip1.y, at.origin.y + size.y));
    if (a.x < b.x && a.y < b.y)
        list->AddImage(CanvasTexture(map.canvas), a, b,
                       ImVec2((a.x - at.origin.x) / size.x, (a.y - at.origin.y) / size.y),
                       ImVec2((b.x - at.origin.x) / size.x, (b.y - at.origin.y) / size.y));
    const int c0 = std::max(0, int((a.x - at.origin.x) / at.cell)),
              r0 = std::max(0, int((a.y - at.origin.y) / at.cell));
    // The 1 takes in a cell that is only partly visible. With cells of 32 and a view that ends 100
    // pixels in, 100 / 32 gives 3, and the end becomes 4, so column 3 is still drawn.
    const int c1 = std::min(stage.columns, int((b.x - at.origin.x) / at.cell) + 1);
    const int r1 = std::min(stage.rows, int((b.y - at.origin.y) / at.cell) + 1);
    DrawGridAndRooms(list, stage, at, c0, r0, c1, r1);
    for (int row = r0; row < r1; ++row)
        for (int column = c0; column < c1; ++column) {
            const ImVec2 corner = at.Corner(column, row);
            DrawCellMark(list, stage.At(column, row), corner.x, corner.y, at.cell);
        }
    DrawLinks(list, stage, at);
    DrawPlayMarks(ui, document, list, at);
    DrawToolPreview(ui, list, at);
    if (hovered && stage.Holds(map.hover_column, map.hover_row)) {
        const TileCode code = stage.At(map.hover_column, map.hover_row);
        ImGui::SetTooltip("(%d, %d) %s", map.hover_column, map.hover_row, TileInfo(code).name.c_str());
    }
    ImGui::EndChild();
}
