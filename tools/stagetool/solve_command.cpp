// stagetool solve / verify: the stage to solve is installed in a temporary
// game folder, started in-process with the game's own stage start, searched,
// and the run found is replayed through the real game headless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
// POSIX leaves this declaration to the program. RunProgram passes it on, so the game gets the
// tool's environment.
extern char** environ;
#endif

#include "core/core.h"
#include "media/media.h"
#include "play/play.h"
#include "shell/shell.h"
#include "solve.h"
#include "solver/solver.h"
#include "stage/stage.h"
#include "stage_files.h"

namespace {

namespace fs = std::filesystem;

// The built-in stage number a stage file is installed as (any number works).
constexpr int InstalledStage = 1;
// Frames the replay runs on after the last key of a script.
constexpr long long ReplayTailFrames = 600;

// ---- Targets ----

struct Target {
    std::string name; // as given on the command line
    // Tells which fields count: `set_path` and `custom_stage` when true, `map` and `texts` when
    // false.
    bool is_set = false;
    std::string set_path;       // absolute path of the .pnksd
    int custom_stage = 0;       // 1..30
    std::vector<uint8_t> map;   // built-in stage: the FMF bytes
    std::vector<uint8_t> texts; // and its sign texts (may be empty)
};

std::string Describe(StageFault fault) {
    return std::string(StageFaultDescription(fault)) + " (the game says \"" + StageFaultMessage(fault) + "\")";
}

bool AllDigits(const std::string& s) {
    // Three digits at most keep the later atoi in range. A longer number after the colon is taken
    // as part of the file name.
    if (s.empty() || s.size() > 3) return false;
    for (char ch : s)
        if (ch < '0' || ch > '9') return false;
    return true;
}

// A file the map reader takes for a map, usable or not (what is wrong with it
// is told when the solver reads it).
bool ReadsAsMap(const std::vector<uint8_t>& bytes) {
    MapFile map;
    // Only a wrong magic means that the file is something else. A damaged map still counts as a
    // map, so the user hears of the damage and not of a failed source parse.
    return ParseMapFile(bytes.data(), bytes.size(), map) != StageFault::BadMagic;
}

// Checks a set stage as CustomStageSetAccess(StageSetAccess::ReadyStage) would, without its failure box.
bool CheckSetStage(const std::vector<uint8_t>& bytes, int stage, std::string& error) {
    // Everything is reset and the set read again for each stage, so nothing left by an earlier
    // check, search or stage start can sway the result.
    ResetAllGlobals();
    StageFault fault = ReadStageSetBytes(bytes.data(), bytes.size());
    if (fault == StageFault::None) {
        // The command line counts stages from 1 and the game's cursor from 0: stage 30 is cursor
        // 29.
        StageCursor = stage - 1;
        DeathState = DeathAlive;
        fault = PrepareCustomStage();
    }
    if (fault == StageFault::None) return true;
    error = "stage " + std::to_string(stage) + ": unusable: " + Describe(fault);
    return false;
}

// Reads TARGET: an FMF file (with its .txt beside it), a stage source, or
// SET.pnksd:K. A set without K is accepted only when `whole_set` is set.
bool ReadTarget(const std::string& target_text, bool whole_set, Target& target, std::string& error) {
    target = Target{};
    target.name = target_text;
    std::string path = target_text;
    const size_t colon = target_text.rfind(':');
    // The number is split off at the last colon only if digits follow and no file has the full
    // name. "my.pnksd:7" becomes my.pnksd and 7, while a file really called that is read as it
    // stands.
    if (!whole_set && colon != std::string::npos && AllDigits(target_text.substr(colon + 1)) &&
        !fs::exists(fs::path(target_text))) {
        path = target_text.substr(0, colon);
        target.custom_stage = std::atoi(target_text.substr(colon + 1).c_str());
    }
    std::vector<uint8_t> bytes;
    if (!ReadBinaryFile(path, bytes)) {
        error = path + ": cannot be read";
        return false;
    }
    // A stage number makes the target a set even if the bytes don't start like one. The set reader
    // then names the fault, instead of the file being tried as a map or a source.
    if (StartsAsStageSet(bytes.data(), bytes.size()) || target.custom_stage != 0) {
        target.is_set = true;
        std::error_code code;
        // The path is made absolute because it is later handed to another program along with a
        // different base folder.
        target.set_path = fs::absolute(path, code).string();
        if (!whole_set && target.custom_stage == 0) {
            error = path + ": a stage set needs the stage number (SET.pnksd:K, K = 1..30) or --all";
            return false;
        }
        if (!whole_set && (target.custom_stage < 1 || target.custom_stage > SetStageCount)) {
            error = target_text + ": the stage number must be 1..30";
            return false;
        }
        ResetAllGlobals();
        const StageFault fault = ReadStageSetBytes(bytes.data(), bytes.size());
        if (fault != StageFault::None) {
            error = path + ": unusable: " + Describe(fault);
            return false;
        }
        if (!whole_set && !CheckSetStage(bytes, target.custom_stage, error)) {
            error = path + " " + error;
            return false;
        }
        return true;
    }
    if (ReadsAsMap(bytes)) {
        // The bytes are kept even if the map turns out to be unusable; the check at the end of
        // this function decides that.
        target.map = bytes;
        // The result isn't looked at: with no text file beside the map, `texts` stays empty.
        ReadBinaryFile(fs::path(path).replace_extension(".txt").string(), target.texts);
    } else {
        StageSource source;
        if (!ParseStageSource(std::string(bytes.begin(), bytes.end()), path, source, error) ||
            !CheckBuiltInSource(source, path, error))
            return false;
        target.map = BuildFmfBytes(source);
        target.texts = BuildStageTextBytes(source);
    }
    // A trial install, shared by maps and built sources. It refuses an unusable stage before a
    // folder is made or a search started; the search later starts the stage anew from the files.
    ResetAllGlobals();
    MapFileHeader header;
    StageFault fault = ReadMapFileBytes(target.map.data(), target.map.size(), header);
    if (fault == StageFault::None) {
        DeathState = DeathAlive;
        fault = InstallBuiltInStage(header.data_size);
    }
    if (fault != StageFault::None) {
        error = path + ": unusable: " + Describe(fault);
        return false;
    }
    return true;
}

// ---- The temporary game folder ----

struct GameFolder {
    fs::path root;
    // Clears the folder away on every return path of the commands. Links are removed as links, so
    // the real Data behind them stays. Pass this type by reference, since a copy would delete the
    // folder too when it goes out of scope.
    ~GameFolder() {
        std::error_code code;
        if (!root.empty()) fs::remove_all(root, code);
    }
};

fs::path ToolFolder(const char* self) {
    std::error_code code;
#if !defined(_WIN32)
    // The link gives the program's real place even when the shell found it through PATH and
    // argv[0] is a bare name. Where it can't be read, argv[0] is taken relative to the current
    // folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", code);
    if (!code && !exe.empty()) return exe.parent_path();
#endif
    return fs::absolute(fs::path(self), code).parent_path();
}

fs::path GameProgram(const char* self) {
#if defined(_WIN32)
    return ToolFolder(self) / "porunka.exe";
#else
    return ToolFolder(self) / "porunka";
#endif
}

// Links (or copies, where links cannot be made) one file or folder.
bool LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code code;
    // Folders and files have separate calls because Windows has a separate kind of link for each.
    if (fs::is_directory(from))
        fs::create_directory_symlink(from, to, code);
    else
        fs::create_symlink(from, to, code);
    if (!code) return true;
    code.clear();
    // Reached where links aren't allowed, as can happen on Windows. The copy takes more time and
    // space but gives the game the same contents.
    fs::copy(from, to, fs::copy_options::recursive, code);
    return !code;
}

