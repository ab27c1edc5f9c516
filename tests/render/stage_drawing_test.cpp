/*
 * Compares VisibleCellsOf with a table of grids and scroll origins, checking that the cell window
 * it returns is cut off where the grid ends.
 */
#include <gtest/gtest.h>

#include "render/render.h"

// Which cells the tile pass visits: one room plus the partly scrolled column
// and row, cut to the grid.
TEST(VisibleCells, WindowFollowsTheOriginAndStopsAtTheGrid) {
    struct Case {
        const char* name;
        int columns, rows, ox, oy;
        int first_column, end_column, first_row, end_row;
    };
    // End values are exclusive. An origin of -640 starts at column 20, so a cell spans 32 pixels.
    // The last room would run 40..61 by 30..46 and is cut to 60 and 45.
    const Case cases[] = {
        {"first room", 60, 45, 0, 0, 0, 21, 0, 16},
        {"second room: 20..40, not 19", 60, 45, -640, 0, 20, 41, 0, 16},
        {"scrolling right by 8", 60, 45, -648, 0, 20, 41, 0, 16},
        {"scrolling down by 8", 60, 45, 0, -8, 0, 21, 0, 16},
        {"last room of a full custom grid", 60, 45, -1280, -960, 40, 60, 30, 45},
        {"grid narrower than the screen", 12, 15, 0, 0, 0, 12, 0, 15},
        {"origin beyond a small grid", 10, 15, -640, 0, 20, 10, 0, 15},
    };
    for (const Case& c : cases) {
        const VisibleCells v = VisibleCellsOf(c.columns, c.rows, c.ox, c.oy);
        EXPECT_EQ(v.first_column, c.first_column) << c.name;
        EXPECT_EQ(v.end_column, c.end_column) << c.name;
        EXPECT_EQ(v.first_row, c.first_row) << c.name;
        EXPECT_EQ(v.end_row, c.end_row) << c.name;
    }
}
