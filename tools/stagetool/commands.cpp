// stagetool: builds the game's stage files from readable sources, turns them
// back into sources, and checks them with the game's own loaders.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "exit_codes.h"
#include "solve.h"
#include "stage/stage.h"
#include "stage_files.h"

namespace {

namespace fs = std::filesystem;

const char* Usage =
    "Usage:\n"
    "  stagetool build-fmf SRC.stage OUT.fmf OUT.txt   build a built-in stage\n"
    "  stagetool build-set SRC_DIR OUT.pnksd           build a 30-stage set (30 .stage files + difficulties.txt)\n"
    "  stagetool dump FILE [OUT]                       turn an .fmf (with its .txt) or a .pnksd back into sources\n"
    "                                                  (OUT: a file for an .fmf, a folder for a set; else stdout)\n"
    "  stagetool check FILE...                         check .fmf, .pnksd or .stage files as the game does\n"
    "  stagetool solve TARGET --out SCRIPT [--seconds S]  find a run that clears a stage and replay it\n"
    "  stagetool solve SET.pnksd --all [--seconds S]   try every stage of a set\n"
    "  stagetool verify SCRIPT TARGET                  replay a key script through the game headless\n"
    "                                                  (TARGET: .fmf, .stage or SET.pnksd:K)\n";

// Prints the message and hands the code back, so that a command can report and leave in one return
// statement.
int Fail(ToolExit code, const std::string& message) {
    std::fprintf(stderr, "stagetool: %s\n", message.c_str());
    return code;
}

// ExitDone, or ExitCannotRead or ExitRefused with the error.
ToolExit LoadSource(const std::string& path, StageSource& stage, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes)) {
        error = path + ": cannot be read";
        return ExitCannotRead;
    }
    if (!ParseStageSource(std::string(bytes.begin(), bytes.end()), path, stage, error)) return ExitRefused;
    return ExitDone;
}

// A fault reads: unusable: DESCRIPTION (the game says "MESSAGE"). The second part lets a user
// match it with what the game shows.
std::string Verdict(StageFault fault) {
    if (fault == StageFault::None) return "ok";
    std::string text = std::string("unusable: ") + StageFaultDescription(fault);
    text += std::string(" (the game says \"") + StageFaultMessage(fault) + "\")";
    return text;
}

// A built-in stage's map checked as LoadBuiltInStage checks it.
StageFault CheckMap(const std::vector<uint8_t>& map, std::string& detail) {
    MapFileHeader header;
    // The installer below is given only a size, so it depends on what this call left in the game's
    // globals. The two have to run in this order with nothing loaded between them.
    StageFault fault = ReadMapFileBytes(map.data(), map.size(), header);
    if (fault != StageFault::None) return fault;
    // Several stages can be checked in one run, so the state is put back before each one and no
    // earlier result carries over.
    DeathState = DeathAlive;
    fault = InstallBuiltInStage(header.data_size);
    detail = " (" + std::to_string(header.columns) + "x" + std::to_string(header.rows) + ", " +
             std::to_string(TrapTable.count) + " objects)";
    return fault;
}

// Stage s of the set in memory, checked as CustomStageSetAccess(StageSetAccess::ReadyStage) checks it.
StageFault CheckSetStage(int s, std::string& detail) {
    // `s` counts from 0. The set itself must already have been read with ReadStageSetBytes, since
    // nothing here loads it.
    StageCursor = s;
    DeathState = DeathAlive;
    const StageFault fault = PrepareCustomStage();
    detail =
        " (" + std::to_string(TrapTable.count) + " objects, difficulty " + std::to_string(StageDifficulty[s]) + ")";
    return fault;
}

// Swaps only the extension, so "maps/a.fmf" gives "maps/a.txt".
std::string TextPathBeside(const std::string& map_path) {
    return fs::path(map_path).replace_extension(".txt").string();
}

int BuildFmf(const std::string& source_path, const std::string& map_path, const std::string& text_path) {
    StageSource stage;
    std::string error;
    const ToolExit loaded = LoadSource(source_path, stage, error);
    if (loaded != ExitDone) return Fail(loaded, error);
    if (!CheckBuiltInSource(stage, source_path, error)) return Fail(ExitRefused, error);
    const std::vector<uint8_t> map = BuildFmfBytes(stage);
    std::string detail;
    // The finished bytes go through the game's own reader before anything is written, so a refused
    // stage leaves existing output files untouched.
    const StageFault fault = CheckMap(map, detail);
    if (fault != StageFault::None) return Fail(ExitRefused, source_path + ": " + Verdict(fault));
    if (!WriteBinaryFile(map_path, map)) return Fail(ExitCannotWrite, map_path + ": cannot be written");
    // The map is already on disk at this point, so a failure here leaves it there without its new
    // text file.
    if (!WriteBinaryFile(text_path, BuildStageTextBytes(stage)))
        return Fail(ExitCannotWrite, text_path + ": cannot be written");
    return ExitDone;
}

int BuildSet(const std::string& folder, const std::string& out_path) {
    SetSource set;
    std::string error;
    const ToolExit read = ReadSetFolder(folder, set, error);
    if (read != ExitDone) return Fail(read, error);
    const std::vector<uint8_t> bytes = BuildSetBytes(set);
    // Puts the new set into the game's globals, which is where CheckSetStage looks for its stages.
    ReadStageSetBytes(bytes.data(), bytes.size());
    int bad = 0;
    for (int s = 0; s < SetStageCount; ++s) {
        std::string detail;
        const StageFault fault = CheckSetStage(s, detail);
        // The loop goes on after a bad stage, so one run names all of them. A single bad stage is
        // enough to keep the set from being written.
        if (fault != StageFault::None) {
            std::fprintf(stderr, "stagetool: %s/%s: %s\n", folder.c_str(), set.names[s].c_str(),
                         Verdict(fault).c_str());
            ++bad;
        }
    }
    if (bad) return ExitRefused;
    if (!WriteBinaryFile(out_path, bytes)) return Fail(ExitCannotWrite, out_path + ": cannot be written");
    return ExitDone;
}

