// The stage tool's text form of a stage (src/stage/stage_source.h) and its whole files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/stage_source.h"

// Whole files.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes);
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteTextFile(const std::string& path, const std::string& text);
