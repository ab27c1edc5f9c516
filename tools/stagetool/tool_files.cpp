// Whole files read and written by the stage tool.
#include <fstream>

#include "stage_source.h"

// If the file can't be opened, bytes keeps its previous content; an empty file gives an empty
// vector and true.
bool ReadBinaryFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Replaces an existing file but creates no missing folders; opening then fails and gives false.
bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

// Bytes go out unchanged, so "\n" is not translated.
bool WriteTextFile(const std::string& path, const std::string& text) {
    return WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}
