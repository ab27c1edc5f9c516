// The tile catalogue: every code of the stage grid by name, and one entry per
// code telling how the girl, the balloon, the blood, the bouncers and the
// flying traps treat it, what a retry restores, what a stage set drops, how the
// tile map draws it, its token in the stage tool's text form and its Japanese
// name and description for the stage editor.
//
// Codes in short: 0 empty, 1 start, 2 goal, 3 block, 4..15 question blocks
// (4 + 2n) each followed by its used form, 16..19 fixed spikes, 20..83 trap
// spikes, 84..89 respawn markers, 90..92 locks, 93..95 keys, 96..159 triggers,
// 160..167 moving hazards, 168..175 direction cells, 176..179 signs, 180..183
// balloon blocks, 184..187 balloon items, 188 breakable block, 189 bouncer,
// 190 bouncer wall, 191 ice. Every other code does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The byte of one 32-pixel cell of the stage grid.
using TileCode = uint8_t;

// A run of consecutive codes; member n of the run is first + n.
struct TileRange {
    int first;
    int last;
    constexpr bool Holds(int code) const { return code >= first && code <= last; }
    constexpr int Count() const { return last - first + 1; }
    constexpr TileCode At(int n) const { return static_cast<TileCode>(first + n); }
    constexpr int IndexOf(int code) const { return code - first; }
};

// Spike directions in code order: within every group of four spike codes the
// point faces left, right, up and down.
enum class SpikeDirection : int { Left = 0, Right = 1, Up = 2, Down = 3 };

namespace Tile {

constexpr TileCode Empty = 0;
constexpr TileCode Start = 1; // the girl's start cell; drawn as nothing
constexpr TileCode Goal = 2;
// The plain block, and the only code that stops flying spikes and moving hazards.
constexpr TileCode Block = 3;

// Question block n (0..5) is code 4 + 2n; striking it turns it into its used
// form 5 + 2n, solid with no further effect.
constexpr TileRange QuestionBlocksAndUsed{4, 15};
constexpr int QuestionBlockCount = 6;
constexpr TileCode QuestionBlock(int n) { return static_cast<TileCode>(4 + 2 * n); }
constexpr TileCode UsedQuestionBlock(int n) { return static_cast<TileCode>(5 + 2 * n); }
constexpr bool IsQuestionBlock(int code) { return QuestionBlocksAndUsed.Holds(code) && code % 2 == 0; }
constexpr bool IsUsedQuestionBlock(int code) { return QuestionBlocksAndUsed.Holds(code) && code % 2 == 1; }
constexpr int QuestionBlockNumber(int code) { return (code - 4) / 2; }

// The fixed spike tiles, one per SpikeDirection.
constexpr TileRange FixedSpikes{16, 19};
constexpr TileCode FixedSpike(SpikeDirection d) { return FixedSpikes.At(static_cast<int>(d)); }

// Trap spikes: 16 groups of four directions. Trap kind = code - 19 (1..64);
// even groups fly at 8 pixels per frame, odd groups at 12.
constexpr TileRange TrapSpikes{20, 83};
constexpr int TrapSpikeGroups = 16;
constexpr TileCode TrapSpike(int group, SpikeDirection d) {
    return static_cast<TileCode>(TrapSpikes.first + 4 * group + static_cast<int>(d));
}
constexpr int TrapSpikeKind(int code) { return code - 19; }
constexpr int TrapSpikeGroup(int code) { return (code - TrapSpikes.first) / 4; }
constexpr int TrapSpikeDirection(int code) { return (code - TrapSpikes.first) % 4; }

// Respawn marker n (0..5) marks the checkpoint of question block n.
constexpr TileRange RespawnMarkers{84, 89};

// Lock n (0..2) opens with key n.
constexpr TileRange Locks{90, 92};
constexpr TileRange Keys{93, 95};

// Invisible triggers: the cell of code 95 + k launches the trap spikes of kind k.
constexpr TileRange Triggers{96, 159};
constexpr TileCode TriggerOfKind(int kind) { return static_cast<TileCode>(95 + kind); }
constexpr int TriggerKind(int code) { return code - 95; }

// Moving hazards: direction = code - 160 (0..3 left, right, up, down at 4
// pixels per frame; 4..7 the same at 8). Trap kind = code - 95 (65..72).
constexpr TileRange MovingHazards{160, 167};
constexpr int MovingHazardKind(int code) { return code - 95; }

// Direction cells, undrawn: a moving hazard exactly on one takes direction code - 168.
constexpr TileRange DirectionCells{168, 175};

// Sign n shows the four text lines of sign number code - 175 (1..4).
constexpr TileRange Signs{176, 179};
constexpr int SignNumberOf(int code) { return code - 175; }

// Balloon blocks of 6, 12, 24 and 36 seconds; a struck block releases the item
// of the same duration (code + 4) into the cell above and becomes a Block.
constexpr TileRange BalloonBlocks{180, 183};
constexpr TileRange BalloonItems{184, 187};
constexpr TileCode BalloonItemOf(int balloon_block) { return static_cast<TileCode>(balloon_block + 4); }
constexpr int BalloonSeconds[4] = {6, 12, 24, 36};

constexpr TileCode BreakableBlock = 188;
constexpr TileCode Bouncer = 189;
// Solid for bouncers only and drawn by nothing: an invisible wall that keeps
// bouncers in while the girl passes through it.
constexpr TileCode BouncerWall = 190;
// The girl slides on ice; bouncers pass through it.
constexpr TileCode Ice = 191;

// The trap kind of a bouncer in the trap table.
constexpr int BouncerKind = 73;

} // namespace Tile

