// Placeholder until the play simulation is written.
#include "play/play.h"
void StepPlayer() {}
void CollideTiles() {}
void UpdateTraps() {}
TileCode TrapTileAt(int, int) { return 0; }
bool TrapPassHalted() { return false; }
void SpikeContact(int) {}
void BalloonSpikeContact(int) {}
void HazardContact(int) {}
