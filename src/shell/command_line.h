// The program's command-line options (for players, tests and tools).
#pragma once

#include <string>

#include "core/game_state.h"

// Parses the options. On a bad option returns false with a one-line message.
bool ParseCommandLine(int argc, char** argv, LaunchOptions& out, std::string& error);

// The text of --help.
const char* CommandLineHelp();
// The line --version prints.
const char* VersionLine();
