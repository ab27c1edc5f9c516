// The problems panel's list: the loaders' refusals and the traps an author
// falls into, found from the grid and the texts alone (no play state).
#include "editor/model/stage_problems.h"

#include "stage/file_formats.h"

namespace {

// Gathers the entries in the order they are found. It only refers to the stage, which must outlive
// it. An entry about the stage as a whole, and not one cell, has column and row -1.
struct Finder {
    const EditorStage& stage;
    std::vector<StageProblem> problems;

    void Add(ProblemLevel level, int column, int row, const std::string& message) {
        problems.push_back({level, column, row, message});
    }
    std::string Name(TileCode code) const { return std::string(TileInfo(code).name.view()); }

    // The cells in the order the game's loaders visit them: column by column.
    template <typename Visit>
    void EachCell(Visit visit) const {
        // The cells are stored row by row, so this is not their order in memory. Swapping the
        // loops would change which of several starts counts as the first.
        for (int column = 0; column < stage.columns; ++column)
            for (int row = 0; row < stage.rows; ++row) visit(column, row, stage.At(column, row));
    }
    bool Contains(auto wanted) const {
        for (TileCode v : stage.cells)
            if (wanted(v)) return true;
        return false;
    }
};

void FindStartGoalAndObjects(Finder& f) {
    int starts = 0, objects = 0;
    bool goal = false;
    f.EachCell([&](int column, int row, TileCode v) {
        // The count rises only on a start tile, and each start after the first gets an entry.
        if (v == Tile::Start && ++starts > 1)
            f.Add(ProblemLevel::PlaysBadly, column, row, "スタートが2つ以上あります。最初のものだけが使われます。");
        // Tested for equality so that there is a single entry, at the first object over the limit,
        // however many follow.
        if (TileInfo(v).object && ++objects == MapMaxObjects + 1)
            f.Add(ProblemLevel::Refused, column, row,
                  "トゲや動くトゲ玉が256個を超えています。ゲームが読み込めません。");
        if (v == Tile::Goal) goal = true;
    });
    if (starts == 0) f.Add(ProblemLevel::Refused, -1, -1, "スタートがありません。ゲームが読み込めません。");
    if (!goal) f.Add(ProblemLevel::Refused, -1, -1, "ゴールの旗がありません。ゲームが読み込めません。");
}

// The left, right and bottom edges: where she can get to an edge cell with
// nothing in it, she leaves the world and falls for ever. The cells she can
// get to are those joined to her start by cells that hold nothing solid (a
// spike closes its cell too: she dies there). One entry for each open stretch.
void FindOpenEdges(Finder& f) {
    const EditorStage& s = f.stage;
    // With no rows the bottom edge would be row -1, and the lookups below would leave the grid.
    if (s.columns == 0 || s.rows == 0) return;
    auto open = [&](int column, int row) {
        const TileProperties& info = TileInfo(s.At(column, row));
        return !info.solid_for_girl && info.collision != TileCollision::Spike;
    };
    std::vector<bool> reached(s.cells.size(), false);
    std::vector<std::pair<int, int>> waiting;
    // Only the first start in the loaders' order is used, the one FindStartGoalAndObjects tells
    // the author will count.
    f.EachCell([&](int column, int row, TileCode v) {
        if (v == Tile::Start && waiting.empty()) waiting.push_back({column, row});
    });
    // The missing start has already been reported.
    if (waiting.empty()) return;
    reached[static_cast<size_t>(waiting[0].second) * s.columns + waiting[0].first] = true;
    // A fill from the start in four directions, with no regard for gravity or the height of a
    // jump. Cells are marked when they are put on the list and not when taken off, so none is
    // listed twice and the loop must end.
    while (!waiting.empty()) {
        const auto [column, row] = waiting.back();
        waiting.pop_back();
        const std::pair<int, int> next[4] = {
            {column - 1, row}, {column + 1, row}, {column, row - 1}, {column, row + 1}};
        for (const auto& [c, r] : next) {
            if (!s.Holds(c, r) || !open(c, r)) continue;
            const size_t at = static_cast<size_t>(r) * s.columns + c;
            if (reached[at]) continue;
            reached[at] = true;
            waiting.push_back({c, r});
        }
    }
    // An entry is made only where a stretch begins: with cells 4, 5, 6 and 9 reached, there is one
    // at 4 and one at 9. The top edge is not walked. A corner cell lies on two edges and can be
    // reported for both.
    auto walk = [&](int count, auto cell_of, const char* edge) {
        bool in_run = false;
        for (int k = 0; k < count; ++k) {
            const auto [column, row] = cell_of(k);
            const bool is_open = reached[static_cast<size_t>(row) * s.columns + column];
            if (is_open && !in_run)
                f.Add(ProblemLevel::PlaysBadly, column, row,
                      std::string(edge) + "の端が開いています。主人公が世界の外へ落ちてしまいます。");
            in_run = is_open;
        }
    };
    walk(
        s.columns,
        [&](int k) {
            return std::pair{k, s.rows - 1};
        },
        "下");
    walk(
        s.rows,
        [&](int k) {
            return std::pair{0, k};
        },
        "左");
    walk(
        s.rows,
        [&](int k) {
            return std::pair{s.columns - 1, k};
        },
        "右");
}

// Each tile is judged by the first branch that fits it. The search goes one way: a key without its
// lock is reported, a lock without its key is not. Each repeated tile gets its own entry.
void FindUnmatchedPairs(Finder& f, bool in_set) {
    f.EachCell([&](int column, int row, TileCode v) {
        if (Tile::Triggers.Holds(v)) {
            const int kind = Tile::TriggerKind(v);
            if (!f.Contains([&](TileCode w) { return Tile::TrapSpikes.Holds(w) && Tile::TrapSpikeKind(w) == kind; }))
                f.Add(ProblemLevel::PlaysBadly, column, row, f.Name(v) + "で飛び出す飛ぶトゲがありません。");
        } else if (Tile::IsQuestionBlock(v)) {
            // The block's number picks the one marker that belongs to it; another block's marker
            // does not do.
            const TileCode marker = Tile::RespawnMarkers.At(Tile::QuestionBlockNumber(v));
            if (!f.Contains([&](TileCode w) { return w == marker; }))
                f.Add(ProblemLevel::PlaysBadly, column, row, f.Name(v) + "の" + f.Name(marker) + "がありません。");
        } else if (in_set && TileInfo(v).dropped_from_sets) {
            // Comes before the keys, so a tile that a set drops is reported as dropped and not
            // searched for a partner.
            f.Add(ProblemLevel::PlaysBadly, column, row, f.Name(v) + "はステージセットでは消えます。");
        } else if (Tile::Keys.Holds(v)) {
            const TileCode lock = Tile::Locks.At(Tile::Keys.IndexOf(v));
            if (!f.Contains([&](TileCode w) { return w == lock; }))
                f.Add(ProblemLevel::PlaysBadly, column, row, f.Name(v) + "で開ける" + f.Name(lock) + "がありません。");
        }
    });
}

void FindSignProblems(Finder& f, int limit, bool in_set) {
    for (int sign = 0; sign < SignCount; ++sign) {
        const TileCode code = Tile::Signs.At(sign);
        int column = -1, row = -1;
        f.EachCell([&](int c, int r, TileCode v) {
            // Keeps the first place of the sign in the loaders' order. If the sign is not on the
            // map, both stay -1 and its entries point at no cell.
            if (v == code && column < 0) {
                column = c;
                row = r;
            }
        });
        bool any_text = false;
        for (int line = 0; line < SignLineCount; ++line) {
            const std::u16string& text = f.stage.sign_lines[static_cast<size_t>(sign * SignLineCount + line)];
            const std::string where = f.Name(code) + "の" + std::to_string(line + 1) + "行目";
            if (!text.empty()) any_text = true;
            // Reported even when the sign itself has not been placed, as the texts belong to the
            // stage and not to the tile.
            if (static_cast<int>(text.size()) > limit)
                f.Add(ProblemLevel::PlaysBadly, column, row,
                      where + "が長すぎます（" + std::to_string(text.size()) + "文字、最大" + std::to_string(limit) +
                          "）。");
            // Only single stages: SaveRefusal makes the same distinction, as a set's texts may
            // hold such spaces.
            if (!in_set && text.find(u' ') != std::u16string::npos)
                f.Add(ProblemLevel::PlaysBadly, column, row,
                      where + "に半角スペースがあります。行の区切りになるので全角スペースを使ってください。");
        }
        // A sign with at least one line of text is enough; the other lines may be empty.
        if (column >= 0 && !any_text) f.Add(ProblemLevel::PlaysBadly, column, row, f.Name(code) + "の文がありません。");
    }
}

} // namespace

// The index must be valid. Unlike RefusalOfStage, which stops at the first refusal, this goes
// through all the checks, so the author sees every problem at once.
std::vector<StageProblem> FindStageProblems(const EditorDocument& document, int stage_index) {
    const EditorStage& stage = document.stages[static_cast<size_t>(stage_index)];
    const bool in_set = document.kind == DocumentKind::Set;
    Finder f{stage, {}};
    if (stage.columns > StageMapMaxColumns || stage.rows > StageMapRowsPerColumn)
        f.Add(ProblemLevel::Refused, -1, -1, "マップが大きすぎます（最大200×45マス）。ゲームが読み込めません。");
    FindStartGoalAndObjects(f);
    FindOpenEdges(f);
    FindUnmatchedPairs(f, in_set);
    FindSignProblems(f, SignTextLimit(document), in_set);
    return f.problems;
}
