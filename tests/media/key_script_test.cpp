// Key scripts (--input / --record) and the one key table behind them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "media/media.h"

#include <set>

namespace {

// Runs the key script parser and the key lookups over tables of cases. A well-formed text must
// give exactly the expected frames and key lists; a malformed one must give no lines and a message
// that opens with file and line. Pad buttons pass through the same parser but arrive in a list of
// their own. The last test holds key names, scan codes and SDL scancodes against one another in
// both directions.
struct GoodScript {
    const char* name;
    const char* text;
    std::vector<KeyScriptLine> expected;
};

TEST(KeyScript, ParsesWellFormedScripts) {
    // Keys are compared in the order they are written, so "5 Right+Z+Enter" must give Right, Z,
    // Enter. A dash still yields a line, with an empty key list, because that is how a script lets
    // go of all keys.
    const GoodScript cases[] = {
        {"empty file", "", {}},
        {"only comments and blanks", "# nothing\n\n   \t\n#0 Z\n", {}},
        {"none held", "0 -\n", {{0, {}}}},
        {"one key per line", "0 Z\n12 Left\n", {{0, {KeyZ}}, {12, {KeyLeft}}}},
        {"keys joined with +", "5 Right+Z+Enter\n", {{5, {KeyRight, KeyZ, KeyEnter}}}},
        {"trailing comment, tabs, CRLF", "3\tX # back\r\n4 - \r\n", {{3, {KeyX}}, {4, {}}}},
        {"every key name",
         "0 Escape+Enter+Z+X+R+S+D+Tab+Left+Right+Up+Down\n",
         {{0, {KeyEscape, KeyEnter, KeyZ, KeyX, KeyR, KeyS, KeyD, KeyTab, KeyLeft, KeyRight, KeyUp, KeyDown}}}},
        {"no final newline, big frame", "0 -\n100000 Escape", {{0, {}}, {100000, {KeyEscape}}}},
    };
    for (const GoodScript& c : cases) {
        std::vector<KeyScriptLine> out;
        // Starts with text in it, so the check below shows that a successful parse empties the
        // message.
        std::string error = "left over";
        ASSERT_TRUE(ParseKeyScript(c.text, "keys.txt", out, error)) << c.name << ": " << error;
        EXPECT_EQ(error, "") << c.name;
        // Stops here on a different size, since the loop below indexes the expected lines by the
        // size of the parsed ones.
        ASSERT_EQ(out.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].frame, c.expected[i].frame) << c.name << " line " << i;
            EXPECT_EQ(out[i].keys, c.expected[i].keys) << c.name << " line " << i;
        }
    }
}

struct BadScript {
    const char* name;
    const char* text;
    const char* where;   // "file:line" expected at the start of the message
    const char* mention; // a word the message must contain
};

TEST(KeyScript, RejectsMalformedLinesNamingFileAndLine) {
    const BadScript cases[] = {
        {"unknown key", "0 Z\n# c\n5 Space\n", "run.keys:3:", "Space"},
        {"lower-case name", "0 enter\n", "run.keys:1:", "enter"},
        {"missing keys", "0 Z\n7\n", "run.keys:2:", "FRAME KEYS"},
        {"negative frame", "-1 Z\n", "run.keys:1:", "-1"},
        {"frame not a number", "1O Z\n", "run.keys:1:", "1O"},
        {"frames going back", "10 Z\n4 X\n", "run.keys:2:", "4"},
        {"same frame twice", "10 Z\n10 X\n", "run.keys:2:", "10"},
        {"space inside keys", "0 Z + X\n", "run.keys:1:", "+"},
        {"empty name between +", "0 Z++X\n", "run.keys:1:", "empty"},
        {"trailing +", "0 Z+\n", "run.keys:1:", "empty"},
        {"key listed twice", "0 Z+Z\n", "run.keys:1:", "twice"},
        {"extra word", "0 Z Left\n", "run.keys:1:", "Left"},
        {"dash mixed with keys", "0 -+Z\n", "run.keys:1:", "-"},
    };
    for (const BadScript& c : cases) {
        // Starts with one line in it, so finding it empty afterwards proves that the parser
        // cleared it.
        std::vector<KeyScriptLine> out = {{1, {KeyZ}}};
        std::string error;
        EXPECT_FALSE(ParseKeyScript(c.text, "run.keys", out, error)) << c.name;
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(out.empty()) << c.name << ": no half-read script is handed on";
    }
}

