// Alt+Enter and F11 under a virtual X server with a window manager: the X
// window really goes full screen and back, and the game hears each switch.
#include <gtest/gtest.h>

#include <SDL.h>

#include "media/media.h"
#include "support/e2e.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Checks full-screen switching from outside the program, by asking the X tools how large the
// window is and whether it is full screen. The outer test starts this same executable again under
// xvfb-run and openbox, with this variable set; the inner test skips itself without it. Inside,
// pushed key events stand in for the keyboard, RunFrames gives the window manager time to answer,
// and the hook gathers its calls in HeardSwitches for one comparison at the end.
const char* const InsideVariable = "PORUNKA_FULLSCREEN_TEST_DISPLAY";

// Nothing empties this list, so it holds the switches of the whole process in order.
std::vector<int> HeardSwitches;
void HearSwitch(int full_screen) { HeardSwitches.push_back(full_screen); }

// The X server's own view of the window: "WIDTHxHEIGHT full" or "WIDTHxHEIGHT".
std::string XWindowState(const std::string& title) {
    // Both tools find the window by its title, so the caption has to be set before this is called.
    auto geometry = e2e::Run("/usr/bin/xwininfo", {"-name", title}, 30);
    auto state = e2e::Run("/usr/bin/xprop", {"-name", title, "_NET_WM_STATE"}, 30);
    // atoi skips the blanks after the label. A label that is not found gives -1, so a missing
    // window reads as "-1x-1" and fails the comparison.
    auto number_after = [&](const char* label) {
        size_t at = geometry.out.find(label);
        return at == std::string::npos ? -1 : std::atoi(geometry.out.c_str() + at + std::string(label).size());
    };
    std::string text = std::to_string(number_after("Width:")) + "x" + std::to_string(number_after("Height:"));
    if (state.out.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos) text += " full";
    return text;
}

void PressKey(SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event = {};
    event.type = SDL_KEYDOWN;
    event.key.windowID = Uint32(MainWindow());
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
}

// Runs frames until the window manager has answered.
void RunFrames(int count) {
    for (int k = 0; k < count; ++k) {
        ProcessMessages();
        ClearScreen();
        FlipScreen();
        SleepMilliseconds(10);
    }
}

// Runs inside the virtual display that the test below starts.
TEST(FullScreenSwitch, InsideTheVirtualDisplay) {
    if (!std::getenv(InsideVariable)) GTEST_SKIP() << "started by FullScreenSwitch.UnderAWindowManager";
    MediaConfig config;
    config.fullscreen_answer = 0;
    ConfigureMedia(config);
    SetWindowCaption("full screen switch");
    ASSERT_EQ(InitKit(), 0);
    SetFullScreenHook(HearSwitch);
    // The hook is already set here, yet the list expected at the end has no entry for this call.
    SetWindowedMode(1);
    RunFrames(30);
    const std::string id = "full screen switch";
    EXPECT_EQ(XWindowState(id), "640x480");

    struct Step {
        SDL_Keycode key;
        Uint16 modifiers;
        const char* state;
    };
    // The steps build on each other: a step starts in the state the one before it left. 1024x768
    // is the size of the virtual screen the outer test asks for.
    const Step steps[] = {
        {SDLK_F11, KMOD_NONE, "1024x768 full"},    {SDLK_F11, KMOD_NONE, "640x480"},
        {SDLK_RETURN, KMOD_LALT, "1024x768 full"}, {SDLK_RETURN, KMOD_RALT, "640x480"},
        {SDLK_RETURN, KMOD_NONE, "640x480"}, // Enter alone is a game key
    };
    for (const Step& step : steps) {
        PressKey(step.key, step.modifiers);
        RunFrames(40);
        EXPECT_EQ(XWindowState(id), step.state) << SDL_GetKeyName(step.key) << " " << step.modifiers;
    }
    // Five steps but four entries, because Enter alone must not reach the hook.
    EXPECT_EQ(HeardSwitches, (std::vector<int>{1, 0, 1, 0}));
    EndKit();
}

TEST(FullScreenSwitch, UnderAWindowManager) {
    const char* tools[] = {"/usr/bin/xvfb-run", "/usr/bin/openbox", "/usr/bin/xwininfo", "/usr/bin/xprop"};
    for (const char* tool : tools)
        if (!e2e::FileExists(tool)) GTEST_SKIP() << "needs " << tool;
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // Set before the run so that the child inherits it, and removed afterwards so that the inner
    // test still skips in this process.
    setenv(InsideVariable, "1", 1);
    // The argument after the shell script becomes its $0, so the path needs no quoting of its own,
    // and exec makes the exit code that of the tests.
    auto run =
        e2e::Run("/usr/bin/xvfb-run",
                 {"-a", "-s", "-screen 0 1024x768x24", "/bin/sh", "-c",
                  "openbox >/dev/null 2>&1 & sleep 1; exec \"$0\" --gtest_filter=FullScreenSwitch.Inside*", self},
                 120);
    unsetenv(InsideVariable);
    EXPECT_EQ(run.exit_code, 0) << run.out << run.err;
    // A skipped inner test would also exit with 0, so the count of passed tests is checked as
    // well.
    EXPECT_NE(run.out.find("[  PASSED  ] 1 test"), std::string::npos) << run.out;
}

} // namespace
