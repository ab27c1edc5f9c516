#include <gtest/gtest.h>

#include "core/game_state.h"

// A snapshot taken mid-stage and restored later brings back the play record
// and the grid in play, whichever grid that is.
TEST(PlaySnapshot, RestoresPlayStateAndTheGridInPlay) {
    for (int custom : {0, 1}) {
        ResetAllGlobals();
        CustomSetActive = custom;
        StageCursor = 3;
        MapColumns = 60;
        MapRows = 45;
        PlayGrid()[45 * 2 + 5] = 4;
        Player.x = 100.5f;
        TrapTable.count = 2;
        PlaySnapshot snap;
        TakePlaySnapshot(snap);

        PlayGrid()[45 * 2 + 5] = 5;
        Player.x = 0;
        TrapTable.count = 0;
        RestorePlaySnapshot(snap);

        EXPECT_EQ(PlayGrid()[45 * 2 + 5], 4) << "custom " << custom;
        EXPECT_EQ(Player.x, 100.5f);
        EXPECT_EQ(TrapTable.count, 2);
    }
}
