// Fuzzes the save-file reader: any save.dat is refused or read as far as it
// goes, and what is read is what the file holds.
#include "fuzz/fuzz_common.h"

#include <algorithm>
#include <cstring>

#include "core/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SaveFileContents contents;
    if (!ParseSaveFile(data, size, contents)) {
        FUZZ_CHECK(contents.stage_bytes == 0 && contents.option_bytes == 0);
        return 0;
    }
    FUZZ_CHECK(size >= SaveFileStagesAt && std::memcmp(data, SaveFileTag, 8) == 0);
    FUZZ_CHECK(data[SaveFileVersionAt + 1] == 1 && data[SaveFileVersionAt] <= 1);
    FUZZ_CHECK(contents.stage_bytes == std::min(SaveFileStageBytes, size - SaveFileStagesAt));
    FUZZ_CHECK(std::memcmp(contents.stages, data + SaveFileStagesAt, contents.stage_bytes) == 0);
    const size_t options = size >= SaveFileOptionsAt ? std::min(SaveFileOptionBytes, size - SaveFileOptionsAt) : 0;
    FUZZ_CHECK(contents.option_bytes == options);
    FUZZ_CHECK(std::memcmp(contents.options, data + SaveFileOptionsAt, contents.option_bytes) == 0);
    // The bytes a file does not reach are not invented.
    for (size_t k = contents.stage_bytes; k < SaveFileStageBytes; ++k) FUZZ_CHECK(contents.stages[k] == 0);
    for (size_t k = contents.option_bytes; k < SaveFileOptionBytes; ++k) FUZZ_CHECK(contents.options[k] == 0);
    return 0;
}