// A fresh folder holding the game's Data/ beside `program` (linked, file by
// file in the map folder), with the target installed as built-in stage 1.
bool MakeGameFolder(const fs::path& program, const Target& target, GameFolder& folder, std::string& error) {
    const fs::path data = program.parent_path() / "Data";
    if (!fs::is_directory(data)) {
        error = "no Data folder beside " + program.string();
        return false;
    }
    std::error_code code;
    const fs::path temp = fs::temp_directory_path(code);
    if (code) {
        error = "no temporary folder";
        return false;
    }
    // The clock value and the attempt number together make a name that is unlikely to be taken,
    // for instance by another run of the tool.
    const long long stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (int attempt = 0; attempt < 100 && folder.root.empty(); ++attempt) {
        const fs::path candidate =
            temp / ("stagetool-solve-" + std::to_string(stamp % 1000000007LL) + "-" + std::to_string(attempt));
        // create_directory returns false for a folder that already exists. Only one made by this
        // call becomes `root`, so the destructor never deletes a folder that belongs to someone
        // else.
        if (fs::create_directory(candidate, code) && !code) folder.root = candidate;
    }
    if (folder.root.empty()) {
        error = "cannot make a temporary folder in " + temp.string();
        return false;
    }
    const fs::path own_data = folder.root / "Data";
    const fs::path maps = own_data / "マップデータ";
    // The map folder is a real one, not a link, so that a single stage in it can be replaced
    // without changing the game's own Data.
    fs::create_directories(maps, code);
    for (const fs::directory_entry& entry : fs::directory_iterator(data, code)) {
        // This folder was made above and is filled separately below. Linking it whole would clash
        // with the real one.
        if (entry.path().filename() == "マップデータ") continue;
        if (!LinkOrCopy(entry.path(), own_data / entry.path().filename())) {
            error = "cannot link " + entry.path().string();
            return false;
        }
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(data / "マップデータ", code))
        LinkOrCopy(entry.path(), maps / entry.path().filename());
    // A set needs no installing: the game is given its path instead, so the built-in maps stay as
    // they are.
    if (!target.is_set) {
        char name[32];
        std::snprintf(name, sizeof name, "ステージ%02d", InstalledStage);
        const fs::path map = maps / (std::string(name) + ".fmf"), text = maps / (std::string(name) + ".txt");
        // These entries may be links into the game's own Data, and writing through a link would
        // overwrite the real stage, so they are removed first. The text goes even when the target
        // has none, or the stage would show another stage's signs.
        fs::remove(map, code);
        fs::remove(text, code);
        if (!WriteBinaryFile(map.string(), target.map) ||
            (!target.texts.empty() && !WriteBinaryFile(text.string(), target.texts))) {
            error = "cannot write the stage into " + maps.string();
            return false;
        }
    }
    return true;
}

