#include "shell/trace.h"

#include <cstdio>
#include <type_traits>

#include "core/game_state.h"
#include "core/state_fields.h"
#include "media/media.h"

namespace {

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

// A record with a VisitFields of its own.
template <typename T>
concept VisitedRecord = requires(T& record) {
    VisitFields(record, [](const char*, auto&, TraceAt) {});
};

// How each kind of field is written: numbers as they are, arrays as lists,
// a point of the screen as [x,y], a record as an object of its traced fields
// and the trap table as a list of the traps in use.
template <typename T>
requires std::is_integral_v<T>
void AddValue(std::string& s, T v) { AddInt(s, v); }
// A named value (a mode or a state) as its number.
template <typename T>
requires std::is_enum_v<T>
void AddValue(std::string& s, T v) { AddInt(s, static_cast<long long>(v)); }
void AddValue(std::string& s, float v) { AddFloat(s, v); }
void AddValue(std::string& s, PointI& p);
void AddValue(std::string& s, TrapTableRecord& table);
template <VisitedRecord Record>
void AddValue(std::string& s, Record& record);

template <typename T, size_t N>
void AddValue(std::string& s, T (&values)[N]) {
    s += '[';
    for (size_t k = 0; k < N; ++k) {
        if (k) s += ',';
        AddValue(s, values[k]);
    }
    s += ']';
}

void AddValue(std::string& s, PointI& p) {
    s += '[';
    AddInt(s, p.x);
    s += ',';
    AddInt(s, p.y);
    s += ']';
}

template <VisitedRecord Record>
void AddValue(std::string& s, Record& record) {
    s += '{';
    VisitFields(record, [&](const char* name, auto& field, TraceAt at) {
        if (at == TraceAt::Not) return;
        AddField(s, name);
        AddValue(s, field);
    });
    s += '}';
}

void AddValue(std::string& s, TrapTableRecord& table) {
    s += '[';
    const int count = table.count < 0 ? 0 : (table.count > TrapCapacity ? TrapCapacity : table.count);
    for (int n = 0; n < count; ++n) {
        if (n) s += ',';
        s += '{';
        VisitFields(table, [&](const char* name, auto& column, TraceAt at) {
            if constexpr (std::is_array_v<std::remove_reference_t<decltype(column)>>) {
                if (at == TraceAt::Not) return;
                AddField(s, name);
                AddValue(s, column[n]);
            }
        });
        s += '}';
    }
    s += ']';
}

void WriteFrame(long long frame) {
    if (!TraceWriter.file) return;
    TraceWriter.line = TraceLine(frame);
    TraceWriter.line += '\n';
    WriteOutputFile(TraceWriter.file, TraceWriter.line);
}

void CloseTrace() {
    if (TraceWriter.file) CloseOutputFile(TraceWriter.file);
    TraceWriter.file = 0;
}

} // namespace

std::string TraceLine(long long frame) {
    // The traced fields of the listing, each written into its slot; the line
    // is the frame number and the slots in their order.
    std::string slots[TraceSlotCount];
    VisitTracedGlobals([&](const char* name, auto& field, TraceAt at) {
        if (at == TraceAt::Not) return;
        std::string& slot = slots[static_cast<int>(at)];
        slot += ",\"";
        slot += name;
        slot += "\":";
        AddValue(slot, field);
    });
    std::string s = "{";
    AddField(s, "frame");
    AddInt(s, frame);
    for (const std::string& slot : slots) s += slot;
    s += '}';
    return s;
}

bool StartTrace(const std::string& path) {
    TraceWriter.file = OpenOutputFile(path);
    if (!TraceWriter.file) return false;
    SetFramePresentedHook(WriteFrame);
    SetExitHook(CloseTrace);
    return true;
}
