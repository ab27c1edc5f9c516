// Placeholder until stage drawing and the overlays are written.
#include "render/render.h"
void DrawStageBackground() {}
void DrawTileMap() {}
void DrawPlayOverlays() {}
