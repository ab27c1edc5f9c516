// The stage editor's window through the real program: mouse clicks in a real
// window under a virtual X server paint a cell and the set is saved; and the
// window drawn offscreen by the headless script's screenshot command.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include "stage/file_formats.h"
#include "support/e2e.h"

#include <string>
#include <vector>

namespace {

std::string EditorProgram() { return e2e::GameBinDir() + "/porunka-editor"; }
std::string SampleSet() { return e2e::GameBinDir() + "/サンプルステージ.pnksd"; }

// The cells of a set file that differ from another's: (stage, column, row, new code).
struct CellChange {
    int stage, column, row, code;
};
std::vector<CellChange> ChangedCells(const std::string& before, const std::string& after) {
    std::vector<CellChange> changes;
    for (size_t at = 0; at < before.size() && at < after.size(); ++at) {
        if (before[at] == after[at] || at < size_t(StageSetMapOffset)) continue;
        const int cell = int(at) - StageSetMapOffset;
        // A set's maps are stored column by column.
        changes.push_back({cell / SetMapCells, cell % SetMapCells / SetMapRows, cell % SetMapCells % SetMapRows,
                           int(uint8_t(after[at]))});
    }
    return changes;
}

TEST(EditorWindow, MouseClickPaintsACellAndCtrlSSavesTheSet) {
    for (const char* tool : {"/usr/bin/xvfb-run", "/usr/bin/xdotool"})
        if (!e2e::FileExists(tool)) GTEST_SKIP() << "needs " << tool;
    e2e::TempDir dir;
    const std::string set = dir.file("set.pnksd");
    const std::string original = e2e::ReadFile(SampleSet());
    e2e::WriteFile(set, original);
    // The editor opens on stage 1 with the brush on the plain block; a click
    // in the middle of the map view paints one cell of the first room, Ctrl+S
    // saves over the file and Ctrl+Q ends the editor.
    const std::string steps = "\"$0\" \"$1\" & editor=$!\n"
                              "window=$(xdotool search --sync --onlyvisible --pid $editor | head -n 1)\n"
                              "xdotool windowfocus --sync \"$window\"; sleep 1\n"
                              "eval $(xdotool getwindowgeometry --shell \"$window\")\n"
                              "xdotool mousemove $((X + 600)) $((Y + 300)); sleep 0.3\n"
                              "xdotool click 1; sleep 0.5\n"
                              "xdotool key ctrl+s; sleep 0.5\n"
                              "xdotool key ctrl+q\n"
                              "wait $editor\n";
    auto run = e2e::Run("/usr/bin/xvfb-run",
                        {"-a", "-s", "-screen 0 1400x900x24", "/bin/sh", "-c", steps, EditorProgram(), set}, 120);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    const std::string saved = e2e::ReadFile(set);
    ASSERT_EQ(saved.size(), original.size());
    const std::vector<CellChange> changes = ChangedCells(original, saved);
    ASSERT_EQ(changes.size(), 1u) << "one click paints one cell";
    EXPECT_EQ(changes[0].stage, 0);
    EXPECT_EQ(changes[0].code, 3) << "the plain block";
    EXPECT_LT(changes[0].column, 20) << "a cell of the first room, the one in view";
    EXPECT_LT(changes[0].row, 15);
}

// Where a 32 x 32 picture appears in a screenshot, pixel for pixel inside its
// one-pixel border (the cell grid is drawn over the border).
int CountTile(SDL_Surface* shot, SDL_Surface* sheet, int src_x, int src_y) {
    auto pixel = [](SDL_Surface* s, int x, int y) {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] & 0xFFFFFFu;
    };
    int found = 0;
    for (int y = 0; y + 32 <= shot->h; ++y)
        for (int x = 0; x + 32 <= shot->w; ++x) {
            bool same = true;
            for (int v = 1; v < 31 && same; ++v)
                for (int u = 1; u < 31 && same; ++u)
                    same = pixel(shot, x + u, y + v) == pixel(sheet, src_x + u, src_y + v);
            found += same;
        }
    return found;
}

SDL_Surface* LoadArgb(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return nullptr;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

// The headless screenshot shows the map with the game's own tile pictures at
// full size: a painted block adds one copy of the block's picture.
TEST(EditorScreenshot, ShowsTheMapWithTheGamesPictures) {
    e2e::TempDir dir;
    const std::string script = "open " + SampleSet() +
                               "\n"
                               "screenshot " +
                               dir.file("before.png") +
                               "\n"
                               "paint 5 5 3\n"
                               "screenshot " +
                               dir.file("after.png") + "\n";
    e2e::WriteFile(dir.file("shots.txt"), script);
    auto run = e2e::Run(EditorProgram(), {"--headless", "--script", dir.file("shots.txt")}, 120);
    ASSERT_EQ(run.exit_code, 0) << run.out << run.err;
    SDL_Surface* before = LoadArgb(dir.file("before.png"));
    SDL_Surface* after = LoadArgb(dir.file("after.png"));
    SDL_Surface* sheet = LoadArgb(e2e::GameBinDir() + "/Data/テクスチャ/マップパーツ.png");
    ASSERT_TRUE(before && after && sheet);
    EXPECT_EQ(before->w, 1600);
    EXPECT_EQ(before->h, 900);
    const int blocks_before = CountTile(before, sheet, 0, 0);
    EXPECT_GT(blocks_before, 10) << "the sample stage's walls are in view";
    EXPECT_EQ(CountTile(after, sheet, 0, 0), blocks_before + 1);
    SDL_FreeSurface(before);
    SDL_FreeSurface(after);
    SDL_FreeSurface(sheet);
}

} // namespace
