/*
 * Turns a text palette and a folder of text grids into painted canvases. The palette has to be
 * loaded first, because the grid loader refuses letters that it lacks and the painter takes its
 * colours from it. Each grid is kept as text beside its canvas, so a sprite can be painted again
 * later with some letters swapped.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "art.h"

namespace fs = std::filesystem;

PaletteRecord Palette;
std::map<std::string, Canvas> Sprites;

namespace {

std::map<std::string, std::vector<std::string>> SpriteGrids;

} // namespace

bool LoadPalette(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "databuild: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string letter, hex, name;
        fields >> letter >> hex >> name;
        // A good line reads like "k #102030 ink": one letter, '#' with six more characters, and a
        // name. Since a leading '#' marks a comment, '#' can't be a palette letter.
        if (letter.size() != 1 || hex.size() != 7 || hex[0] != '#' || name.empty()) {
            std::fprintf(stderr, "databuild: bad palette line: %s\n", line.c_str());
            return false;
        }
        const Rgba colour = HexColour(hex);
        Palette.by_letter[letter[0]] = colour;
        Palette.by_name[name] = colour;
    }
    return !Palette.by_letter.empty();
}

Rgba Pal(char letter) {
    auto found = Palette.by_letter.find(letter);
    if (found == Palette.by_letter.end()) {
        std::fprintf(stderr, "databuild: palette has no colour '%c'\n", letter);
        // An unknown letter is reported but still gives an opaque colour, so painting goes on and
        // the spot shows in the result.
        return Rgba{255, 0, 255, 255};
    }
    return found->second;
}

Canvas SpriteFromGrid(const std::vector<std::string>& rows, const std::string& recolour) {
    // Rows may differ in length. The longest sets the width, and the cells past the end of a
    // shorter row are never set.
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    Canvas out(static_cast<int>(width), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x) {
            char letter = rows[y][x];
            if (letter == '.' || letter == ' ') continue;
            // `recolour` is read in pairs: "abcd" turns a into b and c into d. Stopping at the
            // first match keeps "abbc" from turning a into c, and an odd last letter is ignored.
            for (size_t k = 0; k + 1 < recolour.size(); k += 2)
                if (recolour[k] == letter) {
                    letter = recolour[k + 1];
                    break;
                }
            out.Set(static_cast<int>(x), static_cast<int>(y), Pal(letter));
        }
    return out;
}

bool LoadSprites(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    // A folder that can't be opened gives a loop with no entries, so the error is looked at after
    // it.
    if (ec) {
        std::fprintf(stderr, "databuild: cannot list %s\n", folder.c_str());
        return false;
    }
    // Directory order is not fixed, so sorting makes the first file to be refused the same on
    // every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file);
        std::vector<std::string> rows;
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && line[0] == '#') continue;
            if (line.empty()) continue;
            for (char ch : line)
                if (ch != '.' && !Palette.by_letter.count(ch)) {
                    std::fprintf(stderr, "databuild: %s uses '%c', which is not in the palette\n",
                                 file.string().c_str(), ch);
                    return false;
                }
            rows.push_back(line);
        }
        const std::string name = file.stem().string();
        SpriteGrids[name] = rows;
        Sprites[name] = SpriteFromGrid(rows);
    }
    return true;
}

Canvas SpriteOf(const std::string& name, const std::string& recolour) {
    auto found = SpriteGrids.find(name);
    if (found == SpriteGrids.end()) {
        std::fprintf(stderr, "databuild: missing sprite %s\n", name.c_str());
        // A missing sprite is reported and replaced by a one-pixel canvas, so the caller gets
        // something it can draw.
        return Canvas(1, 1);
    }
    return SpriteFromGrid(found->second, recolour);
}
