// The solver's result: the run played again, and written as a key script.
#include <algorithm>

#include "play/play.h"
#include "solver/solver_internal.h"

using namespace solver_detail;

int PlayFrameKeys(const std::vector<uint8_t>& frames, int& traps_triggered) {
    PlayDrawing.off = 1;
    const int n = TrapCountInUse();
    std::vector<int> armed(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) armed[static_cast<size_t>(t)] = TrapTable.state[t] == TrapState::Armed;
    int result = 0;
    for (uint8_t keys : frames) {
        result = StepSearchFrame(keys);
        if (result != 0) break;
    }
    traps_triggered = 0;
    for (int t = 0; t < n; ++t)
        if (armed[static_cast<size_t>(t)] && TrapTable.state[t] != TrapState::Armed) ++traps_triggered;
    return result;
}

namespace {

std::string KeysText(uint8_t keys) {
    std::string text;
    auto add = [&](const char* name) {
        if (!text.empty()) text += '+';
        text += name;
    };
    if (keys & SolveLeft) add("Left");
    if (keys & SolveRight) add("Right");
    if (keys & SolveJump) add("Z");
    return text.empty() ? "-" : text;
}

} // namespace

std::string WriteSolveScript(const std::vector<uint8_t>& frames, const std::string& comment) {
    // The first play frame runs in the same pass of the main loop as the last
    // frame of the fade-in, so it reads the keys sampled for that fade frame;
    // from the next frame on, frame k reads the keys of frame k.
    auto script_frame = [](size_t k) {
        return k == 0 ? FirstPlayFrame - 1 : FirstPlayFrame + static_cast<long long>(k);
    };
    std::string text = "# " + comment + "\n";
    text += "0 -\n";
    int held = 0;
    for (size_t k = 0; k < frames.size(); ++k) {
        if (frames[k] == held) continue;
        held = frames[k];
        text += std::to_string(script_frame(k)) + " " + KeysText(frames[k]) + "\n";
    }
    const long long end = script_frame(frames.size());
    if (held != 0) text += std::to_string(end) + " -\n";
    text += std::to_string(end + 60) + " Escape\n";
    return text;
}