int Dump(const std::string& path, const std::string& out) {
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes)) return Fail(ExitCannotRead, path + ": cannot be read");
    std::string error;
    // The kind of file is told from its first bytes, not from its extension.
    if (StartsAsStageSet(bytes.data(), bytes.size())) {
        SetSource set;
        if (!ReadSetFile(bytes, set, error)) return Fail(ExitRefused, path + ": " + error);
        if (out.empty()) {
            // On standard output the sources follow one another, so each gets a heading with its
            // file name and difficulty, which would otherwise be lost.
            for (int s = 0; s < SetStageCount; ++s)
                std::printf("### %s difficulty %d\n%s", set.names[s].c_str(), set.difficulties[s],
                            WriteStageSource(set.stages[s]).c_str());
            return ExitDone;
        }
        std::error_code code;
        // The error code isn't looked at here: if the folder can't be made, writing the first
        // stage fails and is reported.
        fs::create_directories(out, code);
        for (int s = 0; s < SetStageCount; ++s)
            if (!WriteTextFile(out + "/" + set.names[s], WriteStageSource(set.stages[s])))
                return Fail(ExitCannotWrite, out + "/" + set.names[s] + ": cannot be written");
        if (!WriteTextFile(out + "/difficulties.txt", WriteDifficulties(set)))
            return Fail(ExitCannotWrite, out + "/difficulties.txt: cannot be written");
        return ExitDone;
    }
    std::vector<uint8_t> texts;
    ReadBinaryFile(TextPathBeside(path), texts); // a stage without a text file has empty signs
    StageSource stage;
    if (!ReadBuiltInStage(bytes, texts, stage, error)) return Fail(ExitRefused, path + ": " + error);
    const std::string text = WriteStageSource(stage);
    if (out.empty()) {
        std::fputs(text.c_str(), stdout);
        return ExitDone;
    }
    if (!WriteTextFile(out, text)) return Fail(ExitCannotWrite, out + ": cannot be written");
    return ExitDone;
}

// Prints one line per stage; returns the number of unusable stages.
int CheckFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes)) {
        // A file that can't be read counts as one unusable stage, so the remaining files of the
        // command are still checked.
        std::printf("%s: %s\n", path.c_str(), Verdict(StageFault::CannotOpen).c_str());
        return 1;
    }
    std::string detail, error;
    if (StartsAsStageSet(bytes.data(), bytes.size())) {
        const StageFault fault = ReadStageSetBytes(bytes.data(), bytes.size());
        // A fault in the set as a whole is one line and counts as 1, since its stages can't be
        // checked one by one.
        if (fault != StageFault::None) {
            std::printf("%s: %s\n", path.c_str(), Verdict(fault).c_str());
            return 1;
        }
        int bad = 0;
        for (int s = 0; s < SetStageCount; ++s) {
            const StageFault stage_fault = CheckSetStage(s, detail);
            // Stages are printed from 1 while the index starts at 0. The size and difficulty
            // details appear only for a usable stage.
            std::printf("%s stage %02d: %s%s\n", path.c_str(), s + 1, Verdict(stage_fault).c_str(),
                        stage_fault == StageFault::None ? detail.c_str() : "");
            if (stage_fault != StageFault::None) ++bad;
        }
        return bad;
    }
    if (fs::path(path).extension() == ".stage") {
        StageSource stage;
        if (!ParseStageSource(std::string(bytes.begin(), bytes.end()), path, stage, error) ||
            !CheckBuiltInSource(stage, path, error)) {
            std::printf("%s: unusable: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        // The source is built in memory and replaces the bytes read, so from here on it takes the
        // same check as an .fmf file.
        bytes = BuildFmfBytes(stage);
    }
    const StageFault fault = CheckMap(bytes, detail);
    std::printf("%s: %s%s\n", path.c_str(), Verdict(fault).c_str(), fault == StageFault::None ? detail.c_str() : "");
    return fault == StageFault::None ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // Help that was asked for goes to standard output and counts as success. A bare call gets
        // the same text on standard error with the usage code.
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? ExitUsage : ExitDone;
    }
    const std::string& command = args[0];
    // The counts include the command word, so three paths make 4. A known command with a wrong
    // count matches none of these lines and ends at the usage text below.
    if (command == "build-fmf" && args.size() == 4) return BuildFmf(args[1], args[2], args[3]);
    if (command == "build-set" && args.size() == 3) return BuildSet(args[1], args[2]);
    if (command == "dump" && (args.size() == 2 || args.size() == 3))
        return Dump(args[1], args.size() == 3 ? args[2] : "");
    // These two check their own arguments and use their own exit codes. They also get argv[0],
    // from which the game program beside the tool can be found.
    if (command == "solve") return SolveCommand(args, argv[0]);
    if (command == "verify") return VerifyCommand(args, argv[0]);
    if (command == "check" && args.size() >= 2) {
        int bad = 0;
        // All files are checked even after a bad one. The sum only decides between two exit codes,
        // so three bad stages still end with ExitRefused.
        for (size_t k = 1; k < args.size(); ++k) bad += CheckFile(args[k]);
        return bad ? ExitRefused : ExitDone;
    }
    std::fputs(Usage, stderr);
    return ExitUsage;
}
