// Fuzzes the save-file reader: any save.dat is refused or read, and a write
// after a read gives back the 46 bytes of what is in memory.
#include "fuzz/fuzz_common.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::BaseDir() + "/save.dat";
    fuzz::WriteBytes(path, data, size);
    Save = SaveState{};
    try {
        SaveFileAccess(0);
    } catch (const fuzz::Refused&) {
        // A refused file is left as it was.
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> now{std::istreambuf_iterator<char>(in), {}};
        FUZZ_CHECK(now.size() == size && (size == 0 || std::memcmp(now.data(), data, size) == 0));
        return 0;
    }
    FUZZ_CHECK(size >= 10);
    SaveFileAccess(1);
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> written{std::istreambuf_iterator<char>(in), {}};
    FUZZ_CHECK(written.size() == 46);
    FUZZ_CHECK(std::memcmp(written.data(), "SAVEQRV0\x01\x01", 10) == 0);
    FUZZ_CHECK(std::memcmp(written.data() + 10, StageOpenFlags, 32) == 0);
    FUZZ_CHECK(std::memcmp(written.data() + 42, Options, 4) == 0);
    return 0;
}
