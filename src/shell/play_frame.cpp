#include "play/play.h"
#include "render/render.h"
#include "shell/shell.h"

void PlayFrame() {
    DrawStageBackground();
    DrawTileMap();
    StepPlayer();
    CollideTiles();
    UpdateTraps();
    DrawPlayOverlays();
}
