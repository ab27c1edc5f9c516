// Corrupted and hostile inputs, through the real game: each is refused with the
// game's own message and exit code, or played normally. None may crash, hang
// or (under the sanitizer build) touch memory it does not own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "hardening/hardening_support.h"
#include "support/e2e.h"

namespace {

namespace fs = std::filesystem;
using hard::Fmf;

const char* const LoadFailed = "ステージの読み込みに失敗しました。";
const char* const NoStart = "主人公が配置されていませんでした。";
const char* const NoGoal = "ゴールの旗が配置されていませんでした。";
const char* const SaveFailed = "セーブデータの読み書きに失敗しました。";
const char* const Caption = "ポルンカ!! ver.1.01";

constexpr int Refused = 255; // exit code -1 as the shell sees it

struct Outcome {
    int exit_code;
    const char* message; // nullptr: the game runs on and shows no box
};

// Checks a run against its expected outcome.
void ExpectOutcome(const e2e::RunResult& run, const Outcome& want, const std::string& name) {
    EXPECT_EQ(run.exit_code, want.exit_code) << name << "\n" << run.err;
    if (want.message)
        EXPECT_NE(run.err.find(want.message), std::string::npos) << name << "\n" << run.err;
    else
        EXPECT_EQ(run.err.find(Caption), std::string::npos) << name << " showed a box\n" << run.err;
}

std::string MapPath(const e2e::GameDir& dir, const char* ext) {
    return dir.path() + "/Data/マップデータ/ステージ01." + ext;
}

// Replaces a path (file or folder) with a file holding bytes, or with an empty folder.
void PutFileOrFolder(const std::string& path, const std::string* bytes) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (bytes)
        e2e::WriteFile(path, *bytes);
    else
        fs::create_directory(path);
}

e2e::RunResult PlayStageOne(const e2e::GameDir& dir, int frames = 40) {
    return e2e::RunGame({"--headless", "--no-draw", "--base-dir", dir.path(), "--stage", "1", "--frames",
                         std::to_string(frames), "--input", dir.file("keys.txt")},
                        120);
}

