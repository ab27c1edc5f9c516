// The girl and her balloon against the trap objects, and the record of a trap kill.
#include "play/play_common.h"

using namespace play_detail;

namespace {

enum SpikeAction : int {
    Kill1,        // DeathTrigger 1 and KillerKind, while she lives
    Kill3,        // came down on an upward point
    Kill4,        // rose into a downward point
    PushRight,    // x = X + 32, vx = 0, while she lives
    PushLeft,     // x = X - 16, vx = 0, while she lives
    Bump,         // y = Y + 32, vy = 0.5, airborne = 1, while she lives
    Land,         // y = Y - 32, vy = 0, airborne = 0, while she lives
    Burst,        // the balloon bursts
    BalloonRight, // x = X + 39, vx = 0
    BalloonLeft,  // x = X - 24, vx = 0
    BalloonBump,  // y = Y + 80, vy = 0.5, airborne = 1
    BalloonRest,  // y = Y + 16, vy = 0, airborne = 0
};

struct SpikeZone {
    Span x, y;
    int action;
};

constexpr Span Top{-14, 30, Open};
constexpr Span Side{-26, 26, Open};

// The girl against a spike of direction 0..3 (left, right, up, down).
constexpr SpikeZone GirlZones[4][4] = {
    {{Top, {-32, -24, Open}, Kill1},
     {Top, {24, 32, Open}, Kill1},
     {{-16, 0, Closed}, Side, Kill1},
     {{0, 32, Closed}, Side, PushRight}},
    {{Top, {-32, -24, Open}, Kill1},
     {Top, {24, 32, Open}, Kill1},
     {{-16, 0, Open}, Side, PushLeft},
     {{16, 32, Open}, Side, Kill1}},
    {{Top, {-28, -12, Closed}, Kill3},
     {Top, {16, 32, Closed}, Bump},
     {{-16, -12, Open}, Side, Kill1},
     {{28, 32, Open}, Side, Kill1}},
    {{Top, {-32, -16, Closed}, Land},
     {Top, {12, 32, Closed}, Kill4},
     {{-16, -12, Open}, Side, Kill1},
     {{28, 32, Open}, Side, Kill1}},
};

constexpr Span BTop{-30, 30, Open};

// Her balloon (bx, by) against a spike.
constexpr SpikeZone BalloonZones[4][4] = {
    {{BTop, {-32, -24, Open}, Burst},
     {BTop, {24, 32, Open}, Burst},
     {{-32, -16, Closed}, Side, Burst},
     {{16, 32, Closed}, Side, BalloonRight}},
    {{BTop, {-32, -24, Open}, Burst},
     {BTop, {24, 32, Open}, Burst},
     {{-32, -16, Open}, Side, BalloonLeft},
     {{16, 32, Open}, Side, Burst}},
    {{BTop, {-28, -12, Closed}, Burst},
     {BTop, {12, 26, Closed}, BalloonBump},
     {{-16, -12, Open}, Side, Burst},
     {{28, 32, Open}, Side, Burst}},
    {{BTop, {-32, -16, Closed}, BalloonRest},
     {BTop, {12, 26, Closed}, Burst},
     {{-16, -12, Open}, Side, Burst},
     {{28, 32, Open}, Side, Burst}},
};

void BurstBalloon() {
    Player.mode = PlayerMode::BalloonBurst;
    Player.balloon_timer = 0;
}

void Apply(int n, int action, float X, float Y) {
    PlayerRecord& p = Player;
    const bool alive = DeathTrigger == 0;
    switch (action) {
    case Kill1:
    case Kill3:
    case Kill4:
        if (alive) {
            DeathTrigger = action == Kill1 ? 1 : (action == Kill3 ? 3 : 4);
            KillerKind = TrapTable.kind[n];
        }
        break;
    case PushRight:
        if (alive) {
            p.x = X + 32;
            p.vx = 0;
        }
        break;
    case PushLeft:
        if (alive) {
            p.x = X - 16;
            p.vx = 0;
        }
        break;
    case Bump:
        if (alive) {
            p.y = Y + 32;
            p.vy = 0.5f;
            p.airborne = 1;
        }
        break;
    case Land:
        if (alive) {
            p.y = Y - 32;
            p.vy = 0;
            p.airborne = 0;
        }
        break;
    case Burst:
        BurstBalloon();
        break;
    case BalloonRight:
        p.x = X + 39;
        p.vx = 0;
        break;
    case BalloonLeft:
        p.x = X - 24;
        p.vx = 0;
        break;
    case BalloonBump:
        p.y = Y + 80;
        p.vy = 0.5f;
        p.airborne = 1;
        break;
    case BalloonRest:
        p.y = Y + 16;
        p.vy = 0;
        p.airborne = 0;
        break;
    }
}

bool ValidObject(int n) { return n >= 0 && n < TrapCapacity; }

} // namespace

void SpikeContact(int n) {
    if (!ValidObject(n)) return;
    const int d = TrapTable.direction[n];
    if (d < 0 || d > 3) return;
    const float X = TrapTable.x[n], Y = TrapTable.y[n];
    for (const SpikeZone& z : GirlZones[d]) {
        if (InSpan(Player.x, X, z.x) && InSpan(Player.y, Y, z.y)) Apply(n, z.action, X, Y);
    }
}

void BalloonSpikeContact(int n) {
    if (!ValidObject(n) || Player.mode != PlayerMode::Balloon) return;
    const int d = TrapTable.direction[n];
    if (d < 0 || d > 3) return;
    const float X = TrapTable.x[n], Y = TrapTable.y[n];
    const float bx = Player.balloon_x, by = Player.balloon_y;
    for (const SpikeZone& z : BalloonZones[d]) {
        if (InSpan(bx, X, z.x) && InSpan(by, Y, z.y)) Apply(n, z.action, X, Y);
    }
}

// A moving hazard or a bouncer kills on any touch; a moving hazard also bursts the balloon.
void HazardContact(int n) {
    if (!ValidObject(n)) return;
    const bool bouncer = TrapTable.kind[n] == 73;
    const float X = bouncer ? TrapTable.x[n] : static_cast<float>(TrapTable.mover_x[n]);
    const float Y = bouncer ? TrapTable.y[n] : static_cast<float>(TrapTable.mover_y[n]);
    if (Between(Player.x, X, -14, 30) && Between(Player.y, Y, -28, 28)) DeathTrigger = 5;
    if (!bouncer && Player.mode == PlayerMode::Balloon && Between(Player.balloon_x, X, -30, 30) &&
        Between(Player.balloon_y, Y, -28, 28))
        BurstBalloon();
}

void DeathStab() {
    const int count = TrapTable.count < 0 ? 0 : (TrapTable.count > TrapCapacity ? TrapCapacity : TrapTable.count);
    for (int n = 0; n < count; ++n) {
        if (TrapTable.kind[n] != KillerKind) continue;
        if (DeathTrigger == 3) TrapTable.y[n] -= 10;
        if (DeathTrigger == 4) TrapTable.y[n] += 10;
        ProbeWalls(n, ProbeSpike);
    }
}

void CloseDeathTrigger() {
    if (DeathTrigger >= 1 && DeathTrigger <= 4) DeathTrigger = 5;
}
