#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

#include "stage/stage.h"
#include "stage_files.h"

namespace fs = std::filesystem;

ToolExit ReadSetFolder(const std::string& folder, SetSource& out, std::string& error) {
    out = SetSource{};
    std::error_code code;
    std::vector<std::string> names;
    for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator(); it.increment(code))
        if (it->path().extension() == ".stage") names.push_back(it->path().filename().string());
    if (code) {
        error = folder + ": cannot list the folder";
        return ExitCannotRead;
    }
    std::sort(names.begin(), names.end());
    if (static_cast<int>(names.size()) != SetStageCount) {
        error = folder + ": a set needs exactly 30 .stage files, found " + std::to_string(names.size());
        return ExitRefused;
    }
    std::map<std::string, int> difficulty;
    std::map<std::string, int> difficulty_line;
    std::vector<uint8_t> bytes;
    const std::string difficulties_path = folder + "/difficulties.txt";
    if (!ReadBinaryFile(difficulties_path, bytes)) {
        error = difficulties_path + ": cannot be read";
        return ExitCannotRead;
    }
    std::istringstream lines(std::string(bytes.begin(), bytes.end()));
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::istringstream words(line);
        std::string name, value, rest;
        words >> name >> value >> rest;
        char* end = nullptr;
        const long stars = std::strtol(value.c_str(), &end, 10);
        if (value.empty() || *end != '\0' || !rest.empty() || stars < -2147483647L - 1 || stars > 2147483647L) {
            error = difficulties_path + ":" + std::to_string(number) + ": a line is 'FILE.stage DIFFICULTY'";
            return ExitRefused;
        }
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            error = difficulties_path + ":" + std::to_string(number) + ": no stage file '" + name + "' in the folder";
            return ExitRefused;
        }
        if (difficulty.count(name)) {
            error = difficulties_path + ":" + std::to_string(number) + ": '" + name + "' is listed twice";
            return ExitRefused;
        }
        difficulty[name] = static_cast<int>(stars);
        difficulty_line[name] = number;
    }
    for (const std::string& name : names) {
        if (!difficulty.count(name)) {
            error = difficulties_path + ": no difficulty for '" + name + "'";
            return ExitRefused;
        }
        const std::string path = folder + "/" + name;
        if (!ReadBinaryFile(path, bytes)) {
            error = path + ": cannot be read";
            return ExitCannotRead;
        }
        StageSource stage;
        if (!ParseStageSource(std::string(bytes.begin(), bytes.end()), path, stage, error)) return ExitRefused;
        if (stage.columns != SetMapColumns || stage.rows != SetMapRows) {
            error = path + ": a stage of a set is exactly 60x45 cells, this one is " + std::to_string(stage.columns) +
                    "x" + std::to_string(stage.rows);
            return ExitRefused;
        }
        for (int k = 0; k < StageTextCount; ++k) {
            std::u16string units;
            Utf8ToUtf16(stage.signs[k], units);
            if (static_cast<int>(units.size()) > SetTextMaxUnits) {
                error = path + ":" + std::to_string(stage.sign_lines[k]) + ": the sign line is " +
                        std::to_string(units.size()) + " UTF-16 units long, a set holds at most 32";
                return ExitRefused;
            }
        }
        out.stages.push_back(stage);
        out.difficulties.push_back(difficulty[name]);
        out.names.push_back(name);
    }
    return ExitDone;
}

std::vector<uint8_t> BuildSetBytes(const SetSource& set) {
    std::vector<uint8_t> bytes(StageSetFileBytes, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    std::copy(StageSetMagic, StageSetMagic + 4, bytes.begin());
    put32(StageSetFormatWordAt, StageSetFormatWord);
    for (int s = 0; s < SetStageCount; ++s) {
        put32(StageSetDifficultyAt(s), static_cast<uint32_t>(set.difficulties[s]));
        const StageSource& stage = set.stages[s];
        for (int n = 0; n < StageTextCount; ++n) {
            std::u16string units;
            Utf8ToUtf16(stage.signs[n], units);
            const size_t at = StageSetTextAt(s, n);
            for (size_t u = 0; u < units.size() && u < static_cast<size_t>(SetTextMaxUnits); ++u) {
                bytes[at + 2 * u] = static_cast<uint8_t>(units[u] & 0xFF);
                bytes[at + 2 * u + 1] = static_cast<uint8_t>(units[u] >> 8);
            }
        }
        for (int i = 0; i < SetMapColumns; ++i)
            for (int j = 0; j < SetMapRows; ++j) bytes[StageSetCellAt(s, i, j)] = stage.At(i, j);
    }
    return bytes;
}

bool ReadSetFile(const std::vector<uint8_t>& bytes, SetSource& out, std::string& error) {
    const auto file = std::make_unique<StageSetFile>();
    const StageFault fault = ParseStageSet(bytes.data(), bytes.size(), *file);
    if (fault != StageFault::None) {
        error = StageFaultDescription(fault);
        return false;
    }
    out = SetSource{};
    for (int s = 0; s < SetStageCount; ++s) {
        StageSource stage;
        stage.columns = SetMapColumns;
        stage.rows = SetMapRows;
        stage.cells.resize(SetMapCells);
        // The grid as stored in the file (doors and keys included).
        for (int i = 0; i < SetMapColumns; ++i)
            for (int j = 0; j < SetMapRows; ++j)
                stage.cells[static_cast<size_t>(j) * SetMapColumns + i] = file->maps[s][StageMapRowsPerColumn * i + j];
        for (int n = 0; n < StageTextCount; ++n) {
            std::u16string units;
            for (int u = 0; u < StageSetTextUnits && file->texts[s][n][u] != 0; ++u) units += file->texts[s][n][u];
            stage.signs[n] = Utf16ToUtf8(units);
        }
        out.stages.push_back(stage);
        out.difficulties.push_back(file->difficulty[s]);
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.stage", s + 1);
        out.names.push_back(name);
    }
    return true;
}

std::string WriteDifficulties(const SetSource& set) {
    std::string text = "# stage file, difficulty (shown as 1 to 10 stars)\n";
    for (size_t s = 0; s < set.stages.size(); ++s)
        text += set.names[s] + " " + std::to_string(set.difficulties[s]) + "\n";
    return text;
}
