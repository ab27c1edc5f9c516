// Saving the editor's document in the game's own file formats.
#pragma once

#include <string>

#include "editor/model/editor_document.h"

enum class SaveFormat { Set, BuiltInStage, StageSource, Unknown };

// By the file name's extension: .pnksd, .fmf (its .txt beside), .stage.
SaveFormat SaveFormatOfPath(const std::string& path);

// Writes the document to path, each file replaced atomically. A document the
// game would refuse (no start, no goal, too many objects; a set stage or a
// built-in stage alike) is not written unless `force`; error says why. A
// document opened and saved unchanged in its own format is written back byte
// for byte. On success the document's path becomes path.
bool SaveDocument(EditorDocument& document, const std::string& path, bool force, std::string& error);

// Why SaveDocument without `force` would not write the document (what the game
// would refuse, or sign lines a text file cannot hold); empty when it would.
std::string SaveRefusal(const EditorDocument& document);

// The game's verdict on a stage as it would load it: empty when it plays.
std::string RefusalOfStage(const EditorDocument& document, int stage_index);
