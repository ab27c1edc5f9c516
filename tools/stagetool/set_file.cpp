/*
 * Reads a folder of stage sources with its difficulty list into one set, and writes such a list
 * back out. Sorted file names decide the stage order, and stages, difficulties and names are
 * filled together, so one index means the same stage in all three. The read stops at the first
 * problem and may leave the set partly filled, so the set is complete only after ExitDone.
 */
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
    // The error code is tested before the iterator is used, and increment(code) reports a failure
    // part way through instead of throwing.
    for (fs::directory_iterator it(folder, code); !code && it != fs::directory_iterator(); it.increment(code))
        if (it->path().extension() == ".stage") names.push_back(it->path().filename().string());
    if (code) {
        error = folder + ": cannot list the folder";
        return ExitCannotRead;
    }
    // The order is that of text, not of numbers: "10.stage" comes before "2.stage", while
    // "02.stage" comes before "10.stage".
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
        // `rest` catches a third word, so that "a.stage 5 6" is refused. Splitting at blanks also
        // means that a file name in this list can't contain one.
        words >> name >> value >> rest;
        char* end = nullptr;
        const long stars = std::strtol(value.c_str(), &end, 10);
        // A value such as "5x" leaves `end` on the x and is refused. The range test matters where
        // long has 64 bits and the value would not fit the int it is stored in.
        if (value.empty() || *end != '\0' || !rest.empty() || stars < -2147483647L - 1 || stars > 2147483647L) {
            error = difficulties_path + ":" + std::to_string(number) + ": a line is 'FILE.stage DIFFICULTY'";
            return ExitRefused;
        }
        // Names without a file are refused here and files without a difficulty further down, so
        // the list and the folder must match exactly.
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
    // Stages are added in the order of the sorted names, whatever the order of the lines in the
    // list.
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
            // The limit counts UTF-16 units, not the bytes of the source: a kana takes three bytes
            // but one unit, and most emoji take two units.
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

// Each line is a name, a blank and a number, the form ReadSetFolder takes. The heading starts with
// '#', so it is skipped there.
std::string WriteDifficulties(const SetSource& set) {
    std::string text = "# stage file, difficulty (shown as 1 to 10 stars)\n";
    for (size_t s = 0; s < set.stages.size(); ++s)
        text += set.names[s] + " " + std::to_string(set.difficulties[s]) + "\n";
    return text;
}
