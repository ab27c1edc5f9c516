// Play simulation: the girl, tile collision and effects, trap objects and contacts.
#pragma once

#include "core/game_state.h"

void StepPlayer();
void CollideTiles();
void UpdateTraps();

// The rules that follow the trap pass in a play frame (see PlayFrame).
void MoveDebris();         // the pieces of broken blocks fly
void AgeDebris();          // and vanish after 120 frames
void StartDeath();         // a death of this frame: the game over begins
void ThrowBlood();         // the spray leaves the girl
void MoveBlood();          // and runs down the blocks
void RunGameOverKeys();    // R retries from the checkpoint, S leaves
void StartClear();         // a clear: the next stage opens, the save file is written
void RunClearScreenKeys(); // Z goes on, S leaves
void RunPauseKey();        // Tab pauses and resumes
void RunPauseMenuKeys();   // while paused: S leaves, D gives up
// The select screen play goes back to: custom or built-in.
int LeavePlayScene();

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