// ---- In-process stage start ----

// The media layer is configured once for the whole run of the tool.
bool KitStarted = false;

bool StartStageInProcess(const Target& target, int custom_stage, const GameFolder& folder, std::string& error) {
    // Only the first call sets the base folder, so all stages started in one run must share one
    // game folder. SolveWholeSet keeps to this by making a single folder for its loop.
    if (!KitStarted) {
        MediaConfig config;
        config.headless = true;
        config.no_draw = true;
        config.fullscreen_answer = 0;
        config.base_dir = folder.root.string();
        ConfigureMedia(config);
        if (InitKit() < 0) {
            error = "the media layer did not start";
            return false;
        }
        KitStarted = true;
    }
    // The reset comes first so that it can't undo the input, drawing and stage settings that
    // follow.
    ResetAllGlobals();
    PlayInput = PlayInputRecord{};
    PlayInput.driven = 1;
    PlayDrawing.off = 1;
    if (target.is_set) {
        // The set is read from its file again, since what ReadTarget loaded doesn't outlast the
        // reset. Zero means success here.
        if (ReadCustomStageSetFile(target.set_path) != 0) {
            error = target.set_path + ": cannot be read";
            return false;
        }
        CustomSetActive = 1;
        StageCursor = custom_stage - 1;
        BackgroundNumber = RandomUpTo(29) + 1;
        StartStageScene(StartCustomStage);
    } else {
        CustomSetActive = 0;
        // CurrentStage holds the stage number itself and StageCursor the index, so the two differ
        // by one: 1 and 0.
        CurrentStage = InstalledStage;
        StageCursor = InstalledStage - 1;
        StartStageScene(StartStage);
    }
    // The search begins from whatever state the start leaves in the globals. A start that ended in
    // another scene, or is still fading, would give it the wrong first frame.
    if (SceneState != Playing || FadeActive != 0) {
        error = "the stage start did not reach play";
        return false;
    }
    return true;
}

// ---- Running the game ----

