// The special tiles: goal, question blocks, keys and locks, trap triggers,
// signs, balloon blocks and items, breakable blocks.
#include "core/core.h"
#include "play/play_common.h"

using namespace play_detail;

void play_detail::GoalEffect(const GridView&, int c, int r) {
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (Between(Player.x, L, 0, 16) && Between(Player.y, T, -28, 28) && ClearState == ClearPlaying)
        ClearState = ClearGoalTouched;
}

// Struck from below: the checkpoint moves to the block's respawn spot.
void play_detail::QuestionBlockHit(const GridView& g, int c, int r, int code) {
    const int n = Tile::QuestionBlockNumber(code);
    PlaySoundEffect(SoundCue::QuestionBlock);
    Checkpoint.origin_x = ScreenOrigin.x;
    Checkpoint.origin_y = ScreenOrigin.y;
    for (int k = 0; k < 3; ++k) Checkpoint.keys[k] = Player.keys[k];
    Checkpoint.x = RespawnSpots[n].x + 8;
    Checkpoint.y = RespawnSpots[n].y;
    Player.y = static_cast<float>(32 * r + 32);
    Player.vy = 0.5f;
    Player.airborne = 1;
    g.at(c, r) = Tile::UsedQuestionBlock(n);
}

// Struck from below: the block shatters into four pieces from the girl's x.
void play_detail::BreakBlockHit(const GridView& g, int c, int r) {
    PlaySoundEffect(SoundCue::BlockBreak);
    g.at(c, r) = Tile::Empty;
    Player.y = static_cast<float>(32 * r + 32);
    Player.vy = 0.5f;
    Player.airborne = 1;
    for (DebrisSlot& slot : DebrisTable) {
        if (slot.active) continue;
        const float X = Player.x, Y = static_cast<float>(32 * r + 32);
        slot.pieces[0] = {X - 8, Y - 8, -2.0f, -6.5f};
        slot.pieces[1] = {X - 8, Y + 8, -2.0f, -4.5f};
        slot.pieces[2] = {X + 8, Y - 8, 2.0f, -6.5f};
        slot.pieces[3] = {X + 8, Y + 8, 2.0f, -4.5f};
        slot.life = 0;
        slot.active = 1;
        break;
    }
}

// At most one lock opens per pass; it takes the key of its own number.
void play_detail::LockEffect(const GridView& g, int c, int r, int code) {
    const int k = Tile::Locks.IndexOf(code);
    if (LockFlag == 0 && Player.keys[k] >= 1) {
        LockFlag = 1;
        Player.keys[k] = 0;
        g.at(c, r) = Tile::Empty;
    }
}

void play_detail::KeyPickup(const GridView& g, int c, int r, int code) {
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (Between(Player.x, L, -10, 26) && Between(Player.y, T, -28, 28)) {
        PlaySoundEffect(SoundCue::ItemGet);
        Player.keys[Tile::Keys.IndexOf(code)] = 1;
        g.at(c, r) = Tile::Empty;
    }
}

void play_detail::TrapTrigger(int c, int r, int code) {
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (!Between(Player.x, L, -14, 30) || !Between(Player.y, T, -30, 30)) return;
    const int kind = Tile::TriggerKind(code);
    const int count = TrapTable.count < TrapCapacity ? TrapTable.count : TrapCapacity;
    for (int n = 0; n < count; ++n) {
        if (TrapTable.kind[n] == kind && TrapTable.state[n] == TrapState::Armed) TrapTable.state[n] = TrapState::Flying;
    }
}

void play_detail::SignEffect(int c, int r, int code) {
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (Between(Player.x, L, 0, 16) && Between(Player.y, T, -28, 28)) SignNumber = Tile::SignNumberOf(code);
}

// Struck (from below or sideways at head height): the balloon item comes out
// into the cell above. A block in the top row has no cell above and releases nothing.
void play_detail::BalloonBlockHit(const GridView& g, int c, int r, int code) {
    PlaySoundEffect(SoundCue::QuestionBlock);
    Player.vy = 0.5f;
    Player.airborne = 1;
    Player.y = static_cast<float>(32 * r + 32);
    if (r >= 1) g.at(c, r - 1) = Tile::BalloonItemOf(code);
    g.at(c, r) = Tile::Block;
}

// Frames of balloon of the four items: 6, 12, 24 and 36 seconds, less one frame.
constexpr int BalloonItemFrames[4] = {359, 719, 1439, 2159};

void play_detail::BalloonPickup(const GridView& g, int c, int r, int code) {
    const float L = static_cast<float>(32 * c), T = static_cast<float>(32 * r);
    if (!Between(Player.x, L, -12, 28) || !Between(Player.y, T, -28, 28)) return;
    PlaySoundEffect(SoundCue::BalloonGet);
    Player.balloon_timer = BalloonItemFrames[Tile::BalloonItems.IndexOf(code)];
    Player.mode = PlayerMode::Balloon;
    g.at(c, r) = Tile::Empty;
    Player.balloon_x = Player.x - 8;
    Player.balloon_y = Player.y - 48;
}
