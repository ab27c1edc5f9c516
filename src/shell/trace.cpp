#include "shell/trace.h"

#include <cstdio>

#include "core/game_state.h"
#include "media/media.h"

namespace {

struct TraceWriter {
    int file = 0; // an output file of the media layer
    std::string line;
};
TraceWriter Trace;

void AddFloat(std::string& s, float v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    s += buf;
}

void AddInt(std::string& s, long long v) { s += std::to_string(v); }

void AddField(std::string& s, const char* name) {
    if (s.back() != '{') s += ',';
    s += '"';
    s += name;
    s += "\":";
}

void AddIntField(std::string& s, const char* name, long long v) {
    AddField(s, name);
    AddInt(s, v);
}

void AddFloatField(std::string& s, const char* name, float v) {
    AddField(s, name);
    AddFloat(s, v);
}

template <typename T>
void AddIntArray(std::string& s, const char* name, const T* values, int n) {
    AddField(s, name);
    s += '[';
    for (int k = 0; k < n; ++k) {
        if (k) s += ',';
        AddInt(s, values[k]);
    }
    s += ']';
}

void WriteFrame(long long frame) {
    if (!Trace.file) return;
    Trace.line = TraceLine(frame);
    Trace.line += '\n';
    WriteOutputFile(Trace.file, Trace.line);
}

void CloseTrace() {
    if (Trace.file) CloseOutputFile(Trace.file);
    Trace.file = 0;
}

} // namespace

std::string TraceLine(long long frame) {
    std::string s = "{";
    AddIntField(s, "frame", frame);
    AddIntField(s, "scene", SceneState);
    AddIntField(s, "fade", FadeActive);
    AddIntField(s, "stage", CurrentStage);
    AddIntField(s, "custom", CustomSetActive);
    AddIntField(s, "cursor", StageCursor);
    AddIntField(s, "menu_cursor", MenuCursor);
    AddIntField(s, "background", BackgroundNumber);
    AddField(s, "origin");
    s += '[';
    AddInt(s, ScreenOrigin.x);
    s += ',';
    AddInt(s, ScreenOrigin.y);
    s += ']';
    AddIntField(s, "scroll", RoomScroll);
    AddFloatField(s, "fps", MeasuredFps);

    AddField(s, "player");
    s += '{';
    AddFloatField(s, "x", Player.x);
    AddFloatField(s, "y", Player.y);
    AddFloatField(s, "vx", Player.vx);
    AddFloatField(s, "vy", Player.vy);
    AddIntField(s, "airborne", Player.airborne);
    AddIntField(s, "mode", Player.mode);
    AddIntField(s, "facing", Player.facing);
    AddIntField(s, "on_ice", Player.on_ice);
    AddIntField(s, "jump_held", Player.jump_held);
    AddIntField(s, "walk_frame", Player.walk_frame);
    AddFloatField(s, "walk_distance", Player.walk_distance);
    AddIntField(s, "balloon_timer", Player.balloon_timer);
    AddFloatField(s, "balloon_x", Player.balloon_x);
    AddFloatField(s, "balloon_y", Player.balloon_y);
    AddIntArray(s, "keys", Player.keys, 3);
    s += '}';

    AddIntField(s, "death_trigger", DeathTrigger);
    AddIntField(s, "killer_kind", KillerKind);
    AddIntField(s, "death_state", DeathState);
    AddIntField(s, "clear_state", ClearState);
    AddIntField(s, "paused", Paused);
    AddIntField(s, "blood_state", BloodState);
    AddIntField(s, "sign", SignNumber);

    AddField(s, "checkpoint");
    s += '{';
    AddFloatField(s, "x", Checkpoint.x);
    AddFloatField(s, "y", Checkpoint.y);
    AddIntField(s, "origin_x", Checkpoint.origin_x);
    AddIntField(s, "origin_y", Checkpoint.origin_y);
    AddIntArray(s, "keys", Checkpoint.keys, 3);
    s += '}';

    AddIntArray(s, "options", Options, 4);
    AddIntArray(s, "open", StageOpenFlags, 32);

    AddField(s, "traps");
    s += '[';
    const int count = TrapTable.count < 0 ? 0 : (TrapTable.count > TrapCapacity ? TrapCapacity : TrapTable.count);
    for (int n = 0; n < count; ++n) {
        if (n) s += ',';
        s += '{';
        AddIntField(s, "state", TrapTable.state[n]);
        AddIntField(s, "kind", TrapTable.kind[n]);
        AddIntField(s, "direction", TrapTable.direction[n]);
        AddFloatField(s, "x", TrapTable.x[n]);
        AddFloatField(s, "y", TrapTable.y[n]);
        AddFloatField(s, "step_x", TrapTable.step_x[n]);
        AddFloatField(s, "step_y", TrapTable.step_y[n]);
        AddIntField(s, "mover_x", TrapTable.mover_x[n]);
        AddIntField(s, "mover_y", TrapTable.mover_y[n]);
        s += '}';
    }
    s += ']';
    s += '}';
    return s;
}

bool StartTrace(const std::string& path) {
    Trace.file = OpenOutputFile(path);
    if (!Trace.file) return false;
    SetFramePresentedHook(WriteFrame);
    SetExitHook(CloseTrace);
    return true;
}