TEST(BadInput, BuiltInMapsAndTexts) {
    const std::string cells = hard::OneRoomCells();
    // The start and goal only in rows the header does not cover.
    std::string late_start(600, '\0');
    late_start[20 * 20 + 2] = 1;
    late_start[20 * 20 + 5] = 2;
    // The largest buffer walked with a width of 1: 9000 cells in one column.
    std::string one_column(9000, '\0');
    one_column[0] = 1;
    one_column[1] = 2;

    struct Case {
        const char* name;
        std::string map;  // "<dir>" puts a folder there
        std::string text; // "<none>" removes the text file, "<dir>" puts a folder there
        Outcome want;
    };
    const std::string good = hard::GoodFmf();
    const Case cases[] = {
        // Map files cut short or made up.
        {"empty map", "", "<none>", {Refused, LoadFailed}},
        {"magic only", "FMF_", "<none>", {Refused, LoadFailed}},
        {"header cut at 10 bytes", good.substr(0, 10), "<none>", {Refused, LoadFailed}},
        {"header without data", good.substr(0, 20), "<none>", {Refused, LoadFailed}},
        {"data cut short", good.substr(0, 120), "<none>", {Refused, LoadFailed}},
        {"wrong magic", Fmf(300, 20, 15, cells, "FMF "), "<none>", {Refused, LoadFailed}},
        {"map is a folder", "<dir>", "<none>", {Refused, LoadFailed}},
        // Sizes out of range in the header.
        {"data size 9001", Fmf(9001, 20, 15, cells + std::string(8701, '\0')), "<none>", {Refused, LoadFailed}},
        {"data size INT_MAX", Fmf(INT32_MAX, 20, 15, cells), "<none>", {Refused, LoadFailed}},
        {"data size -1", Fmf(-1, 20, 15, cells), "<none>", {Refused, NoStart}},
        {"data size INT_MIN", Fmf(INT32_MIN, 20, 15, cells), "<none>", {Refused, NoStart}},
        {"data size 0", Fmf(0, 20, 15, cells), "<none>", {Refused, NoStart}},
        {"width 0", Fmf(300, 0, 15, cells), "<none>", {Refused, NoStart}},
        {"width -1", Fmf(300, -1, 15, cells), "<none>", {Refused, NoStart}},
        {"width INT_MIN", Fmf(300, INT32_MIN, 15, cells), "<none>", {Refused, NoStart}},
        {"height 0", Fmf(300, 20, 0, cells), "<none>", {Refused, NoStart}},
        {"height -1", Fmf(300, 20, -1, cells), "<none>", {Refused, NoStart}},
        {"width 201", Fmf(300, 201, 15, cells), "<none>", {Refused, LoadFailed}},
        {"height 46", Fmf(300, 20, 46, cells), "<none>", {Refused, LoadFailed}},
        {"width and height INT_MAX", Fmf(300, INT32_MAX, INT32_MAX, cells), "<none>", {Refused, LoadFailed}},
        // A data size that disagrees with width x height.
        {"more data than the grid, start beyond its rows", Fmf(600, 20, 15, late_start), "<none>", {Refused, NoStart}},
        {"more data than the grid", Fmf(600, 20, 15, cells + std::string(300, '\x03')), "<none>", {0, nullptr}},
        {"less data than the grid", Fmf(300, 20, 30, cells), "<none>", {0, nullptr}},
        {"9000 cells in one column", Fmf(9000, 1, 45, one_column), "<none>", {0, nullptr}},
        {"bytes after the data", good + std::string(5000, '\x07'), "<none>", {0, nullptr}},
        {"no goal", Fmf(300, 20, 15, std::string(cells).replace(13 * 20 + 5, 1, 1, '\0')), "<none>", {Refused, NoGoal}},
        // Sign texts: no terminator, odd byte counts, far too long, too many.
        {"text of one byte", good, "A", {0, nullptr}},
        {"text of an odd byte count", good, hard::Utf16("abc def") + "x", {0, nullptr}},
        {"text of a byte-order mark alone", good, hard::Utf16(""), {0, nullptr}},
        {"text field of 5000 units", good, hard::Utf16(std::string(5000, 'w')), {0, nullptr}},
        {"text without byte-order mark or separators", good, hard::Utf16(std::string(700, 'q'), false), {0, nullptr}},
        {"text of 400 fields",
         good,
         hard::Utf16([] {
             std::string t;
             for (int k = 0; k < 400; ++k) t += "f\r\n";
             return t;
         }()),
         {0, nullptr}},
        {"text of zero units", good, std::string(64, '\0'), {0, nullptr}},
        {"text is a folder", good, "<dir>", {0, nullptr}},
    };

    e2e::GameDir dir;
    // Walk into the goal so a usable stage is also played, not only loaded.
    e2e::WriteFile(dir.file("keys.txt"), "0 Right\n");
    for (const Case& c : cases) {
        PutFileOrFolder(MapPath(dir, "fmf"), c.map == "<dir>" ? nullptr : &c.map);
        std::error_code ec;
        fs::remove_all(MapPath(dir, "txt"), ec);
        if (c.text != "<none>") PutFileOrFolder(MapPath(dir, "txt"), c.text == "<dir>" ? nullptr : &c.text);
        ExpectOutcome(PlayStageOne(dir, 90), c.want, c.name);
    }
}