int RunProgram(const fs::path& program, const std::vector<std::string>& args) {
#if defined(_WIN32)
    std::vector<std::string> quoted;
    quoted.push_back("\"" + program.string() + "\"");
    // _spawnv joins the arguments with blanks into one command line, so each is quoted to keep a
    // path with blanks in one piece.
    for (const std::string& a : args) quoted.push_back("\"" + a + "\"");
    std::vector<const char*> argv;
    for (const std::string& q : quoted) argv.push_back(q.c_str());
    argv.push_back(nullptr);
    return static_cast<int>(_spawnv(_P_WAIT, program.string().c_str(), argv.data()));
#else
    std::vector<std::string> all;
    all.push_back(program.string());
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must not be changed or grown until the
    // child has been started.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output is dropped so that it doesn't mix with the tool's report. Its
    // error output still reaches the user.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    // A child ended by a signal has no exit code and gives -1, so a crash can't pass for the 0 of
    // a good run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
}

// Reads an int field of a trace line ("name":value), -1 when missing.
int TraceField(const std::string& line, const char* name) {
    // The quotes and the colon are part of the search, so "frame" doesn't match inside a longer
    // name such as "clear_frame". In a line with "frame":120 the result is 120.
    const std::string key = std::string("\"") + name + "\":";
    const size_t at = line.find(key);
    if (at == std::string::npos) return -1;
    return std::atoi(line.c_str() + at + key.size());
}

struct ReplayResult {
    // Keeps two failures apart: false means that the game didn't run properly, while true without
    // `cleared` means that it ran and the script fell short.
    bool ran = false;
    bool cleared = false;
    long long clear_frame = -1;
    long long death_frame = -1;
    std::string problem;
};

// Plays a key script through the real game headless with the target and
// watches its trace: cleared when clear_state reaches 2 before any death.
ReplayResult Replay(const fs::path& program, const Target& target, int custom_stage, const GameFolder& folder,
                    const std::string& script_path, long long frames) {
    ReplayResult result;
    // The trace lies in the temporary folder and is removed with it. The stages of a set use the
    // same name one after another.
    const std::string trace = (folder.root / "replay-trace.jsonl").string();
    std::vector<std::string> args = {"--headless", "--no-draw",           "--base-dir", folder.root.string(),
                                     "--input",    script_path,           "--trace",    trace,
                                     "--frames",   std::to_string(frames)};
    if (target.is_set) {
        args.insert(args.end(), {"--stage-set", target.set_path, "--custom-stage", std::to_string(custom_stage)});
    } else {
        args.insert(args.end(), {"--stage", std::to_string(InstalledStage)});
    }
    const int code = RunProgram(program, args);
    std::ifstream in(trace, std::ios::binary);
    // A trace is believed only after a clean exit, since a run that broke off may have left half
    // of one.
    if (code != 0 || !in) {
        result.problem = program.string() + " ended with exit code " + std::to_string(code);
        return result;
    }
    result.ran = true;
    std::string line;
    while (std::getline(in, line)) {
        const long long frame = TraceField(line, "frame");
        // Death is tested before the clear, so a frame that shows both counts as a death. Reading
        // stops at whichever comes first, and later frames don't matter.
        if (TraceField(line, "death_state") == 1) {
            result.death_frame = frame;
            result.problem = "the girl dies at frame " + std::to_string(frame);
            break;
        }
        if (TraceField(line, "clear_state") == 2) {
            result.cleared = true;
            result.clear_frame = frame;
            break;
        }
    }
    // No problem noted by now means that the trace ended with neither a death nor a clear.
    if (!result.cleared && result.problem.empty()) result.problem = "the stage is not cleared";
    return result;
}

// ---- Command lines ----

struct SolveOptions {
    std::string target;
    std::string out;
    double seconds = 60;
    bool all = false;
};

