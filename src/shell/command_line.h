// The program's command-line options (for players, tests and tools).
#pragma once

#include <string>

#include "media/media.h"

struct LaunchOptions {
    MediaConfig media;
    std::string trace_path; // --trace
    int stage = 0;          // --stage N (1..30), 0 = none
    std::string stage_set;  // --stage-set FILE
    int custom_stage = 0;   // --custom-stage K (1..30), 0 = none
    bool show_help = false;
};

// Parses the options. On a bad option returns false with a one-line message.
bool ParseCommandLine(int argc, char** argv, LaunchOptions& out, std::string& error);

// The text of --help.
const char* CommandLineHelp();

// The options of this run (set once at start-up).
extern LaunchOptions Launch;