TEST(BadInput, StageSets) {
    const std::string good = hard::GoodSet();
    std::string no_start = good, no_goal = good, crowded = good, wild_texts = good;
    no_start[hard::SetCell(0, 2, 13)] = 0;
    no_goal[hard::SetCell(0, 8, 13)] = 0;
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 10; ++j) crowded[hard::SetCell(0, i, j)] = 20; // 600 spikes
    // Texts without any zero unit, difficulties at the ends of their range.
    for (size_t k = StageSetTextOffset; k < StageSetMapOffset; ++k) wild_texts[k] = static_cast<char>(0x30 + k % 40);
    for (int s = 0; s < 30; ++s) {
        std::string d;
        hard::PutInt32(d, s % 2 ? INT32_MIN : INT32_MAX);
        wild_texts.replace(StageSetDifficultyAt(s), 4, d);
    }
    std::string bad_word = good;
    bad_word[6] = 2;

    struct Case {
        const char* name;
        std::string bytes; // "<dir>": a folder, "<none>": no such file
        Outcome want;
    };
    const Case cases[] = {
        {"empty set", "", {Refused, LoadFailed}},
        {"header alone", hard::SetHeader(), {Refused, LoadFailed}},
        {"one byte short", good.substr(0, hard::SetBytes - 1), {Refused, LoadFailed}},
        {"half a set", good.substr(0, hard::SetBytes / 2), {Refused, LoadFailed}},
        {"wrong format word", bad_word, {Refused, LoadFailed}},
        {"set is a folder", "<dir>", {Refused, LoadFailed}},
        {"no such set", "<none>", {2, nullptr}},
        // Bytes past the set are never read: the set plays.
        {"one byte long", good + "x", {0, nullptr}},
        {"twice as long", good + good, {0, nullptr}},
        {"texts without terminators and extreme difficulties", wild_texts, {0, nullptr}},
        {"stage without start", no_start, {Refused, NoStart}},
        {"stage without goal", no_goal, {Refused, NoGoal}},
        {"more than 256 objects", crowded, {Refused, LoadFailed}},
    };

    e2e::GameDir dir;
    e2e::WriteFile(dir.file("keys.txt"), "0 Right\n");
    const std::string set = dir.file("set.pnksd");
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove_all(set, ec);
        if (c.bytes != "<none>") PutFileOrFolder(set, c.bytes == "<dir>" ? nullptr : &c.bytes);
        const e2e::RunResult run =
            e2e::RunGame({"--headless", "--no-draw", "--base-dir", dir.path(), "--stage-set", set, "--custom-stage",
                          "1", "--frames", "90", "--input", dir.file("keys.txt")},
                         120);
        ExpectOutcome(run, c.want, c.name);
    }
}

// save.dat content that is not a save file; each start must refuse it or read
// it as far as it goes, and leave it as it was.
TEST(BadInput, SaveFileContents) {
    struct Case {
        const char* name;
        std::string bytes; // "<dir>": save.dat is a folder
        Outcome want;
    };
    const std::string good = hard::GoodSave();
    std::string version_0102 = good;
    version_0102[8] = 2;
    const Case cases[] = {
        {"empty file", "", {Refused, SaveFailed}},
        {"nine bytes", good.substr(0, 9), {Refused, SaveFailed}},
        {"wrong tag", "SAVEQRV1" + good.substr(8), {Refused, SaveFailed}},
        {"version 0x0102", version_0102, {Refused, SaveFailed}},
        {"save.dat is a folder", "<dir>", {Refused, SaveFailed}},
        {"header alone", good.substr(0, 10), {0, nullptr}},
        {"header and five stage bytes", good.substr(0, 15), {0, nullptr}},
        {"far too long", good + std::string(100000, '\xEE'), {0, nullptr}},
        {"option bytes of 2 and 255", good.substr(0, 42) + "\x02\xFF\x02\xFF", {0, nullptr}},
    };
    e2e::GameDir dir;
    e2e::WriteFile(dir.file("keys.txt"), "0 -\n");
    const std::string save = dir.file("save.dat");
    for (const Case& c : cases) {
        PutFileOrFolder(save, c.bytes == "<dir>" ? nullptr : &c.bytes);
        const e2e::RunResult run = e2e::RunGame(
            {"--headless", "--no-draw", "--base-dir", dir.path(), "--frames", "30", "--input", dir.file("keys.txt")},
            120);
        ExpectOutcome(run, c.want, c.name);
        if (c.bytes != "<dir>") {
            EXPECT_EQ(e2e::ReadFile(save), c.bytes) << c.name << ": save.dat changed";
        }
    }
}