bool ParseSolveOptions(const std::vector<std::string>& args, SolveOptions& options, std::string& error) {
    // Starts at 1 because args[0] is the command word.
    for (size_t k = 1; k < args.size(); ++k) {
        const std::string& a = args[k];
        if (a == "--out" || a == "--seconds") {
            if (k + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving `k` on here keeps the value from being read as an option or a target in the
            // next round.
            const std::string& v = args[++k];
            if (a == "--out") {
                options.out = v;
            } else {
                char* end = nullptr;
                options.seconds = std::strtod(v.c_str(), &end);
                // Written as "not greater than zero" so that "nan", which strtod accepts, is
                // refused too. The upper bound also stops "inf".
                if (v.empty() || *end != '\0' || !(options.seconds > 0) || options.seconds > 1e6) {
                    error = "--seconds needs a positive number, not '" + v + "'";
                    return false;
                }
            }
        } else if (a == "--all") {
            options.all = true;
        } else if (!a.empty() && a[0] == '-' && a.size() > 1) {
            // A lone "-" doesn't come here; it is taken as a target.
            error = "unknown option " + a;
            return false;
        } else if (options.target.empty()) {
            options.target = a;
        } else {
            error = "more than one target: " + options.target + ", " + a;
            return false;
        }
    }
    if (options.target.empty()) {
        error = "no target given";
        return false;
    }
    // With --all the folder is optional, because the scripts can then go into the temporary
    // folder.
    if (!options.all && options.out.empty()) {
        error = "--out SCRIPT is needed";
        return false;
    }
    return true;
}

const char* SolveUsage = "usage: stagetool solve TARGET --out SCRIPT [--seconds S]\n"
                         "       stagetool solve SET.pnksd --all [--seconds S] [--out FOLDER]\n"
                         "       TARGET: an .fmf file, a .stage source, or SET.pnksd:K (K = 1..30)\n";

// Returns 2, the code for input that can't be used, which leaves 1 for a stage that was tried and
// not cleared.
int Unusable(const std::string& message) {
    std::fprintf(stderr, "stagetool: %s\n", message.c_str());
    return 2;
}

struct StageReport {
    // `found` is the solver's word and `confirmed` that of the replay, so the first can be true
    // without the second. A filled `error` means that the stage didn't start or the script
    // couldn't be written.
    bool found = false;
    bool confirmed = false;
    SolverStatus status = SolverStatus::NoGoal;
    SolverProgress figures;
    std::vector<uint8_t> frames;
    int traps_triggered = 0;
    ReplayResult replay;
    std::string error;
};

bool StandardErrorIsTerminal() {
#if defined(_WIN32)
    return _isatty(2) != 0;
#else
    return isatty(2) != 0;
#endif
}

// A one-line account of the search, redrawn on standard error while it runs
// (only when that is a terminal).
void ShowProgress(const std::string& name, const SolverProgress& p, bool last) {
    // The carriage return goes back to the start of the line and the escape code clears what a
    // longer line left behind. The last call wipes the line, so the report starts on a clean one.
    // Shifting by 20 turns bytes into megabytes.
    std::fprintf(stderr, "\r%s: %lld states, %.1f s, %zu MB, closest %.0f px (room %d,%d)\x1b[K%s", name.c_str(),
                 p.states_explored, p.seconds, p.memory_bytes >> 20, static_cast<double>(p.best_distance),
                 p.best_room_x + 1, p.best_room_y + 1, last ? "\r\x1b[K" : "");
    std::fflush(stderr);
}

// Solves one stage of the target and replays the run; the script goes to script_path.
StageReport SolveStage(const fs::path& program, const Target& target, int custom_stage, const GameFolder& folder,
                       double seconds, const std::string& script_path) {
    StageReport report;
    // BeginSolver is given no stage: it works from the game state that this start leaves behind,
    // so nothing may touch the globals between the two.
    if (!StartStageInProcess(target, custom_stage, folder, report.error)) return report;
    Solver solver;
    BeginSolver(solver);
    const bool terminal = StandardErrorIsTerminal();
    const std::string name = target.is_set ? target.name + " stage " + std::to_string(custom_stage) : target.name;
    // Slices of a quarter second for the progress line; the search itself does
    // not depend on them.
    while (solver.status == SolverStatus::Searching) {
        // The time left comes from the solver's own clock. With 0.1 s left the next slice is 0.1
        // s, so the progress line doesn't stretch the limit.
        const double left = seconds - ReadSolverProgress(solver).seconds;
        if (left <= 0) break;
        RunSolver(solver, terminal ? std::min(left, 0.25) : left);
        if (terminal) ShowProgress(name, ReadSolverProgress(solver), false);
    }
    if (terminal) ShowProgress(name, ReadSolverProgress(solver), true);
    // When time runs out the status is still Searching, which the callers report as not found
    // within the limit.
    report.status = solver.status;
    report.figures = ReadSolverProgress(solver);
    report.frames = solver.frames;
    report.traps_triggered = solver.traps_triggered;
    report.found = solver.status == SolverStatus::Found;
    if (!report.found) return report;
    std::ostringstream comment;
    comment << "stagetool solve " << target.name;
    if (target.is_set) comment << " (stage " << custom_stage << ")";
    comment << ": " << report.frames.size() << " frames of play, " << report.traps_triggered << " traps set off\n";
    comment << "# play with: porunka --headless "
            << (target.is_set ? "--stage-set SET --custom-stage " + std::to_string(custom_stage)
                              : std::string("--stage N"))
            << " --input SCRIPT";
    if (!WriteTextFile(script_path, SolverKeyScript(solver, comment.str()))) {
        report.error = script_path + ": cannot be written";
        return report;
    }
    // The replay runs 30 frames past the end of the run, so that a clear shown slightly later is
    // still seen. A run of 400 frames is given 430 after the first frame of play.
    const long long frames = FirstPlayFrame + static_cast<long long>(report.frames.size()) + 30;
    report.replay = Replay(program, target, custom_stage, folder, script_path, frames);
    // The replay alone decides. A run that works in the solver but not in the game isn't counted
    // as cleared.
    report.confirmed = report.replay.cleared;
    return report;
}

void PrintSearchFigures(const SolverProgress& o) {
    // A search that ends at once may show zero seconds, so the rates are set to 0 then instead of
    // being divided.
    const double rate = o.seconds > 0 ? static_cast<double>(o.states_explored) / o.seconds : 0;
    const double frame_rate = o.seconds > 0 ? static_cast<double>(o.frames_simulated) / o.seconds : 0;
    std::printf("search: %lld states explored, %lld distinct states, %lld frames simulated in %.2f s "
                "(%.0f states/s, %.0f frames/s), %zu MB held\n",
                o.states_explored, o.states_stored, o.frames_simulated, o.seconds, rate, frame_rate,
                o.memory_bytes >> 20);
}

// Tells a finished search from one that hit a limit: here no state was left to try, so more time
// would not help.
bool Exhausted(const StageReport& r) { return r.status == SolverStatus::Exhausted; }

int SolveWholeSet(const fs::path& program, const SolveOptions& options) {
    Target target;
    std::string error;
    if (!ReadTarget(options.target, true, target, error)) return Unusable(error);
    if (!target.is_set) return Unusable(options.target + ": --all needs a stage set (.pnksd)");
    std::vector<uint8_t> bytes;
    // The bytes stay in memory for the whole loop, because CheckSetStage loads the set afresh for
    // each stage.
    ReadBinaryFile(target.set_path, bytes);
    GameFolder folder;
    if (!MakeGameFolder(program, target, folder, error)) return Unusable(error);
    if (!options.out.empty()) {
        std::error_code code;
        fs::create_directories(options.out, code);
    }
    int cleared = 0;
    for (int k = 1; k <= SetStageCount; ++k) {
        std::printf("%s stage %02d: ", options.target.c_str(), k);
        std::string stage_error;
        if (!CheckSetStage(bytes, k, stage_error)) {
            std::printf("unusable: %s\n", stage_error.c_str());
            std::fflush(stdout);
            // An unusable stage is skipped but still counts against the total, so the command
            // can't end with 0.
            continue;
        }
        char name[32];
        std::snprintf(name, sizeof name, "stage%02d.keys", k);
        // Without --out the scripts serve only the replay and vanish with the temporary folder.
        const std::string script =
            options.out.empty() ? (folder.root / name).string() : (fs::path(options.out) / name).string();
        const StageReport report = SolveStage(program, target, k, folder, options.seconds, script);
        const SolverProgress& o = report.figures;
        // The order of these tests matters: an error leaves the other fields at their defaults or
        // half filled, and `found` is also true for a confirmed run.
        if (!report.error.empty()) {
            std::printf("error: %s\n", report.error.c_str());
        } else if (report.confirmed) {
            ++cleared;
            std::printf("cleared in %zu frames (%d traps set off; %lld states, %.1f s)\n", report.frames.size(),
                        report.traps_triggered, o.states_explored, o.seconds);
        } else if (report.found) {
            std::printf("run found in %zu frames but the replay failed: %s\n", report.frames.size(),
                        report.replay.problem.c_str());
        } else {
            std::printf("%s (closest %.0f px from the goal; %lld states, %.1f s)\n",
                        Exhausted(report) ? "no run exists with the solver's moves" : "not found within the limit",
                        static_cast<double>(o.best_distance), o.states_explored, o.seconds);
        }
        std::fflush(stdout);
    }
    std::printf("%d of %d stages cleared\n", cleared, SetStageCount);
    return cleared == SetStageCount ? 0 : 1;
}

} // namespace

