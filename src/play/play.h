// Play simulation: the girl, tile collision and effects, trap objects and contacts.
#pragma once

#include "core/game_state.h"

void StepPlayer();
void CollideTiles();
void UpdateTraps();

// Pieces of the trap pass, exposed for tests.
TileCode TrapTileAt(int column, int row);
bool TrapPassHalted();
void SpikeContact(int n);
void BalloonSpikeContact(int n);
void HazardContact(int n);

// The wall probes of one object: form 0 for a spike (x, y; sets Stuck),
// form 1 for a moving hazard (mover_x, mover_y; sets Stopped). Other forms do nothing.
enum ProbeForm : int { ProbeSpike = 0, ProbeHazard = 1 };
void ProbeWalls(int n, int form);
// The rebound of bouncer n from the exposed faces of the solid tiles around it.
void BounceOffTiles(int n);
// Pass 2 of the trap pass: every spike of the killing kind jabs and is probed.
void DeathStab();
// End of the trap pass: a death of this frame (1..4) becomes 5.
void CloseDeathTrigger();
