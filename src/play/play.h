// Play simulation: the girl, tile collision and effects, trap objects and contacts.
#pragma once

#include "shell/game_state.h"

void StepPlayer();
void CollideTiles();
void UpdateTraps();

// Pieces of the trap pass, exposed for tests.
TileCode TrapTileAt(int column, int row);
bool TrapPassHalted();
void SpikeContact(int n);
void BalloonSpikeContact(int n);
void HazardContact(int n);
