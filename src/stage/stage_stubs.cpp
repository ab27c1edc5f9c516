// Placeholder until the stage loaders are written.
#include "stage/stage.h"
void LoadBuiltInStage() {}
int CustomStageSetAccess(int) { return 0; }
int ReadCustomStageSetFile(const std::string&) { return -1; }
void PopulateTraps(const TileCode*, int, int) {}
