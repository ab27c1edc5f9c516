// F12 through the real game, headless with a temporary home folder: each
// press saves the frame being presented, in the player's pictures folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "support/e2e.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> PicturesIn(const std::string& folder) {
    std::set<std::string> pictures;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("porunka-", 0) == 0 && entry.path().extension() == ".png")
            pictures.insert(e2e::ReadFile(entry.path().string()));
    }
    return pictures;
}

struct PicturesCase {
    const char* what;
    const char* pictures_variable; // relative to the home folder; nullptr: not set
    const char* user_dirs;         // the desktop's user-dirs file; nullptr: none
    bool home_has_pictures;
    const char* expected; // relative to the home folder; "" for the game's save folder
};

TEST(Screenshots, F12SavesTheFrameInThePlayersPicturesFolderInEveryScene) {
    const PicturesCase cases[] = {
        {"XDG_PICTURES_DIR, made when missing", "shots/game", nullptr, true, "shots/game"},
        {"the desktop's user-dirs file", nullptr, "# written by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         true, "Bilder"},
        {"~/Pictures when there is one", nullptr, nullptr, true, "Pictures"},
        {"else beside save.dat", nullptr, nullptr, false, ""},
    };
    for (const PicturesCase& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::GameDir dir;
        const std::string home = dir.file("home");
        fs::create_directories(home + "/.config");
        if (c.home_has_pictures) fs::create_directories(home + "/Pictures");
        if (c.user_dirs) e2e::WriteFile(home + "/.config/user-dirs.dirs", c.user_dirs);
        const std::string pictures_variable = c.pictures_variable ? home + "/" + c.pictures_variable : "";
        e2e::ScopedEnv home_variable("HOME", home.c_str());
        e2e::ScopedEnv config_variable("XDG_CONFIG_HOME", nullptr);
        e2e::ScopedEnv pictures("XDG_PICTURES_DIR", c.pictures_variable ? pictures_variable.c_str() : nullptr);
        // F12 in a stage's opening fade and again in play (held for two frames: one picture).
        e2e::WriteFile(dir.file("f12.keys"), "0 -\n10 F12\n11 -\n150 F12\n152 -\n");
        const auto run = e2e::RunGame({"--headless", "--base-dir", dir.path(), "--stage", "1", "--frames", "160",
                                       "--input", dir.file("f12.keys"), "--screenshot", "10:" + dir.file("fade.png"),
                                       "--screenshot", "150:" + dir.file("play.png")});
        ASSERT_EQ(run.exit_code, 0) << run.err;
        const std::string folder = *c.expected ? home + "/" + c.expected : dir.path();
        const std::set<std::string> expected = {e2e::ReadFile(dir.file("fade.png")),
                                                e2e::ReadFile(dir.file("play.png"))};
        ASSERT_EQ(expected.size(), 2u) << "the two frames differ";
        EXPECT_EQ(PicturesIn(folder), expected) << run.err;
    }
}

} // namespace
