// The listing is the only listing: resetting all globals reaches every record,
// and every record's field visitor names its fields once each.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/core.h"
#include "core/game_state.h"
#include "core/state_fields.h"
#include "media/media.h"

namespace {

// Does nothing with the sprite. It only gives PlayDrawing.observer a non-null value, so that the
// reset back to nullptr shows.
void NoSprite(const PlaySprite&) {}

template <typename Record>
std::vector<std::string> RepeatedNames() {
    // The visitor passes references to fields, so it needs a live object, though only the names
    // are read here.
    Record record{};
    std::set<std::string> seen;
    std::vector<std::string> repeated;
    VisitFields(record, [&](const char* name, auto&, TraceAt) {
        // insert().second is false when the name is already in the set, so a name visited three
        // times is listed twice.
        if (!seen.insert(name).second) repeated.push_back(name);
    });
    return repeated;
}

} // namespace

// Each value set before the reset differs from the one expected after it; otherwise a record the
// reset skipped would still pass. The chooser's pattern must return to "*.*", so a reset restores
// starting values and does not merely zero everything.
TEST(StateListing, ResettingAllGlobalsResetsEveryRecord) {
    PlayInput.driven = 1;
    PlayInput.right = 1;
    PlayDrawing.off = 1;
    PlayDrawing.observer = NoSprite;
    std::snprintf(FileChooser.remembered_path, sizeof FileChooser.remembered_path, "/sets/mine.pnksd");
    std::snprintf(FileChooser.custom_pattern, sizeof FileChooser.custom_pattern, "*.pnksd");
    Launch.stage = 4;
    Launch.trace_path = "trace.jsonl";
    // The number drawn is dropped; the call is there to touch the generator, whose seeded flag
    // must be 0 after the reset.
    RandomUpTo(9);

    ResetAllGlobals();

    EXPECT_EQ(PlayInput.driven, 0);
    EXPECT_EQ(PlayInput.right, 0);
    EXPECT_EQ(PlayDrawing.off, 0);
    EXPECT_EQ(PlayDrawing.observer, nullptr);
    EXPECT_STREQ(FileChooser.remembered_path, "");
    EXPECT_STREQ(FileChooser.custom_pattern, "*.*");
    EXPECT_EQ(Launch.stage, 0);
    EXPECT_EQ(Launch.trace_path, "");
    EXPECT_EQ(RandomGenerator.seeded, 0);
}

// The seed is configured once, before both resets, so the second run repeats the first only if
// ResetAllGlobals leaves the media configuration in force. The reset before the first run makes
// its start independent of numbers drawn by earlier tests.
TEST(StateListing, RandomNumbersStartOverAfterAReset) {
    MediaConfig config;
    config.headless = true;
    config.has_seed = true;
    config.seed = 11;
    ConfigureMedia(config);
    ResetAllGlobals();
    std::vector<int> first, again;
    for (int k = 0; k < 20; ++k) first.push_back(RandomUpTo(1000));
    ResetAllGlobals();
    for (int k = 0; k < 20; ++k) again.push_back(RandomUpTo(1000));
    EXPECT_EQ(first, again);
}

TEST(StateListing, EveryVisitorNamesEachFieldOnce) {
    EXPECT_TRUE(RepeatedNames<PlayerRecord>().empty());
    EXPECT_TRUE(RepeatedNames<TrapTableRecord>().empty());
    EXPECT_TRUE(RepeatedNames<CheckpointRecord>().empty());
    EXPECT_TRUE(RepeatedNames<DebrisSlot>().empty());
    EXPECT_TRUE(RepeatedNames<BloodParticle>().empty());
    EXPECT_TRUE(RepeatedNames<PlayState>().empty());
    EXPECT_TRUE(RepeatedNames<AssetCatalogueRecord>().empty());
    EXPECT_TRUE(RepeatedNames<ShellState>().empty());
    EXPECT_TRUE(RepeatedNames<SaveState>().empty());
    EXPECT_TRUE(RepeatedNames<TitleAnimationRecord>().empty());
    EXPECT_TRUE(RepeatedNames<FrontEndState>().empty());
}
