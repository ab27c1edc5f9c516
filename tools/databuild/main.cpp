// databuild: makes the game's pictures, sounds, music and manual from the
// text sources under data/ (art, music, manual).
//
//   databuild --out <folder holding the program> --data <repository>/data
//             [--icons <folder> --icon-name <name>]
//
// Writes Data/テクスチャ/*.png, Data/アイコン.png, Data/効果音/*, Data/音楽/*,
// ポルンカ!!説明書.html and its pictures in 説明書画像/; with --icons also the
// desktop's icons, <folder>/hicolor/NxN/apps/<name>.png, from the window icon.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "art.h"
#include "media/asset_files.h"
#include "sound.h"

namespace fs = std::filesystem;

namespace {

struct BuildPaths {
    fs::path out, data, icons;
    std::string icon_name;
};

// The sizes of the desktop's icon theme; the icon's pixel art is 16 pixels
// wide, so every one of these shows it in whole pixels.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// The score of each piece of music, in the order of MusicFiles.
const char* const kMusicScores[MusicFileCount] = {"title.mml", "play.mml", "credits.mml"};

// Peaks: music a little below full scale (the game plays it at 160 of 255),
// effects lower so that they sit on top of it without shouting.
constexpr float kMusicPeak = 0.84f;
constexpr float kEffectPeak = 0.72f;
constexpr int kMusicKbps = 112;
constexpr int kEffectKbps = 128;

bool MakeFolder(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec) std::fprintf(stderr, "databuild: cannot make %s: %s\n", p.string().c_str(), ec.message().c_str());
    return !ec;
}

bool WritePictures(const BuildPaths& paths, const PictureSet& set) {
    const fs::path textures = paths.out / AssetDataFolder / PictureFolder;
    const fs::path manual = paths.out / "説明書画像";
    if (!MakeFolder(textures) || !MakeFolder(manual)) return false;
    bool ok = true;
    for (const auto& [name, canvas] : set.textures) ok = SavePng(canvas, (textures / name).string()) && ok;
    ok = SavePng(set.icon, (paths.out / AssetDataFolder / IconFile).string()) && ok;
    for (const auto& [name, canvas] : set.manual) ok = SavePng(canvas, (manual / name).string()) && ok;
    return ok;
}

bool WriteDesktopIcons(const BuildPaths& paths, const Canvas& icon) {
    bool ok = true;
    for (int size : kIconSizes) {
        const std::string folder_name = std::to_string(size) + "x" + std::to_string(size);
        const fs::path folder = paths.icons / "hicolor" / folder_name / "apps";
        if (!MakeFolder(folder)) return false;
        ok = SavePng(ScaleNearestTo(icon, size, size), (folder / (paths.icon_name + ".png")).string()) && ok;
    }
    return ok;
}

bool WriteSounds(const BuildPaths& paths) {
    const fs::path effects = paths.out / AssetDataFolder / EffectFolder;
    const fs::path music = paths.out / AssetDataFolder / MusicFolder;
    if (!MakeFolder(effects) || !MakeFolder(music)) return false;
    bool ok = true;
    for (const char* name : EffectFiles) {
        Pcm pcm = MakeEffect(name);
        Normalise(pcm, kEffectPeak);
        const std::string file = (effects / name).string();
        const bool wav = std::strstr(name, ".wav") != nullptr;
        if (!(wav ? WriteWav(file, pcm) : WriteMp3(file, pcm, kEffectKbps))) {
            std::fprintf(stderr, "databuild: cannot write %s\n", file.c_str());
            ok = false;
        }
    }
    for (int k = 0; k < MusicFileCount; ++k) {
        Pcm pcm;
        std::string error;
        if (!RenderScore((paths.data / "music" / kMusicScores[k]).string(), pcm, error)) {
            std::fprintf(stderr, "databuild: %s: %s\n", kMusicScores[k], error.c_str());
            ok = false;
            continue;
        }
        Normalise(pcm, kMusicPeak);
        const std::string file = (music / MusicFiles[k]).string();
        if (!WriteMp3(file, pcm, kMusicKbps)) {
            std::fprintf(stderr, "databuild: cannot write %s\n", file.c_str());
            ok = false;
        }
    }
    return ok;
}

// Copies the manual and checks that every picture it shows was made.
bool WriteManual(const BuildPaths& paths, const PictureSet& set) {
    std::ifstream in(paths.data / "manual" / "manual.html", std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "databuild: cannot read the manual source\n");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string html = text.str();
    bool ok = true;
    const std::regex image(R"re(src="説明書画像/([^"]+)")re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), image); it != std::sregex_iterator(); ++it) {
        const std::string name = (*it)[1];
        // The stage editor draws its own pictures (data/editor/manual_pictures.txt).
        if (name.rfind("editor_", 0) == 0) continue;
        if (!set.manual.count(name)) {
            std::fprintf(stderr, "databuild: the manual shows 説明書画像/%s, which is not made\n", name.c_str());
            ok = false;
        }
    }
    std::ofstream out(paths.out / ManualDocument, std::ios::binary);
    out << html;
    return ok && static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    BuildPaths paths;
    for (int k = 1; k + 1 < argc; k += 2) {
        if (std::strcmp(argv[k], "--out") == 0)
            paths.out = argv[k + 1];
        else if (std::strcmp(argv[k], "--data") == 0)
            paths.data = argv[k + 1];
        else if (std::strcmp(argv[k], "--icons") == 0)
            paths.icons = argv[k + 1];
        else if (std::strcmp(argv[k], "--icon-name") == 0)
            paths.icon_name = argv[k + 1];
    }
    if (paths.out.empty() || paths.data.empty() || paths.icons.empty() != paths.icon_name.empty()) {
        std::fprintf(stderr, "usage: databuild --out <folder> --data <repository>/data"
                             " [--icons <folder> --icon-name <name>]\n");
        return 2;
    }
    if (!LoadPalette((paths.data / "art" / "palette.txt").string()) ||
        !LoadSprites((paths.data / "art" / "sprites").string()) || !InitLettering())
        return 1;
    PictureSet pictures;
    bool ok = BuildPictures(pictures);
    ok = WritePictures(paths, pictures) && ok;
    if (!paths.icons.empty()) ok = WriteDesktopIcons(paths, pictures.icon) && ok;
    EndLettering();
    ok = WriteManual(paths, pictures) && ok;
    ok = WriteSounds(paths) && ok;
    return ok ? 0 : 1;
}