int SolveCommand(const std::vector<std::string>& args, const char* self) {
    SolveOptions options;
    std::string error;
    if (!ParseSolveOptions(args, options, error)) {
        std::fputs(SolveUsage, stderr);
        return Unusable(error);
    }
    const fs::path program = GameProgram(self);
    // Checked before the target is read, since without the game there is nothing to replay a run
    // with.
    if (!fs::exists(program)) return Unusable("the game program is not beside the tool: " + program.string());
    if (options.all) return SolveWholeSet(program, options);

    Target target;
    if (!ReadTarget(options.target, false, target, error)) return Unusable(error);
    GameFolder folder;
    if (!MakeGameFolder(program, target, folder, error)) return Unusable(error);
    const StageReport report = SolveStage(program, target, target.custom_stage, folder, options.seconds, options.out);
    if (!report.error.empty()) return Unusable(report.error);
    const SolverProgress& o = report.figures;
    if (!report.found) {
        std::printf("%s: %s\n", options.target.c_str(),
                    Exhausted(report) ? "no run found: every state reachable with the solver's moves was tried"
                                      : "no run found within the time limit");
        PrintSearchFigures(o);
        // The cell is worked out from a point 8 to the right of and 16 below the given position,
        // in cells of 32 pixels. A position of (100, 64) gives 108 / 32 = 3 and 80 / 32 = 2.
        std::printf("closest approach: %.1f px from the goal, the girl at (%.1f, %.1f), cell (%d, %d)%s\n",
                    static_cast<double>(o.best_distance), static_cast<double>(o.best_x), static_cast<double>(o.best_y),
                    static_cast<int>(o.best_x + 8) / 32, static_cast<int>(o.best_y + 16) / 32,
                    report.status == SolverStatus::MemoryFull ? "; the search stopped at its memory bound" : "");
        return 1;
    }
    std::printf("%s: cleared in %zu frames of play, %d traps set off; script %s (play starts at frame %lld)\n",
                options.target.c_str(), report.frames.size(), report.traps_triggered, options.out.c_str(),
                FirstPlayFrame);
    PrintSearchFigures(o);
    // The script has already been written and stays there, so a run that failed in the replay can
    // still be looked into.
    if (!report.confirmed) {
        std::printf("replay: NOT confirmed by %s: %s\n", program.string().c_str(), report.replay.problem.c_str());
        return 1;
    }
    std::printf("replay: confirmed by the game, clear_state 2 at frame %lld\n", report.replay.clear_frame);
    return 0;
}

