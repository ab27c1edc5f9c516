// F12: the frame being presented saved as a PNG in the player's pictures
// folder, named by the date and time.
#include "media/media_internal.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Going through u8string makes the path read as UTF-8 whatever the system's own narrow encoding
// is.
fs::path Utf8Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

std::string Utf8String(const fs::path& path) {
    const std::u8string text = path.generic_u8string();
    return std::string(text.begin(), text.end());
}

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_PICTURES_DIR from the user-dirs file the desktop keeps:
// a line such as XDG_PICTURES_DIR="$HOME/Pictures".
std::string PicturesFromUserDirs(const std::string& home) {
    // The configuration folder falls back to .config in the home folder; with neither known there
    // is no file to look in.
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty()) config = home + "/.config";
    if (config.empty()) return "";
    std::ifstream file(Utf8Path(config + "/user-dirs.dirs"));
    const std::string key = "XDG_PICTURES_DIR=";
    std::string line;
    while (std::getline(file, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string value = line.substr(key.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // With home "/home/user", "$HOME/Pictures" becomes "/home/user/Pictures". A plain "$HOME/"
        // ends up equal to home once its slash is trimmed, and is passed over.
        if (value.compare(0, 5, "$HOME") == 0) value = home + value.substr(5);
        while (value.size() > 1 && value.back() == '/') value.pop_back();
        // A folder equal to the home folder means the desktop has none for pictures.
        if (!value.empty() && value[0] == '/' && value != home) return value;
    }
    return "";
}

// A failed creation is not looked at by itself: whether the folder exists afterwards decides.
bool UsableFolder(const std::string& folder, bool make_it) {
    if (folder.empty()) return false;
    std::error_code ec;
    if (make_it) fs::create_directories(Utf8Path(folder), ec);
    return fs::is_directory(Utf8Path(folder), ec);
}

// "porunka-2026-12-16-08-45-00.png", with "-2", "-3"... when that second has one already.
std::string NewPictureName(const std::string& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
    std::string name = std::string("porunka-") + stamp;
    std::error_code ec;
    // The plain name is tried first, then "-2", "-3" and so on until one is free, so an earlier
    // picture is not overwritten.
    for (int copy = 2; fs::exists(Utf8Path(folder + name + ".png"), ec); ++copy)
        name = std::string("porunka-") + stamp + "-" + std::to_string(copy);
    return folder + name + ".png";
}

} // namespace

// Takes the first usable folder of four: the environment variable, the user-dirs file, Pictures in
// the home folder, and the save folder. The result ends in a slash, which NewPictureName relies on
// when it appends the file name.
std::string PicturesDirectory() {
    const std::string home = Environment("HOME");
    std::string folder = Environment("XDG_PICTURES_DIR");
    if (!UsableFolder(folder, true)) folder = PicturesFromUserDirs(home);
    if (!UsableFolder(folder, true)) folder = home.empty() ? "" : home + "/Pictures";
    // The guessed Pictures folder is used only if it already exists; the two the player or desktop
    // named are created when missing.
    if (!UsableFolder(folder, false)) folder = SaveDirectory();
    if (folder.back() != '/') folder += '/';
    return Utf8String(Utf8Path(folder));
}

void SetScreenshotHook(ScreenshotHook hook) { Media.screenshot_hook = hook; }

void SavePlayerScreenshot() {
    // Cleared before saving, so one request makes one attempt even if it fails.
    Media.player_screenshot_wanted = false;
    const std::string path = NewPictureName(PicturesDirectory());
    if (!SaveScreenshot(path)) return;
    std::fprintf(stderr, "porunka: screenshot saved as %s\n", path.c_str());
    // Runs only after a successful save, and may be unset.
    if (Media.screenshot_hook) Media.screenshot_hook();
}
