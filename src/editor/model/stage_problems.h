// What the game would refuse in a stage, and what plays badly, each at its cell.
#pragma once

#include <string>
#include <vector>

#include "editor/model/editor_document.h"

enum class ProblemLevel {
    Refused, // the game will not start the stage
    PlaysBadly,
};

struct StageProblem {
    ProblemLevel level = ProblemLevel::PlaysBadly;
    int column = -1, row = -1; // the cell to jump to; -1 when the problem has none
    std::string message;       // Japanese, as the editor shows it
};

std::vector<StageProblem> FindStageProblems(const EditorDocument& document, int stage_index);
