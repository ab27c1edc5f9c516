// Runs the real game headless on a copy of its data, with small stages of
// our own put in place of built-in ones, and reads back its trace.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/e2e.h"

// A one-room built-in stage whose floor row (row 13) holds `cells` (20 cells
// of the stage source, two characters each); walls all round.
inline std::string OneRoomStage(const std::vector<std::string>& cells, const std::string& extra = "") {
    std::string rows = "|" + std::string(40, '#') + "|\n";
    for (int r = 1; r < 13; ++r) rows += "|##" + std::string(36, '.') + "##|\n";
    rows += "|";
    for (const std::string& c : cells) rows += c;
    rows += "|\n|" + std::string(40, '#') + "|\n";
    return rows + extra;
}

// start, sign, key 1, lock 1, a fixed spike, goal.
inline std::string TrapStage() {
    return OneRoomStage({"##", "S ", "s1", "K1", "..", "L1", "..", "..", "^^", "..",
                         "..", "..", "..", "..", "..", "..", "..", "..", "G ", "##"},
                        "sign 1.1 かぎをひろってね\n");
}

// The goal three cells right of the start.
inline std::string GoalStage() {
    return OneRoomStage({"##", "S ", "..", "..", "G ", "..", "..", "..", "..", "..",
                         "..", "..", "..", "..", "..", "..", "..", "..", "..", "##"});
}

struct GameRun {
    e2e::GameDir dir;
    std::vector<e2e::Json> trace;
    e2e::RunResult result;

    // Puts `source` in place of built-in stage `number`.
    void PutStage(int number, const std::string& source) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d", number);
        const std::string src = dir.file(std::string("stage") + name + ".stage");
        e2e::WriteFile(src, source);
        const std::string base = dir.path() + "/Data/マップデータ/ステージ" + name;
        const e2e::RunResult built = e2e::RunStageTool({"build-fmf", src, base + ".fmf", base + ".txt"});
        ASSERT_EQ(built.exit_code, 0) << built.err;
    }

    // Runs the game for `frames` frames with `keys` as its key script.
    void Play(const std::string& keys, int frames, std::vector<std::string> extra = {}) {
        e2e::WriteFile(dir.file("keys.txt"), keys);
        std::vector<std::string> args = {"--headless",
                                         "--base-dir",
                                         dir.path(),
                                         "--input",
                                         dir.file("keys.txt"),
                                         "--trace",
                                         dir.file("trace.jsonl"),
                                         "--frames",
                                         std::to_string(frames),
                                         "--seed",
                                         "7"};
        args.insert(args.end(), extra.begin(), extra.end());
        result = e2e::RunGame(args);
        trace = e2e::ReadTrace(dir.file("trace.jsonl"));
    }

    // The first frame at or after `from` whose `field` equals `value`; -1 if none.
    long FirstFrame(const std::string& field, int value, long from = 0) const {
        for (const e2e::Json& line : trace)
            if (line["frame"].i() >= from && line[field].i() == value) return line["frame"].i();
        return -1;
    }
    const e2e::Json& At(long frame) const { return trace.at(static_cast<size_t>(frame)); }
};