// What a code is, for the stage tool and the editor.
enum class TileFamily : uint8_t {
    Empty,
    Start,
    Goal,
    Block,
    QuestionBlock,
    UsedQuestionBlock,
    FixedSpike,
    TrapSpike,
    RespawnMarker,
    Lock,
    Key,
    Trigger,
    MovingHazard,
    DirectionCell,
    Sign,
    BalloonBlock,
    BalloonItem,
    BreakableBlock,
    Bouncer,
    BouncerWall,
    Ice,
    Unused, // a code the game gives no meaning
};

// How the girl's tile pass meets a code.
enum class TileCollision : uint8_t {
    None,
    VelocityBlock, // landing or head bump, then a side push, each tested with her velocity
    OverlapBlock,  // the same zones without velocity tests (locks and balloon blocks)
    Spike,         // the spike rules: pointed faces kill, the base holds
};

enum class TileSheet : uint8_t { None, MapParts, CountBalloon };

// A picture of a sheet: the source rectangle, and how far above the cell's top
// it is drawn (the count balloons are 48 pixels high and stand 16 above).
struct TilePicture {
    TileSheet sheet = TileSheet::None;
    int src_x = 0;
    int src_y = 0;
    int width = 0;
    int height = 0;
    int lift = 0;
};

constexpr TilePicture MapPartsPicture(int src_x, int src_y) { return {TileSheet::MapParts, src_x, src_y, 32, 32, 0}; }
// The fixed spike of a direction; flying trap spikes look the same.
constexpr TilePicture SpikePicture(int direction) { return MapPartsPicture(32 * (direction + 1), 0); }
// Moving hazards and bouncers share one picture.
constexpr TilePicture HazardPicture = MapPartsPicture(256, 0);
// A piece of a broken block, drawn by the debris overlay.
constexpr TilePicture DebrisPicture = {TileSheet::MapParts, 96, 32, 12, 12, 0};

// Fixed-size UTF-8 text, built at compile time.
template <int Size>
struct TileText {
    char bytes[Size] = {};
    constexpr const char* c_str() const { return bytes; }
    constexpr std::string_view view() const {
        std::size_t length = 0;
        while (length < Size && bytes[length] != 0) ++length;
        return std::string_view(bytes, length);
    }
};

struct TileProperties {
    TileFamily family = TileFamily::Unused;
    int number = 0; // position within the family (block n, direction, trap kind, ...)
    TileCollision collision = TileCollision::None;
    // Solid to the girl's balloon and to the blood spray: every block the girl
    // lands on, spikes aside.
    bool solid_for_girl = false;
    // Rebounds bouncers. Differs from solid_for_girl on purpose in two codes:
    // the BouncerWall is solid only here, and Ice is not solid here.
    bool solid_for_bouncers = false;
    bool stops_spikes_and_hazards = false; // only the Block
    bool restored_on_retry = false;        // put back from the stage file when she retries after a death
    bool dropped_from_sets = false;        // emptied when a stage set is opened: sets have no locks or keys
    bool object = false;                   // turned into a trap-table entry by the population
    TilePicture picture;                   // drawn by the tile map
    TilePicture object_picture;            // the object's own picture, drawn by the trap pass where it moves
    TileText<3> token;                     // two characters in the stage tool's text form
    TileText<64> name;                     // short Japanese name for the editor's palette
    TileText<192> description;             // one-line Japanese description for the editor's tooltips
};

