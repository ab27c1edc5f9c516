// Every stage ships with a key script that clears it from the stage start
// without a miss. Playing them all through the real game catches a stage
// source, or a rule of play, that changed under a replay.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "support/e2e.h"

namespace {

struct ReplayTarget {
    std::string name;      // for messages
    std::string keys_path; // data/replays/...
    std::vector<std::string> stage_args;
};

long long LastScriptFrame(const std::string& path) {
    std::ifstream f(path);
    std::string line;
    long long last = 0;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        long long frame;
        if (s >> frame) last = frame;
    }
    return last;
}

std::string TwoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Plays one replay in a copy of the game's folder (so that clears never
// touch the real save file); returns "" when it cleared without a miss.
std::string PlayReplay(const ReplayTarget& target) {
    e2e::GameDir base;
    const std::string set_name = "サンプルステージ.pnksd";
    if (e2e::FileExists(e2e::GameBinDir() + "/" + set_name))
        e2e::WriteFile(base.file(set_name), e2e::ReadFile(e2e::GameBinDir() + "/" + set_name));

    const long long frames = LastScriptFrame(target.keys_path) + 1200;
    std::vector<std::string> args = {"--headless", "--no-draw",          "--input",  target.keys_path,
                                     "--trace",    base.file("t.jsonl"), "--frames", std::to_string(frames),
                                     "--base-dir", base.path()};
    for (const auto& a : target.stage_args) args.push_back(a == "@SET@" ? base.file(set_name) : a);

    const auto run = e2e::RunGame(args, 300);
    if (run.exit_code != 0) return "the game ended with code " + std::to_string(run.exit_code) + ": " + run.err;
    for (const auto& line : e2e::ReadTrace(base.file("t.jsonl"))) {
        if (line["death_state"].i() != 0) return "the girl missed at frame " + std::to_string(line["frame"].i());
        if (line["clear_state"].i() == 2) return "";
    }
    return "the stage was not cleared within " + std::to_string(frames) + " frames";
}

void PlayAll(const std::string& prefix, const std::vector<std::string>& (*args_for)(int)) {
    int played = 0;
    std::string missing;
    for (int n = 1; n <= 30; ++n) {
        ReplayTarget target;
        target.name = prefix + TwoDigits(n);
        target.keys_path = e2e::SourceDir() + "/data/replays/" + target.name + ".keys";
        if (!e2e::FileExists(target.keys_path)) {
            missing += " " + TwoDigits(n);
            continue;
        }
        target.stage_args = args_for(n);
        const std::string failure = PlayReplay(target);
        EXPECT_EQ(failure, "") << target.name << ": " << failure;
        ++played;
    }
    if (!missing.empty()) std::printf("no replay yet for %s:%s\n", prefix.c_str(), missing.c_str());
    if (played == 0) GTEST_SKIP() << "no " << prefix << " replays";
}

const std::vector<std::string>& BuiltInArgs(int n) {
    thread_local std::vector<std::string> args;
    args = {"--stage", std::to_string(n)};
    return args;
}

const std::vector<std::string>& SampleSetArgs(int n) {
    thread_local std::vector<std::string> args;
    args = {"--stage-set", "@SET@", "--custom-stage", std::to_string(n)};
    return args;
}

} // namespace

TEST(Replays, EveryBuiltInStageClears) { PlayAll("stage", BuiltInArgs); }

TEST(Replays, EverySampleSetStageClears) {
    if (!e2e::FileExists(e2e::GameBinDir() + "/サンプルステージ.pnksd")) GTEST_SKIP() << "no sample set built";
    PlayAll("sample", SampleSetArgs);
}