TEST(KeyScript, AFileThatCannotBeReadIsAnError) {
    std::vector<KeyScriptLine> out;
    std::string error;
    EXPECT_FALSE(LoadKeyScriptFile("/nonexistent/keys.txt", out, error));
    EXPECT_NE(error.find("/nonexistent/keys.txt"), std::string::npos) << error;
}

// Pad buttons are held apart from keys, by SDL's button names.
TEST(KeyScript, ReadsPadButtonNamesBesideKeys) {
    std::vector<KeyScriptLine> out;
    std::string error;
    ASSERT_TRUE(ParseKeyScript("0 PadA+PadB+PadX+PadY+PadStart+PadBack+PadUp+PadDown+PadLeft+PadRight\n"
                               "5 Z+PadRight\n",
                               "pad.keys", out, error))
        << error;
    ASSERT_EQ(out.size(), 2u);
    // A line of pad buttons alone still counts as a line, with no keys in it.
    EXPECT_TRUE(out[0].keys.empty());
    EXPECT_EQ(out[0].pad_buttons,
              (std::vector<int>{PadA, PadB, PadX, PadY, PadStart, PadBack, PadUp, PadDown, PadLeft, PadRight}));
    // One joined word, "Z+PadRight", is split over both lists.
    EXPECT_EQ(out[1].keys, std::vector<int>{KeyZ});
    EXPECT_EQ(out[1].pad_buttons, std::vector<int>{PadRight});

    // "PadA" does not occur in the script "0 PadZ", so the message itself has to bring it up. The
    // double PadA must be noticed even with a key between the two.
    const BadScript cases[] = {
        {"unknown pad button", "0 PadZ\n", "p.keys:1:", "PadA"},
        {"lower-case pad name", "0 pada\n", "p.keys:1:", "pada"},
        {"pad button twice", "0 PadA+Z+PadA\n", "p.keys:1:", "twice"},
    };
    for (const BadScript& c : cases) {
        EXPECT_FALSE(ParseKeyScript(c.text, "p.keys", out, error)) << c.name;
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.name << ": " << error;
        EXPECT_NE(error.find(c.mention), std::string::npos) << c.name << ": " << error;
    }
}

// Every key the game reads: scan code <-> name <-> SDL key, all through one table.
TEST(KeyTable, NamesScanCodesAndSdlKeysAgree) {
    struct Row {
        int code;
        const char* name;
        SDL_Scancode sdl;
    };
    const Row rows[] = {
        {1, "Escape", SDL_SCANCODE_ESCAPE}, {15, "Tab", SDL_SCANCODE_TAB},      {19, "R", SDL_SCANCODE_R},
        {28, "Enter", SDL_SCANCODE_RETURN}, {31, "S", SDL_SCANCODE_S},          {32, "D", SDL_SCANCODE_D},
        {44, "Z", SDL_SCANCODE_Z},          {45, "X", SDL_SCANCODE_X},          {200, "Up", SDL_SCANCODE_UP},
        {203, "Left", SDL_SCANCODE_LEFT},   {205, "Right", SDL_SCANCODE_RIGHT}, {208, "Down", SDL_SCANCODE_DOWN},
    };
    std::set<int> sdl_keys;
    for (const Row& r : rows) {
        // No row has the code -1, so a lookup that reports success without writing its result is
        // caught.
        int code = -1;
        ASSERT_TRUE(KeyNameToScanCode(r.name, code)) << r.name;
        EXPECT_EQ(code, r.code) << r.name;
        // Must hold before the string comparison, which would otherwise fail with a less telling
        // message.
        ASSERT_NE(ScanCodeToKeyName(r.code), nullptr) << r.code;
        EXPECT_STREQ(ScanCodeToKeyName(r.code), r.name);
        EXPECT_EQ(ScanCodeToSdlScancode(r.code), int(r.sdl)) << r.name;
        // Equal values collapse in a set, so twelve rows must leave twelve entries.
        sdl_keys.insert(ScanCodeToSdlScancode(r.code));
    }
    EXPECT_EQ(sdl_keys.size(), std::size(rows)) << "two game keys share one SDL key";

    int code = 0;
    // A key outside the table has its own answer in each direction: false for the name, null for
    // the name of code 57, and 0, SDL's unknown scancode, for its SDL key.
    EXPECT_FALSE(KeyNameToScanCode("Space", code));
    EXPECT_EQ(ScanCodeToKeyName(57), nullptr);
    EXPECT_EQ(ScanCodeToSdlScancode(57), 0);
    // Codes below and far above the table's range must read as not held.
    EXPECT_EQ(IsKeyDown(-1), 0);
    EXPECT_EQ(IsKeyDown(100000), 0);
}

} // namespace
