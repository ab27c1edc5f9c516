// The --trace writer: one JSON object per presented frame with the game state.
#pragma once

#include <string>

// Opens the trace file and hooks it to every presented frame. False when the
// file cannot be written.
bool StartTrace(const std::string& path);
// Formats the trace line of the current state (without a newline).
std::string TraceLine(long long frame);