namespace tile_catalogue_detail {

template <int Size>
constexpr void Append(TileText<Size>& text, const char* more) {
    int at = 0;
    while (text.bytes[at] != 0) ++at;
    for (int k = 0; more[k] != 0 && at < Size - 1; ++k) text.bytes[at++] = more[k];
}

template <int Size>
constexpr void AppendNumber(TileText<Size>& text, int value) {
    char digits[12] = {};
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    char reversed[12] = {};
    for (int k = 0; k < count; ++k) reversed[k] = digits[count - 1 - k];
    Append(text, reversed);
}

template <int Size>
constexpr TileText<Size> Text(const char* a, int n = -1, const char* b = "") {
    TileText<Size> text;
    Append(text, a);
    if (n >= 0) AppendNumber(text, n);
    Append(text, b);
    return text;
}

constexpr TileText<3> Token(char a, char b) {
    TileText<3> t;
    t.bytes[0] = a;
    t.bytes[1] = b;
    return t;
}

constexpr const char* Arrows = "<>^v";
constexpr const char* HexDigits = "0123456789abcdef";
constexpr const char* HexUpperDigits = "0123456789ABCDEF";
constexpr const char* DirectionNames[4] = {"左", "右", "上", "下"};

using Name = TileText<64>;
using Description = TileText<192>;

// The name of a trap spike group and direction, as its trigger also shows it: "1・左".
constexpr void AppendGroupDirection(Name& name, int group, int direction) {
    AppendNumber(name, group + 1);
    Append(name, "・");
    Append(name, DirectionNames[direction]);
}

// The entry of one code, in three parts by code range: the plain tiles,
// question blocks and fixed spikes (0..19); the traps, markers, locks, keys,
// triggers, hazards and direction cells (20..175); the signs, balloons and
// the last blocks (176..191). Codes above those are left unused.
constexpr void DescribePlainTiles(TileProperties& e, int v) {
    namespace T = Tile;
    if (v == T::Empty) {
        e.family = TileFamily::Empty;
        e.token = Token('.', '.');
        e.name = Text<64>("空白");
        e.description = Text<192>("何もないマス。");
    } else if (v == T::Start) {
        e.family = TileFamily::Start;
        e.token = Token('S', ' ');
        e.name = Text<64>("スタート");
        e.description = Text<192>("主人公が立つ最初の位置。どのステージにも必要。");
    } else if (v == T::Goal) {
        e.family = TileFamily::Goal;
        e.picture = MapPartsPicture(160, 0);
        e.token = Token('G', ' ');
        e.name = Text<64>("ゴールの旗");
        e.description = Text<192>("触れるとステージクリア。どのステージにも必要。");
    } else if (v == T::Block) {
        e.family = TileFamily::Block;
        e.collision = TileCollision::VelocityBlock;
        e.stops_spikes_and_hazards = true;
        e.picture = MapPartsPicture(0, 0);
        e.token = Token('#', '#');
        e.name = Text<64>("ブロック");
        e.description = Text<192>("乗れる足場。飛ぶトゲと動くトゲ玉はここで止まる。");
    } else if (T::IsQuestionBlock(v)) {
        const int n = T::QuestionBlockNumber(v);
        e.family = TileFamily::QuestionBlock;
        e.number = n;
        e.collision = TileCollision::VelocityBlock;
        e.picture = MapPartsPicture(192, 0);
        e.token = Token('?', static_cast<char>('0' + n));
        e.name = Text<64>("？ブロック", n + 1);
        e.description = Text<192>("下からたたくと中間地点", n + 1, "が再開の位置になる。");
    } else if (T::IsUsedQuestionBlock(v)) {
        const int n = T::QuestionBlockNumber(v);
        e.family = TileFamily::UsedQuestionBlock;
        e.number = n;
        e.collision = TileCollision::VelocityBlock;
        e.picture = MapPartsPicture(224, 0);
        e.token = Token('!', static_cast<char>('0' + n));
        e.name = Text<64>("たたいた？ブロック", n + 1);
        e.description = Text<192>("たたいた後の？ブロック。ただの足場で、やり直しても戻らない。");
    } else if (T::FixedSpikes.Holds(v)) {
        const int d = T::FixedSpikes.IndexOf(v);
        e.family = TileFamily::FixedSpike;
        e.number = d;
        e.collision = TileCollision::Spike;
        e.picture = SpikePicture(d);
        e.token = Token(Arrows[d], Arrows[d]);
        e.name = Text<64>("トゲ・");
        Append(e.name, DirectionNames[d]);
        e.description = Text<192>("とがった側に触れるとやられる。風船も割れる。");
    }
}

constexpr void DescribeTrapsAndMarkers(TileProperties& e, int v) {
    namespace T = Tile;
    if (T::TrapSpikes.Holds(v)) {
        const int group = T::TrapSpikeGroup(v), d = T::TrapSpikeDirection(v);
        e.family = TileFamily::TrapSpike;
        e.number = T::TrapSpikeKind(v);
        e.object = true;
        e.object_picture = SpikePicture(d);
        e.token = Token(Arrows[d], HexDigits[group]);
        e.name = Text<64>("飛ぶトゲ");
        AppendGroupDirection(e.name, group, d);
        e.description = Text<192>("ふつうのトゲに見えるが、スイッチ");
        Append(e.description, e.name.c_str() + sizeof("飛ぶトゲ") - 1);
        Append(e.description,
               group % 2 == 0 ? "を踏むと飛び出す。ブロックで止まる。" : "を踏むと速く飛び出す。ブロックで止まる。");
    } else if (T::RespawnMarkers.Holds(v)) {
        const int n = T::RespawnMarkers.IndexOf(v);
        e.family = TileFamily::RespawnMarker;
        e.number = n;
        e.token = Token('R', static_cast<char>('0' + n));
        e.name = Text<64>("中間地点", n + 1);
        e.description = Text<192>("？ブロック", n + 1, "をたたいた後、やられたらここから再開する。見えない。");
    } else if (T::Locks.Holds(v)) {
        const int n = T::Locks.IndexOf(v);
        e.family = TileFamily::Lock;
        e.number = n;
        e.collision = TileCollision::OverlapBlock;
        e.restored_on_retry = true;
        e.dropped_from_sets = true;
        e.picture = MapPartsPicture(320 + 32 * n, 0);
        e.token = Token('L', static_cast<char>('1' + n));
        e.name = Text<64>("カギ扉", n + 1);
        e.description = Text<192>("カギ", n + 1, "を持って触れると開く。ステージセットでは使えない。");
    } else if (T::Keys.Holds(v)) {
        const int n = T::Keys.IndexOf(v);
        e.family = TileFamily::Key;
        e.number = n;
        e.restored_on_retry = true;
        e.dropped_from_sets = true;
        e.picture = MapPartsPicture(416 + 32 * n, 0);
        e.token = Token('K', static_cast<char>('1' + n));
        e.name = Text<64>("カギ", n + 1);
        e.description = Text<192>("取るとカギ扉", n + 1, "を1つ開けられる。ステージセットでは使えない。");
    } else if (T::Triggers.Holds(v)) {
        const int kind = T::TriggerKind(v), group = (kind - 1) / 4, d = (kind - 1) % 4;
        e.family = TileFamily::Trigger;
        e.number = kind;
        e.token = Token("lrud"[d], HexDigits[group]);
        e.name = Text<64>("スイッチ");
        AppendGroupDirection(e.name, group, d);
        e.description = Text<192>("見えないスイッチ。踏むと飛ぶトゲ");
        Append(e.description, e.name.c_str() + sizeof("スイッチ") - 1);
        Append(e.description, "が飛び出す。");
    } else if (T::MovingHazards.Holds(v)) {
        const int d = T::MovingHazards.IndexOf(v);
        e.family = TileFamily::MovingHazard;
        e.number = d;
        e.object = true;
        e.object_picture = HazardPicture;
        e.token = Token(d < 4 ? 'm' : 'M', Arrows[d % 4]);
        e.name = Text<64>(d < 4 ? "トゲ玉・" : "速いトゲ玉・");
        Append(e.name, DirectionNames[d % 4]);
        e.description = Text<192>("最初から");
        Append(e.description, DirectionNames[d % 4]);
        Append(e.description, "へ進み、向きマスで曲がり、ブロックで止まる。");
    } else if (T::DirectionCells.Holds(v)) {
        const int d = T::DirectionCells.IndexOf(v);
        e.family = TileFamily::DirectionCell;
        e.number = d;
        e.token = Token(d < 4 ? 't' : 'T', Arrows[d % 4]);
        e.name = Text<64>(d < 4 ? "向きマス・" : "速い向きマス・");
        Append(e.name, DirectionNames[d % 4]);
        e.description = Text<192>("トゲ玉がぴったり重なると");
        Append(e.description, DirectionNames[d % 4]);
        Append(e.description, d < 4 ? "へ向きを変える。見えない。" : "へ速く進みだす。見えない。");
    }
}

constexpr void DescribeSignsAndBalloons(TileProperties& e, int v) {
    namespace T = Tile;
    if (T::Signs.Holds(v)) {
        const int n = T::Signs.IndexOf(v);
        e.family = TileFamily::Sign;
        e.number = n;
        e.picture = MapPartsPicture(288, 0);
        e.token = Token('s', static_cast<char>('1' + n));
        e.name = Text<64>("看板", n + 1);
        e.description = Text<192>("前に立つと看板", n + 1, "の文が出る。");
    } else if (T::BalloonBlocks.Holds(v)) {
        const int n = T::BalloonBlocks.IndexOf(v);
        e.family = TileFamily::BalloonBlock;
        e.number = n;
        e.collision = TileCollision::OverlapBlock;
        e.restored_on_retry = true;
        e.picture = MapPartsPicture(0, 32);
        e.token = Token('B', static_cast<char>('1' + n));
        e.name = Text<64>("風船ブロック", T::BalloonSeconds[n], "秒");
        e.description = Text<192>("下か横からたたくと上に", T::BalloonSeconds[n], "秒の風船が出て、ブロックになる。");
    } else if (T::BalloonItems.Holds(v)) {
        constexpr int Src[4][2] = {{160, 0}, {352, 0}, {96, 48}, {480, 48}};
        const int n = T::BalloonItems.IndexOf(v);
        e.family = TileFamily::BalloonItem;
        e.number = n;
        e.restored_on_retry = true;
        e.picture = {TileSheet::CountBalloon, Src[n][0], Src[n][1], 32, 48, 16};
        e.token = Token('b', static_cast<char>('1' + n));
        e.name = Text<64>("風船", T::BalloonSeconds[n], "秒");
        e.description = Text<192>("取ると", T::BalloonSeconds[n], "秒のあいだ風船で浮かぶ。トゲに触れると割れる。");
    } else if (v == T::BreakableBlock) {
        e.family = TileFamily::BreakableBlock;
        e.collision = TileCollision::VelocityBlock;
        e.restored_on_retry = true;
        e.picture = MapPartsPicture(32, 32);
        e.token = Token('%', '%');
        e.name = Text<64>("こわれるブロック");
        e.description = Text<192>("下からたたくとくだける。");
    } else if (v == T::Bouncer) {
        e.family = TileFamily::Bouncer;
        e.object = true;
        e.object_picture = HazardPicture;
        e.token = Token('@', '@');
        e.name = Text<64>("はねるトゲ玉");
        e.description = Text<192>("ななめに動き、ブロックではね返る。氷は通り抜ける。");
    } else if (v == T::BouncerWall) {
        e.family = TileFamily::BouncerWall;
        e.name = Text<64>("見えない壁（はねるトゲ玉用）");
        e.description = Text<192>("はねるトゲ玉だけをはね返す見えない壁。主人公は通り抜ける。");
    } else if (v == T::Ice) {
        e.family = TileFamily::Ice;
        e.collision = TileCollision::VelocityBlock;
        e.picture = MapPartsPicture(64, 32);
        e.token = Token('=', '=');
        e.name = Text<64>("氷ブロック");
        e.description = Text<192>("乗るとすべる。はねるトゲ玉は通り抜ける。");
    }
}

constexpr TileProperties Entry(int v) {
    namespace T = Tile;
    TileProperties e;
    e.token = Token(HexUpperDigits[v / 16], HexUpperDigits[v % 16]);
    e.name = Text<64>("未使用コード", v);
    e.description = Text<192>("ゲームでは何も起きない番号。");
    if (v < T::TrapSpikes.first) {
        DescribePlainTiles(e, v);
    } else if (v < T::Signs.first) {
        DescribeTrapsAndMarkers(e, v);
    } else {
        DescribeSignsAndBalloons(e, v);
    }
    e.solid_for_girl = e.collision == TileCollision::VelocityBlock || e.collision == TileCollision::OverlapBlock;
    // The bouncers' own rule: the girl's blocks without the ice, and the bouncer wall.
    e.solid_for_bouncers = (e.solid_for_girl && v != T::Ice) || v == T::BouncerWall;
    return e;
}

constexpr std::array<TileProperties, 256> BuildCatalogue() {
    std::array<TileProperties, 256> table{};
    for (int v = 0; v < 256; ++v) table[static_cast<std::size_t>(v)] = Entry(v);
    return table;
}

} // namespace tile_catalogue_detail

// One entry per code, 0..255.
inline constexpr std::array<TileProperties, 256> TileCatalogue = tile_catalogue_detail::BuildCatalogue();

constexpr const TileProperties& TileInfo(TileCode code) { return TileCatalogue[code]; }