int VerifyCommand(const std::vector<std::string>& args, const char* self) {
    if (args.size() != 3) return Unusable("usage: stagetool verify SCRIPT TARGET");
    const std::string& script = args[1];
    std::vector<KeyScriptLine> lines;
    std::string error;
    // The script is parsed here to refuse a bad one early and to learn its last frame. The game
    // then reads the file for itself.
    if (!LoadKeyScriptFile(script, lines, error)) return Unusable(error);
    const fs::path program = GameProgram(self);
    if (!fs::exists(program)) return Unusable("the game program is not beside the tool: " + program.string());
    Target target;
    if (!ReadTarget(args[2], false, target, error)) return Unusable(error);
    GameFolder folder;
    if (!MakeGameFolder(program, target, folder, error)) return Unusable(error);
    std::error_code code;
    const std::string script_path = fs::absolute(script, code).string();
    // Takes the frame of the last line as the end of the script; an empty script counts as frame
    // 0.
    const long long last = lines.empty() ? 0 : lines.back().frame;
    const ReplayResult replay = Replay(program, target, target.custom_stage, folder, script_path,
                                       std::max(last, FirstPlayFrame) + ReplayTailFrames);
    // A game that didn't run says nothing about the script, so it ends with 2 and not with the 1
    // of a stage left uncleared.
    if (!replay.ran) return Unusable(replay.problem);
    if (replay.cleared) {
        std::printf("%s: cleared at frame %lld without a death\n", args[2].c_str(), replay.clear_frame);
        return 0;
    }
    std::printf("%s: not cleared: %s\n", args[2].c_str(), replay.problem.c_str());
    return 1;
}
