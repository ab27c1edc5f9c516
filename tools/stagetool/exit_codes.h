// The stage tool's exit codes, one per kind of outcome (listed in README.md).
// solve and verify keep their own: 0 found or cleared, 1 not, 2 unusable input.
#pragma once

enum ToolExit : int {
    ExitDone = 0,        // the command did what it was asked
    ExitRefused = 1,     // a source, set folder or stage file is refused; check: a stage is unusable
    ExitUsage = 2,       // the command line is not understood
    ExitCannotRead = 3,  // an input file or folder cannot be read
    ExitCannotWrite = 4, // an output file cannot be written
};
