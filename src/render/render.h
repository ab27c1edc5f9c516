// Play presentation: the background, the tile grid and the play overlays.
#pragma once

void DrawStageBackground();
void DrawTileMap();
void DrawPlayOverlays();
