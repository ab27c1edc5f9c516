// The palette: the tools, and every tile code with its picture, grouped as
// players know them, each with its Japanese name and what it does.
#include <imgui.h>

#include <vector>

#include "editor/ui/editor_ui.h"
#include "media/editor/editor_window.h"

namespace {

// The codes are shown in the order they are listed. The title is also what ImGui knows the header
// by, so no two groups may share one.
struct PaletteGroup {
    const char* title;
    std::vector<TileCode> codes;
    bool open_at_start;
};

std::vector<TileCode> Range(TileRange range) {
    std::vector<TileCode> codes;
    for (int n = 0; n < range.Count(); ++n) codes.push_back(range.At(n));
    return codes;
}

std::vector<TileCode> TrapsAndTriggers() {
    // Each group's four spikes beside its four triggers.
    std::vector<TileCode> codes;
    for (int group = 0; group < Tile::TrapSpikeGroups; ++group) {
        for (int d = 0; d < 4; ++d) codes.push_back(Tile::TrapSpike(group, static_cast<SpikeDirection>(d)));
        // Kinds count from 1, four to a group: group 0 has 1 to 4, and direction 2 of group 1 is 4
        // + 2 + 1 = 7. With the spikes, a group makes eight codes and so fills one row of the
        // widest layout.
        for (int d = 0; d < 4; ++d) codes.push_back(Tile::TriggerOfKind(4 * group + d + 1));
    }
    return codes;
}

// The first list is taken by value, so it can be extended and returned without changing the
// caller's.
std::vector<TileCode> Join(std::vector<TileCode> a, const std::vector<TileCode>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built anew on each call. A code should be listed only once, because CodeButton uses it as the
// button's ImGui id.
std::vector<PaletteGroup> PaletteGroups() {
    return {
        {"スタートとゴール", {Tile::Start, Tile::Goal, Tile::Empty}, true},
        {"ブロック", {Tile::Block, Tile::BreakableBlock, Tile::Ice}, true},
        {"トゲ", Range(Tile::FixedSpikes), true},
        {"飛ぶトゲとスイッチ", TrapsAndTriggers(), true},
        {"トゲ玉と向きマス",
         Join(Join(Range(Tile::MovingHazards), Range(Tile::DirectionCells)), {Tile::Bouncer, Tile::BouncerWall}), true},
        {"？ブロックと中間地点", Join(Range(Tile::QuestionBlocksAndUsed), Range(Tile::RespawnMarkers)), true},
        {"看板", Range(Tile::Signs), true},
        {"風船", Join(Range(Tile::BalloonBlocks), Range(Tile::BalloonItems)), true},
        {"カギとカギ扉", Join(Range(Tile::Keys), Range(Tile::Locks)), true},
        {"未使用コード", Range(TileRange{192, 255}), false},
    };
}

void CodeButton(EditorUi& ui, TileCode code) {
    constexpr float Width = 32, Height = 48;
    float uv[4];
    PaletteUv(code, uv);
    ImGui::PushID(code);
    const bool chosen = ui.brush == code;
    if (ImGui::ImageButton(CanvasTexture(ui.palette), ImVec2(Width, Height), ImVec2(uv[0], uv[1]), ImVec2(uv[2], uv[3]),
                           1, chosen ? ImVec4(0.2f, 0.5f, 1.0f, 1.0f) : ImVec4(0, 0, 0, 0.6f))) {
        ui.brush = code;
        // Choosing a code means wanting to place it, so tools that place nothing give way to
        // painting. The fill tool stays as it is.
        if (ui.tool == EditorTool::Eyedropper || ui.tool == EditorTool::Select) ui.tool = EditorTool::Paint;
    }
    const ImVec2 a = ImGui::GetItemRectMin();
    // The picture is 48 high and its cell is the lower 32, so the mark starts 16 down. The extra 1
    // is the button's frame padding.
    DrawCellMark(ImGui::GetWindowDrawList(), code, a.x + 1, a.y + 1 + 16, 32);
    if (chosen)
        ImGui::GetWindowDrawList()->AddRect(a, ImGui::GetItemRectMax(), IM_COL32(80, 200, 255, 255), 0, 0, 2.0f);
    if (ImGui::IsItemHovered()) {
        const TileProperties& info = TileInfo(code);
        ImGui::SetTooltip("%s（%d）\n%s", info.name.c_str(), int(code), info.description.c_str());
    }
    ImGui::PopID();
}

void ToolButtons(EditorUi& ui) {
    struct ToolName {
        EditorTool tool;
        const char* name;
        const char* tip;
    };
    const ToolName tools[] = {
        {EditorTool::Paint, "ペン", "左ボタンでぬる、右ボタンで消す"},
        {EditorTool::Fill, "四角", "ドラッグした四角をぬる（右ボタンで消す）"},
        {EditorTool::Eyedropper, "スポイト", "クリックしたマスの種類を取る"},
        {EditorTool::Select, "選択",
         "ドラッグで範囲、ダブルクリックで部屋。中をドラッグで移動、Ctrl+C/X/Vでコピー、切り取り、貼り付け"},
    };
    for (const ToolName& t : tools) {
        if (ImGui::RadioButton(t.name, ui.tool == t.tool)) ui.tool = t.tool;
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", t.tip);
        ImGui::SameLine();
    }
    // Ends the row that the last SameLine left open.
    ImGui::NewLine();
    ImGui::Text("いまの種類: %s", TileInfo(ui.brush).name.c_str());
}

} // namespace

void DrawPalette(EditorUi& ui) {
    ToolButtons(ui);
    ImGui::Separator();
    ImGui::BeginChild("codes");
    const float room = ImGui::GetContentRegionAvail().x;
    // Counts 40 pixels a button, its 32 plus room for frame and spacing: 350 pixels give a row of
    // 8, 200 give 4, and anything under 160 gives 1. These counts keep the groups of four
    // directions together.
    const int per_row = room >= 8 * 40 ? 8 : (room >= 4 * 40 ? 4 : 1);
    for (const PaletteGroup& group : PaletteGroups()) {
        // Applies only the first time, so a group the user opens or closes stays that way.
        ImGui::SetNextItemOpen(group.open_at_start, ImGuiCond_Once);
        if (!ImGui::CollapsingHeader(group.title)) continue;
        for (size_t k = 0; k < group.codes.size(); ++k) {
            if (k % per_row != 0) ImGui::SameLine();
            CodeButton(ui, group.codes[k]);
        }
    }
    ImGui::EndChild();
}
