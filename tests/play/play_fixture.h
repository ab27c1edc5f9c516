// A small stage for play tests: a grid from a few text rows, the girl and the
// traps placed by hand, and frames stepped with chosen keys.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "core/tile_catalogue.h"
#include "play/play.h"

namespace playtest {

// Characters of the text rows. Anything else must be given in the extra legend.
//   .  empty        #  block        I  ice          B  breakable
//   ?  question 0   o  used question 0   <  >  ^  v  spike tiles
//   G  goal         K  key 1        k  key 2        L  lock 1   l  lock 2
//   S  sign 1       U  balloon block 6 s            u  balloon item 6 s
//   H  invisible bouncer wall
inline int LegendCode(char ch, const std::map<char, int>& extra) {
    auto it = extra.find(ch);
    if (it != extra.end()) return it->second;
    switch (ch) {
    case '.':
        return Tile::Empty;
    case '#':
        return Tile::Block;
    case 'I':
        return Tile::Ice;
    case 'B':
        return Tile::BreakableBlock;
    case '?':
        return Tile::QuestionBlock(0);
    case 'o':
        return Tile::UsedQuestionBlock(0);
    case '<':
        return Tile::FixedSpike(SpikeDirection::Left);
    case '>':
        return Tile::FixedSpike(SpikeDirection::Right);
    case '^':
        return Tile::FixedSpike(SpikeDirection::Up);
    case 'v':
        return Tile::FixedSpike(SpikeDirection::Down);
    case 'G':
        return Tile::Goal;
    case 'K':
        return Tile::Keys.At(0);
    case 'k':
        return Tile::Keys.At(1);
    case 'L':
        return Tile::Locks.At(0);
    case 'l':
        return Tile::Locks.At(1);
    case 'S':
        return Tile::Signs.At(0);
    case 'U':
        return Tile::BalloonBlocks.At(0);
    case 'u':
        return Tile::BalloonItems.At(0);
    case 'H':
        return Tile::BouncerWall;
    }
    ADD_FAILURE() << "no legend for '" << ch << "'";
    return 0;
}

// Image handles the fixture gives the three sheets play draws from.
constexpr int GirlImage = 11, MapPartsImage = 12, BalloonImage = 13;

// Resets every global and builds a stage from the rows (row 0 first). A
// built-in stage takes the rows' size (at least `min_columns` x `min_rows`);
// a custom stage (custom = true) is always 60 x 45 with the rows in its corner.
inline void BuildStage(std::initializer_list<std::string> rows, bool custom = false,
                       const std::map<char, int>& extra = {}, int min_columns = 0, int min_rows = 0) {
    ResetAllGlobals();
    PlayInput = PlayInputRecord{};
    PlayInput.driven = 1;
    PlayDrawing = PlayDrawingRecord{};
    AssetCatalogue.GirlSheet = GirlImage;
    AssetCatalogue.MapPartsSheet = MapPartsImage;
    AssetCatalogue.CountBalloonSheet = BalloonImage;
    CustomSetActive = custom ? 1 : 0;
    StageCursor = custom ? 2 : 0;
    int columns = min_columns, nrows = min_rows;
    for (const std::string& r : rows) columns = std::max<int>(columns, static_cast<int>(r.size()));
    nrows = std::max<int>(nrows, static_cast<int>(rows.size()));
    if (!custom) {
        MapColumns = columns;
        MapRows = nrows;
    }
    TileCode* grid = PlayGrid();
    int j = 0;
    for (const std::string& r : rows) {
        for (int i = 0; i < static_cast<int>(r.size()); ++i)
            grid[i * StageMapRowsPerColumn + j] = static_cast<TileCode>(LegendCode(r[i], extra));
        ++j;
    }
}

inline TileCode& Cell(int column, int row) { return PlayGrid()[column * StageMapRowsPerColumn + row]; }

inline void PlaceGirl(float x, float y, float vx = 0, float vy = 0) {
    Player.x = x;
    Player.y = y;
    Player.vx = vx;
    Player.vy = vy;
}

// Trap objects as the stage population makes them from their cell codes.
inline int AddSpike(int code, int column, int row) {
    const int n = TrapTable.count++;
    const int d = Tile::TrapSpikeDirection(code);
    const float s = Tile::TrapSpikeGroup(code) % 2 == 0 ? 8.0f : 12.0f;
    TrapTable.state[n] = TrapState::Armed;
    TrapTable.kind[n] = Tile::TrapSpikeKind(code);
    TrapTable.direction[n] = d;
    TrapTable.x[n] = 32.0f * column;
    TrapTable.y[n] = 32.0f * row;
    TrapTable.step_x[n] = d == 0 ? -s : (d == 1 ? s : 0);
    TrapTable.step_y[n] = d == 2 ? -s : (d == 3 ? s : 0);
    return n;
}
inline int AddHazard(int code, int column, int row) {
    const int n = TrapTable.count++;
    TrapTable.state[n] = TrapState::Moving;
    TrapTable.kind[n] = Tile::MovingHazardKind(code);
    TrapTable.direction[n] = Tile::MovingHazards.IndexOf(code);
    TrapTable.mover_x[n] = 32 * column;
    TrapTable.mover_y[n] = 32 * row;
    return n;
}
inline int AddBouncer(float x, float y, float step_x = -4, float step_y = -4) {
    const int n = TrapTable.count++;
    TrapTable.state[n] = TrapState::Bouncing;
    TrapTable.kind[n] = Tile::BouncerKind;
    TrapTable.x[n] = x;
    TrapTable.y[n] = y;
    TrapTable.step_x[n] = step_x;
    TrapTable.step_y[n] = step_y;
    return n;
}

inline void Keys(bool left, bool right, bool jump) {
    PlayInput.left = left;
    PlayInput.right = right;
    PlayInput.jump = jump;
}

// One play frame of the simulation, in the game's order.
inline void StepFrame() {
    StepPlayer();
    CollideTiles();
    UpdateTraps();
}
inline void StepFrames(int n) {
    for (int i = 0; i < n; ++i) StepFrame();
}

// Records every sprite that play draws.
struct SpriteLog {
    std::vector<PlaySprite> sprites;
};
inline SpriteLog* ActiveLog = nullptr;
inline void RecordSprite(const PlaySprite& s) {
    if (ActiveLog) ActiveLog->sprites.push_back(s);
}
struct CaptureSprites {
    SpriteLog log;
    CaptureSprites() {
        ActiveLog = &log;
        PlayDrawing.observer = RecordSprite;
    }
    ~CaptureSprites() {
        PlayDrawing.observer = nullptr;
        ActiveLog = nullptr;
    }
    void clear() { log.sprites.clear(); }
    const std::vector<PlaySprite>& sprites() const { return log.sprites; }
};

} // namespace playtest