// File permissions, with the game running as an ordinary user: a save file
// that cannot be read or written is never replaced by a fresh one (that would
// lose the player's progress), and a save that cannot be written at a clear
// keeps the old file while the game goes on.
TEST(BadInput, SaveFilePermissions) {
    struct Case {
        const char* name;
        bool save_exists;
        mode_t save_mode;
        mode_t folder_mode;
        bool clear_stage_one; // walk into the goal of stage 1: a save is written
        Outcome want;
    };
    const Case cases[] = {
        {"unreadable save.dat", true, 0000, 0777, false, {Refused, SaveFailed}},
        {"read-only save.dat", true, 0444, 0777, false, {Refused, SaveFailed}},
        {"no save.dat in a read-only folder", false, 0, 0555, false, {Refused, SaveFailed}},
        {"save.dat in a read-only folder, played without a clear", true, 0666, 0555, false, {0, nullptr}},
        {"clear in a read-only folder", true, 0666, 0555, true, {0, SaveFailed}},
    };
    for (const Case& c : cases) {
        e2e::GameDir dir;
        e2e::WriteFile(MapPath(dir, "fmf"), hard::GoodFmf());
        e2e::WriteFile(dir.file("keys.txt"), c.clear_stage_one ? "0 Right\n" : "0 -\n");
        const std::string save = dir.file("save.dat");
        // Stage 1 alone open, so a clear of stage 1 changes the file.
        std::string old_save = hard::GoodSave();
        for (int k = 11; k < 40; ++k) old_save[k] = 0;
        if (c.save_exists) e2e::WriteFile(save, old_save);
        hard::OpenTreeToAll(dir.path());
        if (c.save_exists) chmod(save.c_str(), c.save_mode);
        chmod(dir.path().c_str(), c.folder_mode);

        std::vector<std::string> args = {"--headless", "--no-draw", "--base-dir", dir.path(),
                                         "--frames",   "240",       "--input",    dir.file("keys.txt")};
        if (c.clear_stage_one) args.insert(args.end(), {"--stage", "1"});
        const e2e::RunResult run = hard::RunGameUnprivileged(args);
        ExpectOutcome(run, c.want, c.name);
        chmod(dir.path().c_str(), 0777);
        if (c.save_exists) {
            chmod(save.c_str(), 0666);
            EXPECT_EQ(e2e::ReadFile(save), old_save) << c.name << ": the old save was not kept";
        }
        EXPECT_FALSE(e2e::FileExists(save + ".tmp")) << c.name;
    }
}

// Every data file removed in turn: the game stops with the message of its kind.
TEST(BadInput, MissingDataFilesOneByOne) {
    e2e::GameDir dir;
    e2e::WriteFile(dir.file("keys.txt"), "0 -\n");
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path() + "/Data"))
        if (entry.is_regular_file()) files.push_back(entry.path());
    ASSERT_GT(files.size(), 30u);

    for (const fs::path& file : files) {
        const std::string folder = file.parent_path().filename().string();
        const std::string ext = file.extension().string();
        Outcome want{0, nullptr};
        if (folder == "テクスチャ") want = {Refused, "テクスチャの読み込みに失敗しました。"};
        if (folder == "効果音" || folder == "音楽") want = {Refused, "サウンドの読み込みに失敗しました。"};
        const bool stage_file = folder == "マップデータ";
        if (stage_file && ext == ".fmf") want = {Refused, LoadFailed};
        // Only stage 1 is played; the other stage files are not needed for it.
        if (stage_file && file.stem().string() != "ステージ01") continue;

        const std::string kept = dir.file("kept");
        fs::rename(file, kept);
        // A stage is loaded after the fade of its start, some 50 frames in.
        std::vector<std::string> args = {"--headless", "--no-draw",         "--base-dir",
                                         dir.path(),   "--frames",          stage_file ? "90" : "20",
                                         "--input",    dir.file("keys.txt")};
        if (stage_file) args.insert(args.end(), {"--stage", "1"});
        ExpectOutcome(e2e::RunGame(args, 120), want, "without " + file.string());
        fs::rename(kept, file);
    }
}

} // namespace
