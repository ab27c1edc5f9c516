// stagetool solve and verify: a stage proven clearable by the solver of the
// game's library, and key scripts replayed through the real game.
#pragma once

#include <string>
#include <vector>

// stagetool solve ... / stagetool verify ...; `self` is the tool's argv[0].
int SolveCommand(const std::vector<std::string>& args, const char* self);
int VerifyCommand(const std::vector<std::string>& args, const char* self);
